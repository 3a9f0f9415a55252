/*
 * Tests the main window's load and the steps around it: the UTC offset check, reading the CW
 * messages, and closing and Exit. Each test runs in a fresh temporary program folder.
 * MainWindowLoad's SetUp points the program's folder values at that folder, creates an empty log
 * there, and fakes the screen and the PC clock. Tests then write the settings files (the
 * preferences, cw.txt, wave2.txt) that the load reads. Load registers an OperatorScript action for
 * the station set-up dialog before Instance<Form1>() starts the load, so the dialog can be
 * answered while the load waits on it. ScriptedDialogs supplies queued answers to message and
 * input boxes and records every box shown. The derived fixtures take Form1 without its load so
 * that one step can be called alone.
 */
#include "app/form1.h"
#include "app/frmstationid.h"
#include "app/globalpreferences.h"
#include "app/globals.h"
#include "keying/blindfrm.h"
#include "keying/cwfrm.h"
#include "keying/frmcwstrings.h"
#include "keying/frmtappler.h"
#include "keying/globals.h"
#include "keying/phonefrm.h"
#include "logging/globals.h"
#include "logging/logstore.h"
#include "logging/preferences.h"
#include "network/frmnetwork.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/endprogram.h"
#include "platform/forms.h"
#include "platform/paths.h"
#include "platform/quotedtext.h"
#include "platform/trace.h"
#include "rig/globals.h"
#include "rig/rigcontrolfrm.h"
#include "spotting/packetspotfrm.h"
#include "spotting/spotmapwindow.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>

#include "anotherpc.h"
#include "formtesting.h"
#include "keptcurrentfolder.h"
#include "operatorscript.h"
#include "ptypair.h"
#include "testbound.h"

namespace {

using app::Form1;
using platform::Instance;
using platform::IsLoaded;

// The fake clock's local time. SetFake's second argument is the PC's hours ahead of UTC. With
// -5.5, the system time is 14:05 + 5:30 = 19:35, which is what the offer's prompt expects.
const QDateTime kLocalNow(QDate(2024, 1, 20), QTime(14, 5, 30));

// Types into a box as a keyboard does, after clearing it: each character one key, an emoji too.
void TypeCharacters(platform::TextBox& box, const QString& text) {
  // Selecting the whole text and pressing Delete clears the box through its widget, the way an
  // operator would, instead of setting Text directly.
  box.SetSelStart(0);
  box.SetSelLength(box.Text().size());
  QTest::keyClick(box.Widget(), Qt::Key_Delete);
  // toUcs4 yields whole code points. An emoji, which is two UTF-16 units, therefore goes out as
  // one key event rather than as two lone surrogate halves.
  for (const char32_t character : text.toUcs4()) {
    QTest::sendKeyEvent(QTest::Click, box.Widget(), Qt::Key_unknown, QString::fromUcs4(&character, 1), Qt::NoModifier);
  }
}
// The rig window's design port; a test that starts polling points it at a line of its own.
const char* const kRigPortVariable = "CORVANE_PORT1";

// A program folder as an operator's PC holds it: the log, the preferences and the CW and voice
// settings beside the program, a screen twice the design's size, and a PC clock 4 hours behind UTC.
class MainWindowLoad : public ::testing::Test {
 protected:
  // ChDir makes the temporary folder current, so files the program opens by relative name land in
  // it.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    platform::ChDir(folder.path());
    SetProgramFolders();
    platform::CreateLogDatabase(LogPath());
    // The screen is twice the design's size. At FormSize 100 the first test expects the window to
    // be 19200 by 14400 at 0,0.
    platform::Screen::SetSizeForTesting(19200, 14400);
    // The PC clock is 4 hours behind UTC and the kept UtcOffset is 4, so the two agree. A load
    // with written preferences therefore asks no offset question, as the first test checks.
    platform::Clock::SetFake(kLocalNow, -4);
    preferences.UtcOffset = 4;
    preferences.LogFilePath = LogPath();
  }
  // UnloadAll closes every window before the log connection is closed. The port variable, which
  // some tests point at a line of their own, is cleared so it does not reach the next test.
  void TearDown() override {
    platform::UnloadAll();
    qunsetenv(kRigPortVariable);
    logging::LogConnection.Close();
  }

  // What the start-up window finds before the main window's load.
  void SetProgramFolders() const {
    // These are the module values the start-up window sets before the main window loads.
    // PreferencesText starts at the bare declaration line, so no shared preferences carry over
    // between starts.
    app::ProgramDir = folder.path();
    app::ProgramDrive = "/";
    app::modGlobalPreferences::PreferencesPath = folder.filePath("SharedUserPreferences.xml");
    app::modGlobalPreferences::PreferencesText = app::modGlobalPreferences::DeclarationLine;
  }

  // The program started again in the same folder.
  void Restart() const {
    // Unloads every window and resets the module values. The folders are then set again, as a new
    // start-up would set them.
    platform::UnloadAll();
    platform::ResetModuleValues();
    SetProgramFolders();
  }

  // The log created in SetUp. preferences.LogFilePath names the same file, so a load finds the log
  // there.
  QString LogPath() const { return folder.filePath("Corvane.MDB"); }
  QString ProgramFile(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

  // Writes the fixture's preferences as they stand. Tests change fields of preferences first, then
  // call this.
  void WritePreferences() const { logging::WritePreferencesFile(ProgramFile("corvaneprf.txt"), preferences); }

  // One value per line, as the CW and voice windows write their settings.
  void WriteSettings(const char* name, std::initializer_list<platform::QuotedValue> values) const {
    // Each value becomes a record of its own, giving the one-value-per-line layout the CW and
    // voice windows read.
    platform::QuotedTextWriter writer(ProgramFile(name));
    for (const platform::QuotedValue& value : values) writer.WriteRecord({value});
    writer.Close();
  }

  // Writes cw.txt in the order the CW window reads it: nine messages, with the first left empty
  // and the ninth given by the caller. Then come Text10 "1", Text11 "22", the F10 and F11
  // messages, the spacing "2", the keying mode, the port "&H3BC", the check box 1 and the repeat
  // 7, which the window turns into a 7000 ms interval.
  void WriteCWMessages(int keyingMode, const char* ninth = "TEST DE W1AW") const {
    WriteSettings("cw.txt", {"", "5NN *", "TU", "QRZ?", "AGN", "73", "$", "#", ninth, "1", "22", "F10 MSG", "F11 MSG",
                             "2", keyingMode, "&H3BC", 1, 7});
  }

  // Returns none when no preferences file exists. Tests remove the file first, so none means this
  // step saved nothing.
  std::optional<logging::PreferenceValues> SavedPreferences() const {
    if (!QFile::exists(ProgramFile("corvaneprf.txt"))) return std::nullopt;
    return logging::ReadPreferencesFile(ProgramFile("corvaneprf.txt"));
  }

  // The main window's first use, as the start-up makes it: the load runs, and the operator takes
  // the set-up dialog with Done. atSetUp runs while the dialog is up.
  Form1& Load(const std::function<void(Form1&)>& atSetUp = {}) {
    // The script's action fires once the set-up dialog is loaded and visible. It runs atSetUp on
    // the half-loaded main window and then clicks Done (Command1). Instance<Form1>() below is what
    // starts the load.
    OperatorScript operatorScript;
    operatorScript.When(
        "station set-up", [] { return IsLoaded<app::frmStationID>() && Instance<app::frmStationID>().Visible(); },
        [&] {
          if (atSetUp) atSetUp(Instance<Form1>());
          QTest::mouseClick(Instance<app::frmStationID>().Command1.Widget(), Qt::LeftButton);
        });
    return Instance<Form1>();
  }

  // Load, where Done must close the set-up: a path it cannot open keeps the dialog up, which fails
  // the test once the bound has passed.
  Form1& LoadClosingTheSetUp(const std::function<void(app::frmStationID&)>& atSetUp) {
    // The first step answers the dialog and clicks Done. The second step waits for the dialog to
    // close.
    OperatorScript operatorScript;
    operatorScript.When(
        "station set-up", [] { return IsLoaded<app::frmStationID>() && Instance<app::frmStationID>().Visible(); },
        [&] {
          atSetUp(Instance<app::frmStationID>());
          QTest::mouseClick(Instance<app::frmStationID>().Command1.Widget(), Qt::LeftButton);
        });
    operatorScript.When(
        "set-up closed by Done",
        [] { return !IsLoaded<app::frmStationID>() || !Instance<app::frmStationID>().Visible(); }, [] {});
    Form1& form = Instance<Form1>();
    // The wait passes only when both steps have run within the bound. If Done leaves the dialog
    // up, for example on a log path it cannot open, the second step never fires and this
    // expectation fails.
    EXPECT_TRUE(QTest::qWaitFor([&] { return operatorScript.Done(); }, peertesting::kBoundMs));
    return form;
  }

  // True when any recorded message box carries the prompt the load shows for damaged preferences.
  bool ErrorLoadingShown() const {
    for (const auto& box : dialogs.MessageBoxes()) {
      if (box.prompt == "Error loading default data .") return true;
    }
    return false;
  }

  QTemporaryDir folder;
  KeptCurrentFolder currentFolder;
  logging::PreferenceValues preferences;
  // Answers are queued with AnswerMessageBox, AnswerInputBox and CancelInputBox. Every box shown
  // is read back through MessageBoxes and InputBoxes, along with its title, prompt and style.
  platform::ScriptedDialogs dialogs;
};

// RefreshRate 12000.4 is expected to give a Timer3 interval of 12000. RstRecord 2 is expected to
// check "don't record". The Yes queued below answers "Open existing log?".
TEST_F(MainWindowLoad, LaysOutReadsAndAsksBeforeTheSetUpThenOpensTheLogAndFillsTheMessageWindows) {
  preferences.PanelView = "view bands";
  preferences.CurrentMode = "ph";
  preferences.RstRecord = 2;
  preferences.ListPrevious = 1;
  preferences.RefreshRate = 12000.4f;
  WritePreferences();
  WriteCWMessages(1);
  WriteSettings("wave2.txt", {"cq.wav", "", "", "", "", "", "", "", "f9.wav", "2", 1, 15, "&H278"});
  // One contact already in the log, so the opened log should count 1 and show one row.
  InsertFromAnotherPc(LogPath(), {"K1ABC", "59", "FN20", "59", "FN31", "2024/01/20", "18:00:00", "50 M", "PH"});
  dialogs.AnswerMessageBox(platform::MsgBoxResult::Yes);

  bool setUpReached = false;
  Form1& form = Load([&](Form1& loading) {
    setUpReached = true;
    // The window covers the screen, with its lists' columns at the screen's scale.
    EXPECT_EQ(loading.Width(), 19200);
    EXPECT_EQ(loading.Height(), 14400);
    EXPECT_EQ(loading.Left(), 0);
    EXPECT_EQ(loading.Top(), 0);
    EXPECT_EQ(loading.txtCall.Width(), 2400);
    EXPECT_EQ(loading.ListView1.ColumnHeaders.Count(), 9);
    EXPECT_EQ(loading.ListView1.ColumnHeaders(2).Text(), "Call");
    EXPECT_EQ(loading.ListView1.ColumnHeaders(2).Width(), 1880);
    EXPECT_EQ(loading.txtDX.ColumnHeaders.Count(), 8);
    EXPECT_EQ(loading.txtDX.ColumnHeaders(2).Alignment(), platform::AlignRight);
    EXPECT_EQ(loading.txtDX.ColumnHeaders(4).Text(), "Status");
    EXPECT_EQ(loading.txtDX.ColumnHeaders(4).Width(), 0);
    EXPECT_EQ(loading.txtDX.ColumnHeaders(5).Width(), 6800);
    EXPECT_EQ(loading.lblGrid(164).BackStyle(), 0);
    EXPECT_FALSE(loading.Label3.Visible());
    // The saved settings and the views they choose.
    EXPECT_EQ(logging::LogOnStart, platform::Now()) << "the clock stands still";
    EXPECT_EQ(logging::DupCheckOn, 1);
    EXPECT_EQ(loading.Timer3.Interval(), 12000);
    EXPECT_EQ(loading.Command2.Caption(), "View Bands");
    EXPECT_EQ(loading.Label30.Caption(), "ph");
    EXPECT_TRUE(loading.mnuPhone.Checked());
    EXPECT_FALSE(loading.mnuCW.Checked());
    EXPECT_TRUE(loading.mnuRstDontRecord.Checked());
    EXPECT_FALSE(loading.mnuRstRecord.Checked());
    EXPECT_TRUE(loading.mnuListPrevious.Checked());
    EXPECT_EQ(loading.lblDialog.Caption(), "Select a band and mode from the menu bar!");
    // An empty list here shows that the kept offset 4 matched the PC clock, so no offset question
    // was asked.
    EXPECT_TRUE(dialogs.InputBoxes().empty()) << "the kept offset is the PC clock's";
    // Nothing of the later steps yet.
    EXPECT_TRUE(dialogs.MessageBoxes().empty());
    EXPECT_FALSE(IsLoaded<keying::CWFrm>());
    EXPECT_FALSE(IsLoaded<keying::PhoneFrm>());
    EXPECT_FALSE(loading.Visible());
  });
  // Proves the set-up dialog appeared, so the checks above actually ran.
  EXPECT_TRUE(setUpReached);

  // After Done, the only box is the question about the existing log. Yes opens the log without
  // offering a new one.
  ASSERT_EQ(dialogs.MessageBoxes().size(), 1u);
  EXPECT_EQ(dialogs.MessageBoxes()[0].title, "Open existing log?");
  EXPECT_TRUE(dialogs.InputBoxes().empty()) << "no new log is offered";
  EXPECT_TRUE(logging::LogConnection.IsOpen());
  EXPECT_EQ(logging::LogCount, 1);
  EXPECT_EQ(form.ListView1.ListItems.Count(), 1);
  EXPECT_FALSE(form.cmdEdit.Visible());

  // The voice window is filled from wave2.txt but not shown. The tenth value "2" goes to Text10,
  // the eleventh value 1 selects Option2, and the repeat of 15 becomes a 15000 ms interval.
  keying::PhoneFrm& phone = Instance<keying::PhoneFrm>();
  EXPECT_FALSE(phone.Visible());
  EXPECT_EQ(phone.Text1.Text(), "cq.wav");
  EXPECT_EQ(phone.Text9.Text(), "f9.wav");
  EXPECT_EQ(phone.Text10.Text(), "2");
  EXPECT_TRUE(phone.Option2.Value());
  EXPECT_EQ(phone.txtPHLoop.Text(), "15");
  EXPECT_EQ(phone.tmrRepeat.Interval(), 15000);
  EXPECT_EQ(phone.Text11.Text(), "&H278");
  keying::CWFrm& cw = Instance<keying::CWFrm>();
  EXPECT_FALSE(cw.Visible());
  EXPECT_EQ(cw.Text2.Text(), "5NN *");
  // WriteCWMessages(1) wrote keying mode 1, which selects Option1.
  EXPECT_TRUE(cw.Option1.Value());
  EXPECT_FALSE(IsLoaded<rig::RigControlfrm>()) << "no rig";
  EXPECT_FALSE(ErrorLoadingShown());
}

// Answering No leads to the erase confirmation, shown as an input box with its warning title.
TEST_F(MainWindowLoad, NoToTheQuestionStartsANewLog) {
  WritePreferences();
  dialogs.AnswerMessageBox(platform::MsgBoxResult::No);
  Form1& form = Load();
  ASSERT_EQ(dialogs.MessageBoxes().size(), 1u);
  EXPECT_EQ(dialogs.MessageBoxes()[0].title, "Open existing log?");
  ASSERT_EQ(dialogs.InputBoxes().size(), 1u);
  EXPECT_EQ(dialogs.InputBoxes()[0].title, "WARNING - Your existing log file will be ERASED!");
  EXPECT_FALSE(form.cmdDelete.Visible());
}

// The start reads the log after the question, whatever the answer: a new log not confirmed still
// shows the log there is, with its list and counts.
TEST_F(MainWindowLoad, TheLogIsReadAfterTheQuestionWhateverTheAnswer) {
  const struct {
    const char* name;
    int answer;
    std::optional<QString> erase;  // the new log's confirmation; empty: cancelled
    std::int32_t contacts;
  } cases[] = {
      {"yes", platform::MsgBoxResult::Yes, std::nullopt, 2},
      {"no, the erase cancelled", platform::MsgBoxResult::No, std::nullopt, 2},
      {"no, the erase not confirmed", platform::MsgBoxResult::No, QStringLiteral("no"), 2},
      {"no, the erase confirmed", platform::MsgBoxResult::No, QStringLiteral("YES"), 0},
  };
  WritePreferences();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again in the same folder, with the log emptied and refilled with two
    // contacts.
    Restart();
    ExecuteFromAnotherPc(LogPath(), "delete from tbllog");
    for (const char* call : {"K1ABC", "W2XY"}) {
      InsertFromAnotherPc(LogPath(), {call, "59", "FN20", "59", "FN31", "2024/01/20", "18:00:00", "144 M", "PH"});
    }
    dialogs.AnswerMessageBox(c.answer);
    // The input box comes only after No. A Cancel, or any text other than "YES", keeps the log.
    // Only "YES" erases it, which gives the 0 contacts of that case.
    if (c.answer == platform::MsgBoxResult::No) {
      if (c.erase) {
        dialogs.AnswerInputBox(*c.erase);
      } else {
        dialogs.CancelInputBox();
      }
    }
    Form1& form = Load();
    EXPECT_EQ(logging::LogCount, c.contacts);
    EXPECT_EQ(form.ListView1.ListItems.Count(), c.contacts);
    // These 144 M contacts are expected in BandQsoCount[1], so the band counts are rebuilt from
    // the log that is kept.
    EXPECT_EQ(logging::BandQsoCount[1], c.contacts);
    EXPECT_EQ(RowsOnFile(LogPath()).size(), c.contacts);
  }
}

// Without a preferences file the offset kept is 0 while the PC clock is 4 hours behind. The load
// therefore asks once about the offset, as well as asking about the log.
TEST_F(MainWindowLoad, AFirstStartWithoutAnySettingsFilesComesUpAsDesigned) {
  Form1& form = Load();
  EXPECT_EQ(app::FormSize, 100);
  EXPECT_EQ(form.Command2.Caption(), "View Grids");
  EXPECT_TRUE(form.mnuCW.Checked());
  EXPECT_TRUE(form.mnuRstRecord.Checked());
  EXPECT_EQ(form.Timer3.Interval(), 60000);
  // The voice and CW settings are missing: the windows keep their design and nothing is shown.
  EXPECT_FALSE(IsLoaded<keying::PhoneFrm>());
  EXPECT_FALSE(IsLoaded<keying::CWFrm>());
  ASSERT_EQ(dialogs.InputBoxes().size(), 1u) << "a first start's offset 0 is not the PC clock's";
  ASSERT_EQ(dialogs.MessageBoxes().size(), 1u);
  EXPECT_EQ(dialogs.MessageBoxes()[0].title, "Open existing log?");
}

// The first file holds only two values. The second file has "soon" where the repeat's number
// belongs. In both cases the loop keeps its design value "0", the CW file is still read, and no
// error is shown.
TEST_F(MainWindowLoad, AShortOrDamagedVoiceSettingsFileKeepsWhatWasReadAndTheLoadGoesOn) {
  WritePreferences();
  WriteCWMessages(2);
  for (const auto& wave : {std::initializer_list<platform::QuotedValue>{"cq.wav", "f2.wav"},
                           {"cq.wav", "", "", "", "", "", "", "", "", "1", 0, "soon", "&H278"}}) {
    Restart();
    WriteSettings("wave2.txt", wave);
    Load();
    EXPECT_EQ(Instance<keying::PhoneFrm>().Text1.Text(), "cq.wav");
    EXPECT_EQ(Instance<keying::PhoneFrm>().txtPHLoop.Text(), "0") << "as designed";
    EXPECT_TRUE(Instance<keying::CWFrm>().Option2.Value()) << "the CW messages follow";
    EXPECT_FALSE(ErrorLoadingShown());
  }
}

// Command1 (Done) saves the voice settings. Restart and Load then read them back: the padded "
// cq.wav " comes back trimmed, the letters beyond the code page come back whole, and "59.5" gives
// 59500 ms.
TEST_F(MainWindowLoad, TheVoiceSettingsSavedByDoneAreReadBackAtTheNextStart) {
  WritePreferences();
  keying::PhoneFrm& phone = Instance<keying::PhoneFrm>();
  phone.Text1.SetText(" cq.wav ");
  phone.Text2.SetText(QStringLiteral("\u0141ukasz/J\u00F6rg \u20AC \u6F22\u5B57 \U0001F600.wav"));
  phone.Text9.SetText("f9.wav");
  phone.Text10.SetText("2");
  phone.Option3.SetValue(true);
  phone.txtPHLoop.SetText("59.5");
  phone.Text11.SetText("&H3BC");
  phone.Command1_Click();

  Restart();
  Load();
  keying::PhoneFrm& read = Instance<keying::PhoneFrm>();
  EXPECT_EQ(read.Text1.Text(), "cq.wav");
  EXPECT_EQ(read.Text2.Text(), QStringLiteral("\u0141ukasz/J\u00F6rg \u20AC \u6F22\u5B57 \U0001F600.wav"));
  EXPECT_EQ(read.Text9.Text(), "f9.wav");
  EXPECT_EQ(read.Text10.Text(), "2");
  EXPECT_TRUE(read.Option3.Value());
  EXPECT_EQ(read.txtPHLoop.Text(), "59.5");
  EXPECT_EQ(read.tmrRepeat.Interval(), 59500);
  EXPECT_EQ(read.Text11.Text(), "&H3BC");
  EXPECT_FALSE(ErrorLoadingShown());
}

// A log path with letters beyond the Windows code page, CJK and an emoji, typed in the set-up: the
// next start offers it as typed and opens that log.
TEST_F(MainWindowLoad, ALogPathTypedWithAnyLettersIsOpenedAgainAtTheNextStart) {
  // The folder name holds letters outside the Windows code page, CJK and an emoji, so the path's
  // round trip through the preferences is tested.
  const QString logFolder = QStringLiteral("\u0141ukasz J\u00F6rg \u20AC \u6F22\u5B57 \U0001F600");
  ASSERT_TRUE(QDir(folder.path()).mkdir(logFolder));
  const QString typedLog = folder.filePath(logFolder + "/Corvane.MDB");
  platform::CreateLogDatabase(typedLog);
  InsertFromAnotherPc(typedLog, {"K1ABC", "59", "FN20", "59", "FN31", "2024/01/20", "18:00:00", "50 M", "PH"});
  WritePreferences();

  // "Open existing log?" takes its default, Yes, at each start.
  LoadClosingTheSetUp([&](app::frmStationID& setUp) { TypeCharacters(setUp.Text8, typedLog); });
  ASSERT_EQ(app::LogFilePath, typedLog);
  EXPECT_EQ(logging::LogCount, 1);

  Restart();
  LoadClosingTheSetUp([&](app::frmStationID& setUp) { EXPECT_EQ(setUp.Text8.Text(), typedLog); });
  EXPECT_EQ(app::LogFilePath, typedLog);
  EXPECT_EQ(logging::LogCount, 1) << "the typed log is open";
  // Two boxes in all, one question per start, so no error came from the typed path.
  ASSERT_EQ(dialogs.MessageBoxes().size(), 2u) << "only the question of each start";
}

// A preferences file that an editor saved in UTF-8, with its mark or without one: the log path in
// it is read as it stands, a letter of the code page too.
TEST_F(MainWindowLoad, ALogPathInAPreferencesFileSavedInUtf8IsFound) {
  // "LOG PATH" is a placeholder. Its bytes in the written file are replaced below with the real
  // path in UTF-8.
  preferences.LogFilePath = "LOG PATH";
  WritePreferences();
  QFile written(ProgramFile("corvaneprf.txt"));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray withoutPath = written.readAll();
  written.close();
  for (const QString& logFolder : {QStringLiteral("J\u00F6rg"), QStringLiteral("\u0141ukasz")}) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(logFolder));
    const QString logPath = folder.filePath(logFolder + "/Corvane.MDB");
    platform::CreateLogDatabase(logPath);
    InsertFromAnotherPc(logPath, {"K1ABC", "59", "FN20", "59", "FN31", "2024/01/20", "18:00:00", "50 M", "PH"});
    // Each path is tried with no mark and then with a UTF-8 byte-order mark in front of the file.
    for (const QByteArray& mark : {QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
      SCOPED_TRACE(logFolder.toStdString() + (mark.isEmpty() ? "" : " after a mark"));
      QFile file(ProgramFile("corvaneprf.txt"));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      // The file is rewritten from the saved bytes each time, so each case has exactly one path
      // and at most one mark.
      file.write(mark + QByteArray(withoutPath).replace("LOG PATH", logPath.toUtf8()));
      file.close();
      Restart();
      LoadClosingTheSetUp([&](app::frmStationID& setUp) { EXPECT_EQ(setUp.Text8.Text(), logPath); });
      EXPECT_EQ(app::LogFilePath, logPath);
      EXPECT_EQ(logging::LogCount, 1);
    }
  }
}

TEST_F(MainWindowLoad, ADamagedPreferencesFileStopsTheLoadWithOneMessage) {
  QFile file(ProgramFile("corvaneprf.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Only two quoted lines, which is far short of a preferences file.
  file.write("\"W1AW\"\r\n\"FN31\"\r\n");
  file.close();
  WriteCWMessages(1);

  // No script is needed, because the load stops before the set-up dialog.
  Form1& form = Instance<Form1>();  // no set-up dialog comes
  ASSERT_EQ(dialogs.MessageBoxes().size(), 1u);
  EXPECT_EQ(dialogs.MessageBoxes()[0].prompt, "Error loading default data .");
  EXPECT_EQ(dialogs.MessageBoxes()[0].title, "Error opening default data.");
  EXPECT_EQ(dialogs.MessageBoxes()[0].style, platform::MsgBoxStyle::OKOnly);
  EXPECT_EQ(dialogs.Beeps(), 1);
  EXPECT_FALSE(IsLoaded<app::frmStationID>());
  EXPECT_FALSE(IsLoaded<keying::CWFrm>());
  // The columns set up before the failed read remain, so the load stopped only at that point.
  EXPECT_EQ(form.ListView1.ColumnHeaders.Count(), 9) << "the window stays as far as it was set up";
}

TEST_F(MainWindowLoad, TheFormSizeAndTaskBarChooseTheWindowsPlaceAndAChosenRigStartsPolling) {
  // The work area is 600 shorter than the screen. A task bar setting of 1 at FormSize 100 takes
  // the work area's height, 13800.
  platform::Screen::SetWorkAreaForTesting(0, 0, 19200, 13800);
  const struct {
    int formSize;
    int taskBarDisplay;
    const char* rigType;
    double left, top, width, height;
    bool rigStarted;
  } cases[] = {
      {100, 0, "None", 0, 0, 19200, 14400, false},
      {100, 1, "None", 0, 0, 19200, 13800, false},
      {50, 1, "none", 4800, 3600, 9600, 7200, false},  // the task bar waits for 100 %
      {100, 0, "IC-706MKIIG", 0, 0, 19200, 14400, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formSize);
    SCOPED_TRACE(c.taskBarDisplay);
    SCOPED_TRACE(c.rigType);
    Restart();
    // A pseudo-terminal whose host end is given as the rig port. A chosen rig type can open it and
    // start polling without a real radio.
    peertesting::PtyPair rigLine;
    qputenv(kRigPortVariable, QByteArray::fromStdString(rigLine.HostEnd()));
    preferences.FormSize = static_cast<std::uint8_t>(c.formSize);
    preferences.TaskBarDisplay = static_cast<std::uint8_t>(c.taskBarDisplay);
    preferences.RigType = c.rigType;
    WritePreferences();
    Form1& form = Load();
    EXPECT_DOUBLE_EQ(form.Left(), c.left);
    EXPECT_DOUBLE_EQ(form.Top(), c.top);
    EXPECT_DOUBLE_EQ(form.Width(), c.width);
    EXPECT_DOUBLE_EQ(form.Height(), c.height);
    EXPECT_EQ(form.mnuTaskBar.Checked(), c.taskBarDisplay == 1);
    EXPECT_EQ(app::FormSize, c.formSize);
    EXPECT_EQ(IsLoaded<rig::RigControlfrm>(), c.rigStarted);
    // A started rig window stays hidden; only its port is open.
    EXPECT_FALSE(IsLoaded<rig::RigControlfrm>() && Instance<rig::RigControlfrm>().Visible());
    EXPECT_EQ(IsLoaded<rig::RigControlfrm>() && Instance<rig::RigControlfrm>().comComm1.PortOpen(), c.rigStarted);
  }
}

TEST_F(MainWindowLoad, ARigPortThatWillNotOpenShowsTheRigWindowAndTheLoadWaitsUntilTheOperatorHasDoneWithIt) {
  // A device that does not exist, so the Kenwood's port cannot open.
  qputenv(kRigPortVariable, QFile::encodeName(folder.filePath("no-such-device")));
  preferences.RigType = "Kenwood";
  WritePreferences();
  WriteCWMessages(1);

  // The operator reads the message, gives up rig control and closes the rig window with Done.
  OperatorScript rigOperator;
  rigOperator.When(
      "the rig window, shown modally",
      [] { return IsLoaded<rig::RigControlfrm>() && Instance<rig::RigControlfrm>().Visible(); },
      [&] {
        // By the time the rig window shows, the load has already reported the bad settings and
        // beeped once.
        ASSERT_FALSE(dialogs.MessageBoxes().empty());
        EXPECT_EQ(dialogs.MessageBoxes().back().title, "Invalid Comm Settings.");
        EXPECT_EQ(dialogs.Beeps(), 1);
        rig::RigControlfrm& w = Instance<rig::RigControlfrm>();
        auto* list = static_cast<QListWidget*>(w.List1.Widget());
        QListWidgetItem* none = list->findItems("None", Qt::MatchExactly).value(0);
        ASSERT_NE(none, nullptr);
        // Scrolling first brings the item into the viewport, so its rect's centre is a point that
        // can be clicked.
        list->scrollToItem(none);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(none).center());
        QTest::mouseClick(w.cmdDone.Widget(), Qt::LeftButton);
      });
  Load();

  EXPECT_TRUE(rigOperator.Done());
  EXPECT_FALSE(ErrorLoadingShown()) << "the load went on";
  EXPECT_FALSE(Instance<rig::RigControlfrm>().Visible());
  EXPECT_FALSE(Instance<rig::RigControlfrm>().tmrGetData.Enabled());
  // Choosing None with Done both stops polling and saves the change to the preferences file.
  EXPECT_EQ(rig::RigType, "None");
  EXPECT_EQ(SavedPreferences()->RigType, "None");
}

// ---- The UTC offset against the PC clock

class UtcOffsetCheck : public MainWindowLoad {
 protected:
  // A Form1 whose load does not run, so CheckUTCOffset can be called on its own.
  Form1& form = platform::InstanceWithoutLoad<Form1>();
};

TEST_F(UtcOffsetCheck, OffersThePcClocksOffsetAndTakesANumberTyped) {
  const struct {
    double hoursAheadOfUtc;
    float kept;
    std::optional<QString> answer;  // none: Cancel
    const char* offered;
    float taken;
  } cases[] = {
      {-5.5, 0, QString(), "5.5", 5.5f},        // the offered value, as Enter takes it
      {-1.0 / 3, 0, QString(), "0.33", 0.33f},  // 20 minutes behind UTC
      {-4, 0, QString("3"), "4", 3},            // any number typed
      {-4, 2, std::nullopt, "4", 2},            // Cancel keeps the offset
      {-4, 2, QString("four"), "4", 2},         // so does a text that is no number
      {5.75, -5, QString(), "-5.75", -5.75f},
  };
  std::size_t asked = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offered);
    // The file is removed so that SavedPreferences shows whether this case saved.
    QFile::remove(ProgramFile("corvaneprf.txt"));
    // Three kinds of answer: none queues a Cancel, an empty answer queues nothing so the default
    // stands, and any other answer is typed.
    if (!c.answer) {
      dialogs.CancelInputBox();
    } else if (!c.answer->isEmpty()) {
      dialogs.AnswerInputBox(*c.answer);
    }
    platform::Clock::SetFake(kLocalNow, c.hoursAheadOfUtc);
    app::UtcOffset = c.kept;

    form.CheckUTCOffset();
    ASSERT_EQ(dialogs.InputBoxes().size(), ++asked);
    EXPECT_EQ(dialogs.InputBoxes().back().title, "Update the Local Time / UTC Offset?");
    EXPECT_EQ(dialogs.InputBoxes().back().defaultText, c.offered);
    EXPECT_FLOAT_EQ(app::UtcOffset, c.taken);
    const auto saved = SavedPreferences();
    // A save happens only when the offset changed. "four" and Cancel keep 2 and write nothing.
    EXPECT_EQ(saved.has_value(), c.taken != c.kept) << "saved when a number was taken";
    if (saved) {
      EXPECT_FLOAT_EQ(saved->UtcOffset, c.taken);
    }
  }
}

TEST_F(UtcOffsetCheck, TheOfferShowsBothClocksAndBothOffsets) {
  platform::Clock::SetFake(kLocalNow, -5.5);
  app::UtcOffset = 5;
  dialogs.CancelInputBox();
  form.CheckUTCOffset();
  ASSERT_EQ(dialogs.InputBoxes().size(), 1u);
  EXPECT_EQ(dialogs.InputBoxes()[0].prompt,
            "Would you like to adjust the UTC offset in this program for your local time setting?\r\n\r\n"
            "Current System Time: 19:35\r\n\r\n"
            "Current Local Time: 14:05\r\n\r\n"
            "Recommended Offset Setting: 5.5\r\n\r\n"
            "Current Offset Setting: 5\r\n\r\n"
            "Please click OK to accept the recommended change or Cancel to keep the current setting.");
}

TEST_F(UtcOffsetCheck, AnOffsetEqualToThePcClocksAsksNothing) {
  for (const double hours : {-4.0, 0.0, 9.5, -1.0 / 3}) {
    SCOPED_TRACE(hours);
    platform::Clock::SetFake(kLocalNow, hours);
    // The offset is rounded to hundredths, as the offer is. For -1/3 that gives nearbyint(33.33) /
    // 100 = 0.33, so the two match and no box comes.
    app::UtcOffset = static_cast<float>(std::nearbyint(-hours * 100) / 100);
    form.CheckUTCOffset();
  }
  EXPECT_TRUE(dialogs.InputBoxes().empty());
  EXPECT_FALSE(SavedPreferences());
}

// ---- CW messages

class CWMessages : public MainWindowLoad {
 protected:
  Form1& form = platform::InstanceWithoutLoad<Form1>();
};

TEST_F(CWMessages, FillTheCWWindowAndSelectItsKeyingOption) {
  // An empty ninth message, so the window's default "VVV DE " stays in Text9.
  WriteCWMessages(1, "");
  form.LoadCWMessages();
  keying::CWFrm& cw = Instance<keying::CWFrm>();
  EXPECT_FALSE(cw.Visible());
  EXPECT_EQ(cw.Text1.Text(), "") << "only the ninth message has a default";
  EXPECT_EQ(cw.Text2.Text(), "5NN *");
  EXPECT_EQ(cw.Text8.Text(), "#");
  EXPECT_EQ(cw.Text9.Text(), "VVV DE ");
  EXPECT_EQ(cw.Text10.Text(), "1");
  EXPECT_EQ(cw.Text11.Text(), "22");
  EXPECT_EQ(cw.Text12.Text(), "F10 MSG");
  EXPECT_EQ(cw.Text13.Text(), "F11 MSG");
  EXPECT_EQ(cw.txtSpace.Text(), "2");
  EXPECT_EQ(cw.Text14.Text(), "&H3BC");
  EXPECT_EQ(cw.Check1.Value(), 1);
  EXPECT_EQ(cw.txtCWLoop.Text(), "7");
  EXPECT_EQ(cw.tmrRepeat.Interval(), 7000);
  // The repeat interval is set from the file but the timer is not started.
  EXPECT_FALSE(cw.tmrRepeat.Enabled());
  EXPECT_EQ(keying::KeyingMode, 1);
  EXPECT_TRUE(cw.Option1.Value());
  EXPECT_FALSE(cw.Option4.Value());
  EXPECT_TRUE(dialogs.MessageBoxes().empty());
}

TEST_F(CWMessages, EachKeyingModeSelectsItsOptionAndAnUnknownOneNone) {
  const struct {
    int keyingMode;
    const char* selected;  // nullptr: none selected by the file
  } cases[] = {{0, "Option4"}, {1, "Option1"}, {2, "Option2"}, {3, "Option3"}, {5, "Option5"}, {4, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyingMode);
    platform::UnloadAll();
    // A value no case writes, so each case proves the mode was read from the file.
    keying::KeyingMode = 9;
    WriteCWMessages(c.keyingMode);
    Form1& loaded = platform::InstanceWithoutLoad<Form1>();
    loaded.LoadCWMessages();
    keying::CWFrm& cw = Instance<keying::CWFrm>();
    EXPECT_EQ(keying::KeyingMode, c.keyingMode);
    for (platform::OptionButton* option : {&cw.Option1, &cw.Option2, &cw.Option3, &cw.Option5}) {
      EXPECT_EQ(option->Value(), c.selected && option->Name() == c.selected) << option->Name().toStdString();
    }
    // Only mode 5 loads the keyer device's window.
    EXPECT_EQ(IsLoaded<keying::frmTappler>(), c.keyingMode == 5) << "only the keyer device option loads its window";
  }
}

TEST_F(CWMessages, AMissingShortOrDamagedFileIsPassedOverQuietlyKeepingWhatWasRead) {
  form.LoadCWMessages();
  // With no cw.txt the CW window is not even loaded.
  EXPECT_FALSE(IsLoaded<keying::CWFrm>()) << "no cw.txt";

  // Eleven values, which stop before the keying mode. The messages are read, KeyingMode stays at
  // its 3, and no option is selected by the file.
  WriteSettings("cw.txt", {"CQ TEST", "5NN", "TU", "QRZ?", "AGN", "73", "$", "#", "", "1", "22"});
  keying::KeyingMode = 3;
  form.LoadCWMessages();
  keying::CWFrm& cw = Instance<keying::CWFrm>();
  EXPECT_EQ(cw.Text1.Text(), "CQ TEST");
  EXPECT_EQ(cw.Text9.Text(), "VVV DE ");
  EXPECT_EQ(cw.Text11.Text(), "22");
  EXPECT_EQ(keying::KeyingMode, 3);
  EXPECT_TRUE(cw.Option4.Value()) << "no option selected: the design's stays";

  // The check box's value is "on" instead of a number. KeyingMode has already taken 1 by then, yet
  // Option1 is not selected, and no box is shown.
  WriteSettings("cw.txt", {"", "", "", "", "", "", "", "", "", "1", "22", "", "", "0", 1, "&H378", "on", 0});
  form.LoadCWMessages();
  EXPECT_EQ(keying::KeyingMode, 1) << "read before the damaged value";
  EXPECT_FALSE(cw.Option1.Value());
  EXPECT_TRUE(dialogs.MessageBoxes().empty());
}

// ---- Closing and Exit

class MainWindowClose : public MainWindowLoad {
 protected:
  Form1& form = platform::InstanceWithoutLoad<Form1>();
};

// While CWSending is set, the first close empties the CW buffer and the window stays loaded.
TEST_F(MainWindowClose, TheFirstCloseWhileCWIsKeyedStopsTheKeyingAndKeepsTheWindow) {
  form.Show();
  keying::CWBuffer = "CQ TEST DE W1AW";
  keying::CWSending = 1;
  form.Widget()->close();
  platform::DoEvents();
  ASSERT_TRUE(IsLoaded<Form1>());
  EXPECT_EQ(keying::CWBuffer, "");

  // Once sending has stopped, a second close unloads the window.
  keying::CWSending = 0;  // the keying loop ends with its buffer
  form.Widget()->close();
  platform::DoEvents();
  EXPECT_FALSE(IsLoaded<Form1>());
}

TEST_F(MainWindowClose, TheUnloadUnloadsTheLoadedToolWindowsInOrderAndLoadsNoOther) {
  QStringList gone;
  // Each window's name is recorded when its widget is destroyed, so the list gives the order of
  // the unload.
  const auto watch = [&gone](platform::Form& window) {
    QObject::connect(window.Widget(), &QObject::destroyed, [&gone, name = window.Name()] { gone << name; });
  };
  // Loaded in another order than the unload's.
  watch(Instance<keying::frmTappler>());
  watch(Instance<rig::RigControlfrm>());
  watch(Instance<keying::PhoneFrm>());
  watch(Instance<network::frmNetwork>());
  watch(Instance<keying::CWFrm>());
  watch(form);

  form.Unload();
  platform::DoEvents();
  // The order is fixed by the unload, not by the order of loading. Windows that were never loaded
  // are not loaded by the unload either.
  EXPECT_EQ(gone, QStringList({"PhoneFrm", "CWFrm", "RigControlfrm", "frmNetwork", "frmTappler", "Form1"}));
  EXPECT_FALSE(IsLoaded<keying::BlindFrm>());
  EXPECT_FALSE(IsLoaded<spotting::PacketSpotfrm>());
  EXPECT_FALSE(IsLoaded<spotting::SpectrumMap>());
  EXPECT_FALSE(IsLoaded<keying::frmCWStrings>());
}

TEST_F(MainWindowClose, ExitStoresTheTimeOnUpToNowOnlyWhenLoggedOnAndEndsAtOnce) {
  for (const bool loggedOn : {false, true}) {
    SCOPED_TRACE(loggedOn);
    QFile::remove(ProgramFile("corvaneprf.txt"));
    // Logged on 90 seconds ago with 600 stored, so Exit is expected to save 600 + 90 = 690.
    logging::StoredOnTime = 600;
    logging::OnTime = 600;  // the clock's last tick, before this log-on
    logging::LoggedOn = loggedOn ? 1 : 0;
    logging::LogOnStart = platform::Now().addSecs(-90);
    Instance<keying::CWFrm>();
    // The end of the program is recorded instead of being carried out, so the test can count it.
    platform::ScriptedEndProgram end;

    form.mnuExit.Action()->trigger();
    EXPECT_EQ(end.Calls(), 1);
    EXPECT_EQ(logging::LoggedOn, 0);
    const auto saved = SavedPreferences();
    ASSERT_EQ(saved.has_value(), loggedOn);
    if (saved) {
      EXPECT_FLOAT_EQ(saved->StoredOnTime, 690);
    }
    // CWFrm is still loaded, so Exit ended the program without unloading any window.
    EXPECT_TRUE(IsLoaded<keying::CWFrm>()) << "no window's unload runs";
  }
}

TEST_F(MainWindowClose, AMouseMoveOverTheBareWindowClearsTheMessageLine) {
  ShowActive(form);
  form.lblDupe.SetCaption("K1ABC worked on 50 M");
  // Two points: a move to where the pointer already is would be no move.
  const QPoint corner(form.ClientWidget()->width() - 5, form.ClientWidget()->height() - 5);
  // Two points, because a move to where the pointer already is produces no move event.
  QTest::mouseMove(form.ClientWidget(), corner);
  QTest::mouseMove(form.ClientWidget(), corner - QPoint(2, 2));
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.lblDupe.Caption().isEmpty(); }, peertesting::kBoundMs));
}

}  // namespace
