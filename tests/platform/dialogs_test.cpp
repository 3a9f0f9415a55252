/*
 * Tests the platform's message box, input box, common dialog, beep and clipboard calls in two
 * modes. While a ScriptedDialogs object is alive, each call takes the next queued answer of its
 * kind and is recorded, and no window is shown. Without one, real Qt dialogs come up, and a
 * zero-delay timer queued just before the blocking call runs inside the dialog's event loop to
 * inspect and answer it. Unscripted message boxes answer with their default button, and unscripted
 * file dialogs count as cancelled.
 */
#include "platform/dialogs.h"

#include "platform/errors.h"
#include "platform/forms.h"
#include "platform/twips.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>


#include "formtesting.h"
#include "testbound.h"

using namespace platform;

// One answer is queued for three boxes. The first box takes it, the other two fall back to their
// default buttons, and all three are recorded in call order.
TEST(MsgBox, ScriptedAnswersAndRecordsWhatWasShown) {
  ScriptedDialogs dialogs;
  dialogs.AnswerMessageBox(MsgBoxResult::Yes);

  EXPECT_EQ(MsgBox("Open existing log?", MsgBoxStyle::YesNo | MsgBoxStyle::Question, "Log"), MsgBoxResult::Yes);
  // Nothing scripted: the default button answers, honouring the default-button flag.
  EXPECT_EQ(MsgBox("Save?", MsgBoxStyle::YesNoCancel | MsgBoxStyle::DefaultButton2), MsgBoxResult::No);
  EXPECT_EQ(MsgBox("Done."), MsgBoxResult::OK);

  // Every call adds one record, whether it took a scripted answer or its default.
  ASSERT_EQ(dialogs.MessageBoxes().size(), 3u);
  const MessageBoxShown& first = dialogs.MessageBoxes()[0];
  EXPECT_EQ(first.prompt, "Open existing log?");
  EXPECT_EQ(first.style, MsgBoxStyle::YesNo | MsgBoxStyle::Question);
  EXPECT_EQ(first.title, "Log");
  EXPECT_EQ(first.answer, MsgBoxResult::Yes);
  // The second box was given no title, so the default title is what gets recorded.
  EXPECT_EQ(dialogs.MessageBoxes()[1].title, "Corvane");
}

// No ScriptedDialogs exists here, so real dialogs appear. Each timer is queued before the blocking
// call and fires inside that dialog's own loop, where the active modal widget is the dialog.
TEST(MsgBox, RealBoxesAnswerWithTheButtonPressed) {
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Corvane");
    // The CRLF in the prompt below reaches the box as a single newline.
    EXPECT_EQ(box->text(), "Line 1\nLine 2");
    // DefaultButton2 on a Yes/No box makes No, the second button, the default.
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    box->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(MsgBox("Line 1\r\nLine 2", MsgBoxStyle::YesNo | MsgBoxStyle::DefaultButton2), MsgBoxResult::No);

  QTimer::singleShot(0, [] {
    auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->windowTitle(), "Station");
    EXPECT_EQ(input->textValue(), "N0CALL");
    input->setTextValue("W1AW");
    input->accept();
  });
  // Accepting returns the edited text rather than the default text passed in.
  EXPECT_EQ(InputBox("Your call?", "Station", "N0CALL"), "W1AW");
}

// A box lies within a 1024 x 768 screen (and within its own), buttons included, however long its
// prompt: the prompt wraps.
TEST(Dialogs, BoxesWithLongPromptsFitTheScreenWithTheirButtons) {
  // The paragraph and its blank lines are repeated twice, giving a prompt with CRLFs that is far
  // too long for one line and must wrap.
  const QString prompt = QString("How often do you want the program to check the log to update the contact list and "
                                 "score statistics?  This does not effect dupe checking.  Dupe checking is always "
                                 "done in real time.  Use 60000 for slower PC's (less than 300 MHz)\r\n\r\n")
                             .repeated(2);
  const QRect screen(0, 0, 1024, 768);
  Form owner("Owner");  // the main window the box belongs to, filling the screen
  // The owner is sized in twips: each pixel dimension of the screen times TwipsPerPixel.
  owner.Move(0, 0, screen.width() * TwipsPerPixel, screen.height() * TwipsPerPixel);
  ShowActive(owner);

  // Queues a check for the next modal box. It waits until the box is exposed so its geometry is
  // final, checks it, and then calls accept to close it.
  const auto checkShownBox = [&](auto accept) {
    QTimer::singleShot(0, [&, accept] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(QTest::qWaitForWindowExposed(box, peertesting::kBoundMs));
      // The bounds are the 1024 x 768 area cut down to the real screen's available area, so a
      // smaller test display still gives a fair limit.
      const QRect onScreen = screen & box->screen()->availableGeometry();
      EXPECT_TRUE(onScreen.contains(box->frameGeometry())) << box->frameGeometry().width() << " px wide";
      const auto buttons = box->findChildren<QPushButton*>();
      EXPECT_FALSE(buttons.isEmpty());
      for (const QPushButton* button : buttons) {
        EXPECT_TRUE(onScreen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
            << button->text().toStdString();
      }
      const auto* label = box->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
      ASSERT_NE(label, nullptr);
      // A label at least as tall as its text needs at its width shows every wrapped line.
      EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "the whole prompt shows";
      accept(box);
    });
  };
  // Each check is queued before the call that blocks on its box.
  checkShownBox([](QWidget* box) { static_cast<QDialog*>(box)->accept(); });
  EXPECT_EQ(InputBox(prompt, "Refresh Rate Settings", "60000"), "60000");
  checkShownBox([](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::Cancel)->click(); });
  EXPECT_EQ(MsgBox(prompt, MsgBoxStyle::YesNoCancel), MsgBoxResult::Cancel);
}

// Scripts are used in order. The cancel answers the first box and gives empty text, the text
// answers the second, and the unscripted third returns its default text.
TEST(InputBox, CancelGivesEmptyTextAndEnterGivesTheDefault) {
  ScriptedDialogs dialogs;
  dialogs.CancelInputBox();
  dialogs.AnswerInputBox("W1AW");

  EXPECT_EQ(InputBox("Your call?", "Call", "N0CALL"), "");
  EXPECT_EQ(InputBox("Your call?", "Call", "N0CALL"), "W1AW");
  EXPECT_EQ(InputBox("Your call?", {}, "N0CALL"), "N0CALL");

  ASSERT_EQ(dialogs.InputBoxes().size(), 3u);
  EXPECT_EQ(dialogs.InputBoxes()[0].prompt, "Your call?");
  EXPECT_EQ(dialogs.InputBoxes()[0].defaultText, "N0CALL");
  // The third box was given an empty title, which falls back to the default one.
  EXPECT_EQ(dialogs.InputBoxes()[2].title, "Corvane");
}

// Two cancels are queued, one for each file dialog shown below.
TEST(CommonDialog, CancelThrowsOnlyWhenAskedTo) {
  ScriptedDialogs dialogs;
  dialogs.CancelFileDialog();
  dialogs.CancelFileDialog();

  CommonDialog dialog;
  dialog.CancelError = true;
  dialog.FileName = "c:\\Data\\W1AW2024-06-15.mdb";
  try {
    dialog.ShowSave();
    // This is reached only if ShowSave returned instead of throwing.
    FAIL() << "a cancelled dialog with CancelError set must throw";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.Number(), 32755);
    EXPECT_EQ(e.Description(), "Cancel was selected.");
  }

  dialog.CancelError = false;
  dialog.FileName = "old.wav";
  // Without CancelError, a cancel returns normally but still clears FileName.
  EXPECT_NO_THROW(dialog.ShowOpen());
  EXPECT_EQ(dialog.FileName, "");
}

// The record keeps the dialog as it was set before it was shown: its fileName is the preset path,
// not the file that was chosen.
TEST(CommonDialog, ChosenFileIsTakenAndTheRequestRecorded) {
  ScriptedDialogs dialogs;
  dialogs.ChooseFile("/home/op/Corvane.adi");

  CommonDialog dialog;
  dialog.CancelError = true;
  dialog.Filter = "ADIF Files (*.adi) | *.adi";
  dialog.FilterIndex = 1;
  dialog.Flags = CommonDialogFlags::OverwritePrompt;
  dialog.FileName = "c:\\Docs\\Corvane.adi";
  dialog.ShowSave();
  EXPECT_EQ(dialog.FileName, "/home/op/Corvane.adi");

  // Unscripted file dialogs are cancelled.
  dialog.CancelError = false;
  dialog.ShowOpen();
  EXPECT_EQ(dialog.FileName, "");

  ASSERT_EQ(dialogs.CommonDialogs().size(), 2u);
  const CommonDialogShown& save = dialogs.CommonDialogs()[0];
  EXPECT_EQ(save.kind, CommonDialogKind::Save);
  EXPECT_EQ(save.filter, "ADIF Files (*.adi) | *.adi");
  EXPECT_EQ(save.fileName, "c:\\Docs\\Corvane.adi");
  // Flags are recorded as a plain integer.
  EXPECT_EQ(save.flags, 2);
  EXPECT_EQ(dialogs.CommonDialogs()[1].kind, CommonDialogKind::Open);
}

// ChooseColor answers the first ShowColor. CancelColorDialog answers the second, which leaves the
// preset zero in Color.
TEST(CommonDialog, CancelledColourKeepsThePresetColour) {
  ScriptedDialogs dialogs;
  dialogs.ChooseColor(0x8000);
  dialogs.CancelColorDialog();

  CommonDialog dialog;
  dialog.Flags = CommonDialogFlags::ColorInitial;
  dialog.ShowColor();
  EXPECT_EQ(dialog.Color, 0x8000);
  dialog.Color = 0;
  dialog.ShowColor();
  EXPECT_EQ(dialog.Color, 0);
  ASSERT_EQ(dialogs.CommonDialogs().size(), 2u);
  EXPECT_EQ(dialogs.CommonDialogs()[1].kind, CommonDialogKind::Color);

  dialog.CancelError = true;
  // No script is left for this third colour dialog, so it is cancelled, and CancelError turns the
  // cancel into a throw.
  EXPECT_THROW(dialog.ShowColor(), RuntimeError);
}

// Bars separate descriptions from patterns, and spaces around them are trimmed. Each pattern gets
// its other letter case added after it; *.* has none. The pattern list replaces a parenthesised
// list already ending the description, as in the ADIF case, or is appended after it, as for (All
// Files). An empty filter gives an empty list.
TEST(CommonDialog, FiltersBecomeQtNameFilters) {
  const struct {
    const char* filter;
    QStringList expected;
  } cases[] = {
      {"(*.MDB)|*.MDB|(All Files)|*.*", {"(*.MDB *.mdb)", "(All Files) (*.*)"}},
      {"ADIF Files (*.adi) | *.adi", {"ADIF Files (*.adi *.ADI)"}},
      {"*.DAT; *.MDB|*.DAT; *.MDB", {"*.DAT; *.MDB (*.DAT *.dat *.MDB *.mdb)"}},
      {"(*.wav)|*.wav", {"(*.wav *.WAV)"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(QtNameFilters(c.filter), c.expected) << c.filter;
}

// While scripted, each Beep is counted by the ScriptedDialogs object.
TEST(Beep, CountedWhileScripted) {
  ScriptedDialogs dialogs;
  Beep();
  Beep();
  EXPECT_EQ(dialogs.Beeps(), 2);
}

// Tabs and CRLF pass through the clipboard unchanged, and Clear leaves empty text.
TEST(Clipboard, ClearSetAndGet) {
  Clipboard::SetText("W1AW\t599\r\n");
  EXPECT_EQ(Clipboard::GetText(), "W1AW\t599\r\n");
  Clipboard::Clear();
  EXPECT_EQ(Clipboard::GetText(), "");
}
