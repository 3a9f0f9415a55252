#include "platform/escapekey.h"

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/form.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "formtesting.h"
#include "testbound.h"

using namespace platform;

namespace {

// The hook as the program registers it: counts its runs, notes whether a window was still up to
// take the key, and says it stopped something or not.
struct StopHook {
  static inline int runs = 0;
  static inline int withAModalWindowUp = 0;
  static inline bool stopsSomething = true;
  static bool Run() noexcept {
    ++runs;
    if (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr)
      ++withAModalWindowUp;
    return stopsSomething;
  }
};

class HookRegistered {
 public:
  HookRegistered() : before_(SetEscapeHook(&StopHook::Run)) {
    StopHook::runs = StopHook::withAModalWindowUp = 0;
    StopHook::stopsSomething = true;
  }
  ~HookRegistered() { SetEscapeHook(before_); }
  HookRegistered(const HookRegistered&) = delete;
  HookRegistered& operator=(const HookRegistered&) = delete;

 private:
  EscapeHook before_;
};

// A window that notes the Esc it takes, wherever its keyboard is, and what the hook said by then.
class EscapeForm : public Form {
 public:
  EscapeForm() : Form("EscapeForm") {
    Text1.Move(120, 120, 1500, 300);
    SetKeyPreview(true);
  }
  TextBox Text1{this, "Text1"};
  int escapesTaken = 0;
  bool stoppedSomething = false;
  std::function<void()> onEscape;
  void Form_KeyPress(int& KeyAscii) override {
    if (KeyAscii != 27) return;
    ++escapesTaken;
    stoppedSomething = EscapeStoppedSomething();
    if (onEscape) onEscape();
  }
};

// The operator presses a key in whatever modal window or menu is up next, where its focus is.
void PressInTheNextWindowUp(Qt::Key key) {
  QTimer::singleShot(1, [key] {
    QWidget* window = QApplication::activePopupWidget();
    if (window == nullptr) window = QApplication::activeModalWidget();
    if (window == nullptr) return PressInTheNextWindowUp(key);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr && window->isAncestorOf(focus) ? focus : window, key);
  });
}

}  // namespace

// Esc means "stop" to the program as a whole: in any window the hook runs once, while the window is
// still up, and the window then takes the key as it would have (a box is cancelled, a menu closes).
// Enter runs nothing.
TEST(EscapeKey, AnEscInAnyWindowRunsTheHookOnceBeforeTheWindowTakesIt) {
  const HookRegistered hook;
  const auto showFile = [] {
    CommonDialog dialog;
    dialog.ShowOpen();
    EXPECT_EQ(dialog.FileName, "");
  };
  const auto showColour = [] {
    CommonDialog dialog;
    dialog.Color = 0x123456;
    dialog.ShowColor();
    EXPECT_EQ(dialog.Color, 0x123456);
  };
  const auto showModalForm = [] {
    EscapeForm form;
    form.onEscape = [&form] { form.Hide(); };
    form.Show(Modal);
    EXPECT_EQ(form.escapesTaken, 1) << "the window takes the Esc too";
  };
  const auto showMenu = [] {
    QMenu menu;
    menu.addAction(QStringLiteral("Exit"));
    EXPECT_EQ(menu.exec(QPoint(10, 10)), nullptr);
  };
  const struct {
    const char* what;
    std::function<void()> show;
    Qt::Key key;
    int runs;
  } cases[] = {
      {"an OK box", [] { EXPECT_EQ(MsgBox("Invalid Comm Settings."), MsgBoxResult::OK); }, Qt::Key_Escape, 1},
      {"a Yes/No/Cancel box", [] { EXPECT_EQ(MsgBox("Save?", MsgBoxStyle::YesNoCancel), MsgBoxResult::Cancel); },
       Qt::Key_Escape, 1},
      {"an input box", [] { EXPECT_EQ(InputBox("Your call?", "Call", "N0CALL"), ""); }, Qt::Key_Escape, 1},
      {"a file dialog", showFile, Qt::Key_Escape, 1},
      {"a colour dialog", showColour, Qt::Key_Escape, 1},
      {"a window shown modally", showModalForm, Qt::Key_Escape, 1},
      {"an open menu", showMenu, Qt::Key_Escape, 1},
      {"an OK box answered with Enter", [] { EXPECT_EQ(MsgBox("Done."), MsgBoxResult::OK); }, Qt::Key_Return, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StopHook::runs = StopHook::withAModalWindowUp = 0;
    PressInTheNextWindowUp(c.key);
    c.show();
    EXPECT_EQ(StopHook::runs, c.runs);
    EXPECT_EQ(StopHook::withAModalWindowUp, c.runs) << "the hook runs before the window closes";
  }
}

// A window that is not modal: its own handling of the Esc knows whether the hook stopped anything.
TEST(EscapeKey, AWindowsOwnHandlingKnowsWhetherTheEscStoppedSomething) {
  const HookRegistered hook;
  for (const bool stops : {true, false}) {
    SCOPED_TRACE(stops ? "something stopped" : "nothing to stop");
    StopHook::runs = 0;
    StopHook::stopsSomething = stops;
    EscapeForm form;
    ShowActive(form);
    form.Text1.SetFocus();
    QTest::keyClick(form.Text1.Widget(), Qt::Key_Escape);
    EXPECT_EQ(StopHook::runs, 1);
    EXPECT_EQ(form.escapesTaken, 1);
    EXPECT_EQ(form.stoppedSomething, stops);
    EXPECT_FALSE(EscapeStoppedSomething()) << "only while that Esc is handled";
  }
}

// An Esc whose handling brings up a box: the Esc that closes the box is a key of its own and stops
// again (a message may have started meanwhile).
TEST(EscapeKey, AnEscInABoxThatAnEscBroughtUpStopsAgain) {
  const HookRegistered hook;
  EscapeForm form;
  form.onEscape = [] {
    PressInTheNextWindowUp(Qt::Key_Escape);
    EXPECT_EQ(MsgBox("Stopped."), MsgBoxResult::OK);
  };
  ShowActive(form);
  form.Text1.SetFocus();
  QTest::keyClick(form.Text1.Widget(), Qt::Key_Escape);
  EXPECT_EQ(StopHook::runs, 2);
  EXPECT_EQ(form.escapesTaken, 1);
}
