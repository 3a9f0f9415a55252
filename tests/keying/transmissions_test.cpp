// One message at a time, whatever the mode and whichever began first: CW keyed on a serial line
// (a socat pseudo-terminal, its levels recorded) or on the recorded printer line, CW handed to the
// keyer device (a stand-in library), and a voice message on the scripted player with its
// push-to-talk on DTR of another serial line. The operator drives the main window; the CW runs on
// the fake clock, and what the operator does during a message runs between its characters.
#include "app/form1.h"
#include "app/globals.h"
#include "keying/cwfrm.h"
#include "keying/frmcodepractice.h"
#include "keying/frmtappler.h"
#include "keying/globals.h"
#include "keying/phonefrm.h"
#include "keying/tapplinkloader.h"
#include "keying/transmissions.h"
#include "logging/globals.h"
#include "network/frmnetwork.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/escapekey.h"
#include "platform/instances.h"
#include "platform/mciwave.h"
#include "platform/printerport.h"
#include "platform/serialcontrol.h"
#include "rig/rigcontrolfrm.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cwcommitfixture.h"
#include "everywindow.h"
#include "fakehome.h"
#include "formtesting.h"
#include "keyedtext.h"
#include "operatorscript.h"
#include "polledrig.h"
#include "ptypair.h"
#include "testbound.h"
#include "wavefile.h"

namespace {

using platform::RecordedPrinterPort;
using platform::RecordedSerialLines;
using Line = RecordedSerialLines::Line;

constexpr int kCWPort = 7;
constexpr int kPushToTalkPort = 8;
constexpr int kRigPort = 3;

// The keyer device as the library reports it: busy from the start, so the text waits in the
// program while events run; what it was handed, and whether it was told to drop its text.
struct KeyerDevice {
  static inline bool open = false;
  static inline std::int32_t status = 0;
  static inline int cleared = 0;
  static inline QString characters;

  static void Reset() { open = false, status = 5, cleared = 0, characters.clear(); }
  static std::int32_t Open(std::uint8_t* version, std::int32_t) {
    *version = 0x17;
    open = true;
    return 0;
  }
  static std::int32_t Close() { return open = false, 0; }
  static std::int32_t Char(std::int32_t value) { return characters += QChar(value), 0; }
  static std::int32_t Status() { return open ? status : -9; }
  static std::int32_t Clear() { return ++cleared, status = 0, 0; }
  static std::int32_t Setting(std::int32_t) { return 0; }
  static std::int32_t LeadTail(std::int32_t, std::int32_t) { return 0; }
};

template <class F>
QFunctionPointer Export(F* function) {
  return reinterpret_cast<QFunctionPointer>(function);
}

// The operator's hands at the X display, a peer process: keys and the mouse as the display sends
// them, to the window that has its keyboard. Each call returns once the display has them.
void AtTheDisplay(const QStringList& arguments) {
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"), arguments);
  ASSERT_TRUE(xdotool.waitForFinished(peertesting::kBoundMs)) << arguments.join(' ').toStdString();
  ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
}

// Counts the Esc presses that reach a control, whichever way they came.
struct EscapesCounted : QObject {
  explicit EscapesCounted(QWidget* control) { control->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) ++count;
    return false;
  }
  int count = 0;
};

// Counts the Esc presses the program handles, wherever they were typed, while it lives: the
// keying's own stop runs for each.
class EscapesHandled {
 public:
  EscapesHandled() : before_(platform::SetEscapeHook(&Stop)) { count = 0; }
  ~EscapesHandled() { platform::SetEscapeHook(before_); }
  EscapesHandled(const EscapesHandled&) = delete;
  EscapesHandled& operator=(const EscapesHandled&) = delete;
  static inline int count = 0;

 private:
  static bool Stop() noexcept {
    ++count;
    return keying::StopOnEscape();
  }
  platform::EscapeHook before_;
};

bool OnAnXDisplay() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// How the CW is keyed: the CW window's keying option.
enum class CWLine { Rts, Dtr, Printer, KeyerDevice };

const char* NameOf(CWLine line) {
  switch (line) {
    case CWLine::Rts: return "CW on RTS";
    case CWLine::Dtr: return "CW on DTR";
    case CWLine::Printer: return "CW on the printer line";
    case CWLine::KeyerDevice: return "CW through the keyer device";
  }
  return "";
}

class OneMessageAtATime : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    StartFakeClock();
    KeyerDevice::Reset();
    app::DataFolder = folder.path();
    qputenv("CORVANE_PORT7", QByteArray::fromStdString(cwLine.HostEnd()));
    qputenv("CORVANE_PORT8", QByteArray::fromStdString(pushToTalkLine.HostEnd()));
    cw.Text10.SetText(QString::number(kCWPort));
    cw.Text11.SetText("20");
    cw.Text1.SetText("TEST TEST TEST");
    cw.Text2.SetText("K");
    const QString wave = QDir(folder.path()).filePath("cq.wav");
    ASSERT_TRUE(WriteWaveFile(wave, 2000));
    phone.Text1.SetText(wave);
    phone.Text2.SetText(wave);
    phone.Text10.SetText(QString::number(kPushToTalkPort));
    phone.Option2.SetValue(true);  // DTR
    logging::CurrentMode = "CW";
    ShowActive(form);
    form.txtCall.SetFocus();
    form.txtCall.SetText("W1AW");
  }
  void TearDown() override {
    platform::UnloadAll();
    qunsetenv("CORVANE_PORT7");
    qunsetenv("CORVANE_PORT8");
  }

  // The next case starts with nothing sent, nothing recorded, the call typed and the mode chosen.
  void NextCase(const char* mode) {
    keying::StopEveryTransmission();
    keying::CloseKeyerDevice();
    KeyerDevice::Reset();
    lines.emplace();
    printer.emplace();
    form.txtCall.SetText("W1AW");
    logging::CurrentMode = mode;
    AtTheCallBox();
  }

  void KeyCWOn(CWLine line) {
    switch (line) {
      case CWLine::Rts: cw.Option1.SetValue(true); break;
      case CWLine::Dtr: cw.Option2.SetValue(true); break;
      case CWLine::Printer: cw.Option3.SetValue(true); break;
      case CWLine::KeyerDevice: cw.Option5.SetValue(true); break;
    }
  }

  // The operator at the main window, typing in the call box: after another window had the keyboard,
  // the events that bring it back run before the next message starts.
  void AtTheCallBox() {
    if (form.txtCall.HasFocus()) return;
    ShowActive(form);
    form.txtCall.SetFocus();
  }
  // A voice message and CW on RTS in turn, each stopped by the operator's Esc while it goes out:
  // nothing more is sent and the call typed stays; then, with nothing sent, what comes after.
  void StopEachMessageLeavingTheCall(const std::function<void()>& esc, const std::function<void()>& after) {
    for (const bool voice : {false, true}) {
      SCOPED_TRACE(voice ? "a voice message" : "CW on RTS");
      NextCase(voice ? "PH" : "CW");
      KeyCWOn(CWLine::Rts);
      if (voice) {
        Press(Qt::Key_F1);
        ASSERT_EQ(PushToTalk(), "1");
        esc();
        EXPECT_EQ(PushToTalk(), "0");
      } else {
        DuringTheMessage(esc);
        Press(Qt::Key_F1);
        EXPECT_EQ(KeyedCW(CWLine::Rts), "T");
      }
      EXPECT_FALSE(keying::TransmissionInProgress());
      EXPECT_EQ(form.txtCall.Text(), "W1AW");
      after();
    }
  }
  // A key on the main window, as the operator types it there.
  void Press(Qt::Key key) {
    AtTheCallBox();
    QTest::keyClick(form.txtCall.Widget(), key);
    platform::DoEvents();
  }
  // The mode box, clicked between CW and phone.
  void ClickModeBox() { QTest::mouseClick(form.Label30.Widget(), Qt::LeftButton); }
  // What the operator does while the first character is keyed, or while the keyer device is busy.
  static void DuringTheMessage(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

  QString Levels(int port, Line line) const {
    QString levels;
    for (const RecordedSerialLines::Level& level : lines->Levels()) {
      if (level.port == port && level.line == line) levels += level.raised ? QLatin1Char('1') : QLatin1Char('0');
    }
    return levels;
  }
  // What the CW line spelled, whichever it is.
  QString KeyedCW(CWLine line) const {
    switch (line) {
      case CWLine::Rts: return KeyedText(Levels(kCWPort, Line::Rts));
      case CWLine::Dtr: return KeyedText(Levels(kCWPort, Line::Dtr));
      case CWLine::Printer: return KeyedText(*printer);
      case CWLine::KeyerDevice: return KeyerDevice::characters;
    }
    return {};
  }
  // The push-to-talk's last level: "1" up, "0" down.
  QString PushToTalk() const { return Levels(kPushToTalkPort, Line::Dtr).right(1); }
  bool VoicePlaying() const { return playback.PlayingCount() > 0; }

  QTemporaryDir folder;
  peertesting::PtyPair cwLine;
  peertesting::PtyPair pushToTalkLine;
  std::optional<platform::ScriptedDialogs> dialogs{std::in_place};
  platform::ScriptedWavePlayback playback;
  std::optional<RecordedSerialLines> lines{std::in_place};
  std::optional<RecordedPrinterPort> printer{std::in_place};
  keying::FakeTapplink keyerLibrary{{
      {"tp_open", Export(&KeyerDevice::Open)},
      {"tp_close", Export(&KeyerDevice::Close)},
      {"tp_char", Export(&KeyerDevice::Char)},
      {"tp_getstatus", Export(&KeyerDevice::Status)},
      {"tp_clearbuf", Export(&KeyerDevice::Clear)},
      {"tp_wpm", Export(&KeyerDevice::Setting)},
      {"tp_weight", Export(&KeyerDevice::Setting)},
      {"tp_ditdah_ratio", Export(&KeyerDevice::Setting)},
      {"tp_ptt_leadtail", Export(&KeyerDevice::LeadTail)},
      {"tp_pincfg", Export(&KeyerDevice::Setting)},
      {"tp_setmode", Export(&KeyerDevice::Setting)},
  }};
  app::Form1& form = platform::InstanceWithoutLoad<app::Form1>();
  keying::CWFrm& cw = platform::Instance<keying::CWFrm>();
  keying::PhoneFrm& phone = platform::Instance<keying::PhoneFrm>();
};

// The operator sends CW with F1, clicks the mode box to phone and presses F1 for a voice message:
// the CW stops after the character being keyed, before the push-to-talk goes up, and the voice
// message keeps its port and its push-to-talk.
TEST_F(OneMessageAtATime, AVoiceMessageStopsTheCWFirstWhicheverLineKeysIt) {
  for (const CWLine line : {CWLine::Rts, CWLine::Dtr, CWLine::Printer, CWLine::KeyerDevice}) {
    SCOPED_TRACE(NameOf(line));
    NextCase("CW");
    KeyCWOn(line);
    DuringTheMessage([this] {
      ClickModeBox();
      ASSERT_EQ(logging::CurrentMode, "PH");
      Press(Qt::Key_F1);
    });
    Press(Qt::Key_F1);

    if (line == CWLine::KeyerDevice) {
      EXPECT_EQ(KeyerDevice::cleared, 1) << "the device drops the text it holds";
      EXPECT_EQ(KeyedCW(line), "");
    } else {
      EXPECT_EQ(KeyedCW(line), "T");
    }
    EXPECT_EQ(keying::CWSending, 0);
    EXPECT_EQ(keying::CWBuffer, "");
    EXPECT_TRUE(VoicePlaying());
    EXPECT_EQ(PushToTalk(), "1");
    EXPECT_TRUE(phone.CommPhone.DtrRaised()) << "the CW took the voice's port from it";
  }
}

// The mirror: a voice message plays, the operator clicks the mode box to CW and presses F2. The
// voice stops and its push-to-talk drops before the CW keys anything.
TEST_F(OneMessageAtATime, ACWMessageStopsTheVoiceFirstWhicheverLineKeysIt) {
  for (const CWLine line : {CWLine::Rts, CWLine::Dtr, CWLine::Printer, CWLine::KeyerDevice}) {
    SCOPED_TRACE(NameOf(line));
    NextCase("PH");
    KeyCWOn(line);
    KeyerDevice::status = 0;  // the device takes the text at once
    Press(Qt::Key_F1);
    ASSERT_TRUE(VoicePlaying());
    ASSERT_EQ(PushToTalk(), "1");
    ClickModeBox();
    ASSERT_EQ(logging::CurrentMode, "CW");
    const std::size_t levelsBefore = lines->Levels().size();
    Press(Qt::Key_F2);

    EXPECT_FALSE(VoicePlaying());
    EXPECT_FALSE(phone.Timer1.Enabled()) << "nothing is left to watch";
    EXPECT_EQ(KeyedCW(line), "K");
    ASSERT_GT(lines->Levels().size(), levelsBefore);
    const RecordedSerialLines::Level& first = lines->Levels()[levelsBefore];
    EXPECT_EQ(first.port, kPushToTalkPort) << "the push-to-talk drops before any other line moves";
    EXPECT_EQ(first.line, Line::Dtr);
    EXPECT_FALSE(first.raised);
  }
}

// One Esc on the main window stops whatever is being sent, whatever the mode has turned to since it
// began, and nothing else; the next Esc clears the entry line. The keyer device may have been
// opened and given text from its own window while the CW window keys a serial line.
TEST_F(OneMessageAtATime, OneEscStopsWhateverIsSentWhateverTheMode) {
  const auto cwMessage = [this](CWLine line) {
    return [this, line](const std::function<void()>& esc) {
      KeyCWOn(line);
      DuringTheMessage(esc);
      Press(Qt::Key_F1);
    };
  };
  const auto keyerDeviceTest = [this](const std::function<void()>& esc) {
    cw.Option1.SetValue(true);
    keying::frmTappler& device = platform::Instance<keying::frmTappler>();
    ShowActive(device);
    DuringTheMessage(esc);
    QTest::mouseClick(device.Command3.Widget(), Qt::LeftButton);
  };
  const auto voiceMessage = [this](const std::function<void()>& esc) {
    Press(Qt::Key_F1);
    ASSERT_EQ(PushToTalk(), "1");
    esc();
  };
  const auto cwStopped = [this](CWLine line) {
    return [this, line] {
      EXPECT_EQ(KeyedCW(line), "T");
      EXPECT_EQ(keying::CWSending, 0);
    };
  };
  const auto keyerDeviceStopped = [this] {
    EXPECT_EQ(KeyerDevice::cleared, 1);
    EXPECT_EQ(keying::CWBuffer, "");
  };
  const auto voiceStopped = [this] {
    EXPECT_FALSE(VoicePlaying());
    EXPECT_EQ(PushToTalk(), "0") << "at once, not at the watch's next tick";
  };
  const struct {
    const char* what;
    const char* modeBefore;
    bool modeBoxClicked;
    std::function<void(const std::function<void()>& esc)> send;
    std::function<void()> stopped;
  } cases[] = {
      {"CW on RTS", "CW", false, cwMessage(CWLine::Rts), cwStopped(CWLine::Rts)},
      {"CW on RTS, the mode turned to phone", "CW", true, cwMessage(CWLine::Rts), cwStopped(CWLine::Rts)},
      {"CW on the printer line, the mode turned to phone", "CW", true, cwMessage(CWLine::Printer),
       cwStopped(CWLine::Printer)},
      {"the keyer device's Test", "CW", false, keyerDeviceTest, keyerDeviceStopped},
      {"the keyer device's Test in phone mode", "PH", false, keyerDeviceTest, keyerDeviceStopped},
      {"a voice message", "PH", false, voiceMessage, voiceStopped},
      {"a voice message, the mode turned to CW", "PH", true, voiceMessage, voiceStopped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NextCase(c.modeBefore);
    c.send([&] {
      if (c.modeBoxClicked) ClickModeBox();
      Press(Qt::Key_Escape);
    });
    c.stopped();
    EXPECT_EQ(form.txtCall.Text(), "W1AW") << "the Esc that stops does nothing else";
    Press(Qt::Key_Escape);
    EXPECT_EQ(form.txtCall.Text(), "") << "with nothing sent, Esc clears the entry line";
  }
}

// Esc held down on the main window while a message goes out: the press stops it, and the key's own
// repeats, coming after it, do not clear the call being typed. With nothing sent the held Esc clears it.
TEST_F(OneMessageAtATime, TheRepeatsOfAnEscThatStoppedAMessageLeaveTheEntryLine) {
  const auto holdEsc = [this] {
    AtTheCallBox();
    QWidget* box = form.txtCall.Widget();
    QTest::simulateEvent(box, true, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), false);
    for (int repeat = 0; repeat < 22; ++repeat) {
      // As Qt hands on a repeat the display sends: a release and a press, both marked as repeats.
      QTest::simulateEvent(box, false, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), true);
      QTest::simulateEvent(box, true, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), true);
      platform::DoEvents();
    }
    QTest::simulateEvent(box, false, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), false);
  };
  StopEachMessageLeavingTheCall(holdEsc, [&] {
    holdEsc();
    EXPECT_EQ(form.txtCall.Text(), "") << "with nothing sent, a held Esc clears the entry line";
  });
}

// On an X display the Esc typed at the main window is seen twice, as the display sends it and as Qt
// hands it to the window: it stops once, and the window knows it stopped something.
class EscOnTheXDisplay : public OneMessageAtATime {};

TEST_F(EscOnTheXDisplay, AnEscTypedAtTheDisplayStopsOnceAndLeavesTheEntryLine) {
  if (!OnAnXDisplay()) GTEST_SKIP() << "needs an X display";
  const auto escAtTheDisplay = [this] {
    AtTheCallBox();
    EscapesCounted reachingTheBox(form.txtCall.Widget());
    AtTheDisplay({"key", "Escape"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return reachingTheBox.count > 0; }, peertesting::kBoundMs));
  };
  StopEachMessageLeavingTheCall(escAtTheDisplay, [] {});
}

// Where each key typed is sent at once, an Esc typed between two characters stops and is sent
// neither on the line nor to the keyer device, nor shown as sent.
TEST_F(OneMessageAtATime, AnEscTypedWhereEachKeyIsSentIsNeverSent) {
  const auto practiceBox = [this]() -> platform::TextBox& {
    keying::frmCodePractice& practice = platform::Instance<keying::frmCodePractice>();
    ShowActive(practice);
    return practice.Text5;
  };
  const auto keyerDeviceBox = []() -> platform::TextBox& {
    keying::frmTappler& device = platform::Instance<keying::frmTappler>();
    ShowActive(device);
    return device.Text1;
  };
  const struct {
    const char* what;
    CWLine line;
    std::function<platform::TextBox&()> box;
  } cases[] = {
      {"the practice window's keyboard box, CW on RTS", CWLine::Rts, practiceBox},
      {"the practice window's keyboard box, CW through the keyer device", CWLine::KeyerDevice, practiceBox},
      {"the keyer device window's text box", CWLine::KeyerDevice, keyerDeviceBox},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NextCase("CW");
    KeyCWOn(c.line);
    KeyerDevice::status = 0;  // the device takes each character at once
    platform::TextBox& box = c.box();
    box.SetFocus();
    for (const Qt::Key key : {Qt::Key_E, Qt::Key_Escape, Qt::Key_T}) {
      QTest::keyClick(box.Widget(), key);
      platform::DoEvents();
    }
    EXPECT_EQ(KeyedCW(c.line).remove(QLatin1Char(' ')), "ET");
    EXPECT_FALSE(KeyerDevice::characters.contains(QChar(27)));
    if (platform::IsLoaded<keying::frmCodePractice>()) {
      EXPECT_EQ(platform::Instance<keying::frmCodePractice>().Text2.Text(), "ET") << "the text sent";
    }
    EXPECT_FALSE(keying::TransmissionInProgress());
    platform::UnloadIfLoaded<keying::frmCodePractice>();
    platform::UnloadIfLoaded<keying::frmTappler>();
  }
}

// A box that comes up while a line is keyed, as the rig window's when the rig's port is lost: the
// Esc that closes it stops what is being sent too, whichever it is.
TEST_F(OneMessageAtATime, TheEscThatClosesABoxShownWhileALineIsKeyedStopsTheTransmission) {
  dialogs.reset();  // real boxes, closed by the operator's Esc
  for (const bool voice : {true, false}) {
    SCOPED_TRACE(voice ? "a voice message" : "CW on RTS");
    NextCase(voice ? "PH" : "CW");
    PolledSimulatedRig rig(kRigPort);
    rig::RigControlfrm& window = rig.Start("Kenwood");
    rig.Line().Unplug();
    ASSERT_TRUE(QTest::qWaitFor(
        [&window] {
          window.comComm1.InBufferCount();
          return !window.comComm1.PortOpen();
        },
        peertesting::kBoundMs));
    OperatorScript operatorAtThePC;
    operatorAtThePC.When(
        "the rig's box",
        [] {
          const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
          return box != nullptr && box->windowTitle() == "Invalid Comm Settings." && box->isVisible();
        },
        [] {
          QWidget* box = QApplication::activeModalWidget();
          QWidget* focus = QApplication::focusWidget();
          QTest::keyClick(focus != nullptr && box->isAncestorOf(focus) ? focus : box, Qt::Key_Escape);
        });
    const auto pollFindsTheRigGone = [&window] { window.tmrGetData.Tick(); };

    if (voice) {
      Press(Qt::Key_F1);
      ASSERT_EQ(PushToTalk(), "1");
      pollFindsTheRigGone();
      ASSERT_TRUE(QTest::qWaitFor([&] { return operatorAtThePC.Done() && !QApplication::activeModalWidget(); },
                                  peertesting::kBoundMs));
      EXPECT_FALSE(VoicePlaying());
      EXPECT_EQ(PushToTalk(), "0");
    } else {
      KeyCWOn(CWLine::Rts);
      DuringTheMessage(pollFindsTheRigGone);
      Press(Qt::Key_F1);
      EXPECT_TRUE(operatorAtThePC.Done());
      const QString keyed = KeyedCW(CWLine::Rts);
      EXPECT_TRUE(cw.Text1.Text().startsWith(keyed)) << keyed.toStdString();
      EXPECT_LT(keyed.size(), QStringLiteral("TEST TEST").size()) << "keyed on after the box: " << keyed.toStdString();
      EXPECT_EQ(keying::CWSending, 0);
    }
    EXPECT_EQ(form.txtCall.Text(), "W1AW");
    platform::UnloadIfLoaded<rig::RigControlfrm>();
  }
}

// The operator presses Esc where the keyboard is in a window: in the control that has it, or in the
// window itself.
void PressEscIn(QWidget* window) {
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus != nullptr && window->isAncestorOf(focus) ? focus : window, Qt::Key_Escape);
}

// A window brought up as it is shown, the Esc pressed in it, the window taken down again: hidden,
// so that the CW and voice windows keep what the test set in them.
void EscInWindowNotModal(platform::Form& window) {
  const bool wasVisible = window.Visible();
  ShowActive(window);
  PressEscIn(window.Widget());
  if (!wasVisible) window.Hide();
}

// The same in a window shown modally, as the set-ups and dialogs are: the Esc, then the close, from
// the window's own loop. A window on the screen already (the practice window sending its text) is
// the one pressed in.
void EscInWindowShownModally(platform::Form& window) {
  if (window.Visible()) return EscInWindowNotModal(window);
  OperatorScript operatorAtThePC;
  operatorAtThePC.When(
      "the window up", [&window] { return QApplication::activeModalWidget() == window.Widget(); },
      [&window] {
        PressEscIn(window.Widget());
        window.Hide();
      });
  window.Show(platform::Modal);
}

// A box of the platform's, up during the message: the Esc closes it.
void EscInBox(std::optional<platform::ScriptedDialogs>& dialogs, const std::function<void()>& showBox) {
  dialogs.reset();  // a real box, closed by the operator's Esc
  OperatorScript operatorAtThePC;
  operatorAtThePC.When(
      "the box up", [] { return QApplication::activeModalWidget() != nullptr; },
      [] { PressEscIn(QApplication::activeModalWidget()); });
  showBox();
  dialogs.emplace();
}

// A chooser up during the message, as the desktop's theme may draw it: the Esc is typed at the
// display once a window of the chooser's title is on the screen and has the keyboard.
void EscInChooserAtTheDisplay(std::optional<platform::ScriptedDialogs>& dialogs,
                              void (platform::CommonDialog::*show)()) {
  dialogs.reset();
  platform::CommonDialog chooser;
  chooser.DialogTitle = QStringLiteral("Chosen during the message");
  QProcess focusOnTheChooser;
  // Bounded: past it the Esc goes wherever the keyboard is, and the chooser closes or the test fails.
  focusOnTheChooser.start(QStringLiteral("timeout"),
                          {QString::number(peertesting::kBound.count()), "xdotool", "search", "--sync", "--onlyvisible",
                           "--name", "^Chosen during the message$", "windowfocus", "--sync"});
  QObject::connect(&focusOnTheChooser, &QProcess::finished, [] { AtTheDisplay({"key", "Escape"}); });
  (chooser.*show)();
  EXPECT_TRUE(QTest::qWaitFor([&] { return focusOnTheChooser.state() == QProcess::NotRunning; },
                              peertesting::kBoundMs));
  dialogs.emplace();
}

// The operator selects a word of the network window's message log, drags it with the mouse, and
// presses Esc while the drag lasts.
void EscDuringADrag() {
  network::frmNetwork& window = platform::Instance<network::frmNetwork>();
  const bool wasVisible = window.Visible();
  ShowActive(window);
  window.txtOutput.SetText(QStringLiteral("CQ TEST"));
  window.txtOutput.SetSelStart(3);
  window.txtOutput.SetSelLength(4);
  auto* log = qobject_cast<QPlainTextEdit*>(window.txtOutput.Widget());
  ASSERT_NE(log, nullptr);
  QTextCursor inTheWord = log->textCursor();
  inTheWord.setPosition(5);
  const QPoint grab = log->viewport()->mapToGlobal(log->cursorRect(inTheWord).center());

  bool escPressed = false;
  QTimer escWhileDragging;
  QObject::connect(&escWhileDragging, &QTimer::timeout, [&] {
    if (escPressed || window.Widget()->findChild<QDrag*>() == nullptr) return;
    escPressed = true;
    AtTheDisplay({"key", "Escape"});
  });
  escWhileDragging.start(5);
  const auto at = [](QPoint point) { return QStringList{QString::number(point.x()), QString::number(point.y())}; };
  QProcess hands;
  hands.start(QStringLiteral("xdotool"), QStringList{"mousemove", "--sync"} + at(grab) + QStringList{"mousedown", "1"} +
                                             QStringList{"mousemove", "--sync"} + at(grab + QPoint(40, 30)) +
                                             QStringList{"mousemove", "--sync"} + at(grab + QPoint(80, 60)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return escPressed && hands.state() == QProcess::NotRunning; },
                              peertesting::kBoundMs))
      << "the drag never started";
  AtTheDisplay({"mouseup", "1"});
  if (!wasVisible) window.Hide();
}

// What is sent when the operator presses Esc, and how he started it.
enum class Sending { CWOnALine, KeyerDevice, Voice, CodePractice };

class EscInEveryWindow : public OneMessageAtATime {
 protected:
  struct WindowCase {
    std::string what;
    std::function<void()> escThere;
  };

  // Every window of the program, not modal and modal, the main window, the boxes, and the CW set-up
  // opened from the main window's menu over the message.
  std::vector<WindowCase> EveryWindowCase() {
    std::vector<WindowCase> cases;
    cases.push_back({"the main window", [this] { EscInWindowNotModal(form); }});
    for (const WindowOpening& open : EveryWindow()) {
      const std::string name = open().Name().toStdString();
      walked.insert(open().Name());
      if (&open() == &form) continue;
      cases.push_back({name + ", not modal", [open] { EscInWindowNotModal(open()); }});
      cases.push_back({name + ", modal", [open] { EscInWindowShownModally(open()); }});
    }
    cases.push_back({"an OK box", [this] { EscInBox(dialogs, [] { platform::MsgBox("Invalid Comm Settings."); }); }});
    cases.push_back({"a Yes/No/Cancel box", [this] { EscInBox(dialogs, [] { platform::MsgBox("Save?", platform::MsgBoxStyle::YesNoCancel); }); }});
    cases.push_back({"an input box", [this] { EscInBox(dialogs, [] { platform::InputBox("Your call?"); }); }});
    cases.push_back({"a file dialog", [this] { EscInBox(dialogs, [] { platform::CommonDialog().ShowOpen(); }); }});
    cases.push_back({"a colour dialog", [this] { EscInBox(dialogs, [] { platform::CommonDialog().ShowColor(); }); }});
    if (OnAnXDisplay()) {
      cases.push_back({"a file chooser as the desktop would draw it",
                       [this] { EscInChooserAtTheDisplay(dialogs, &platform::CommonDialog::ShowSave); }});
      cases.push_back({"a colour chooser as the desktop would draw it",
                       [this] { EscInChooserAtTheDisplay(dialogs, &platform::CommonDialog::ShowColor); }});
      cases.push_back({"a drag in progress", [] { EscDuringADrag(); }});
      cases.push_back({"the main window, blocked by the CW set-up", [this] { EscOnTheMainWindowBlocked(); }});
    }
    cases.push_back({"the CW set-up from Options > Transmit", [this] {
                       OperatorScript operatorAtThePC;
                       operatorAtThePC.When(
                           "the set-up up", [this] { return QApplication::activeModalWidget() == cw.Widget(); },
                           [this] {
                             PressEscIn(cw.Widget());
                             cw.Hide();
                           });
                       form.mnuCWSetup.Action()->trigger();
                     }});
    return cases;
  }

  // The CW set-up up over the main window from its menu, and the keyboard put on the main window,
  // as a click or a focus-follows-mouse desktop puts it: the Esc is typed there.
  void EscOnTheMainWindowBlocked() {
    const EscapesHandled escapes;
    OperatorScript operatorAtThePC;
    operatorAtThePC.When(
        "the set-up up", [this] { return QApplication::activeModalWidget() == cw.Widget(); },
        [this] {
          AtTheDisplay({"windowfocus", "--sync", QString::number(form.Widget()->winId())});
          AtTheDisplay({"key", "Escape"});
        });
    // Nothing else tells that a key Qt drops has arrived; the sending loop waits under the set-up.
    // The keyboard goes back to the set-up before it closes, so the main window gets it from there.
    operatorAtThePC.When(
        "the Esc handled", [] { return EscapesHandled::count > 0; },
        [this] {
          AtTheDisplay({"windowfocus", "--sync", QString::number(cw.Widget()->winId())});
          cw.Hide();
        });
    form.mnuCWSetup.Action()->trigger();
  }

  // Starts the message; escThere runs while it goes out, between its first character and the next.
  void Send(Sending sending, const std::function<void()>& escThere) {
    switch (sending) {
      case Sending::CWOnALine:
      case Sending::KeyerDevice:
        KeyCWOn(sending == Sending::CWOnALine ? CWLine::Rts : CWLine::KeyerDevice);
        DuringTheMessage(escThere);
        Press(Qt::Key_F1);
        break;
      case Sending::Voice:
        Press(Qt::Key_F1);
        ASSERT_EQ(PushToTalk(), "1");
        escThere();
        break;
      case Sending::CodePractice: {
        KeyCWOn(CWLine::Rts);
        keying::frmCodePractice& practice = platform::Instance<keying::frmCodePractice>();
        ShowActive(practice);
        practice.Text1.SetText("TEST TEST");
        DuringTheMessage(escThere);
        QTest::mouseClick(practice.Command3.Widget(), Qt::LeftButton);
        practice.Hide();
        break;
      }
    }
  }

  // Nothing keyed after the character in progress, nothing left to key, the push-to-talk down.
  void ExpectStopped(Sending sending) {
    switch (sending) {
      case Sending::CWOnALine:
      case Sending::CodePractice:
        EXPECT_EQ(KeyedCW(CWLine::Rts), "T");
        break;
      case Sending::KeyerDevice:
        EXPECT_GE(KeyerDevice::cleared, 1) << "the device drops the text it holds";
        EXPECT_EQ(KeyedCW(CWLine::KeyerDevice), "");
        break;
      case Sending::Voice:
        EXPECT_FALSE(VoicePlaying());
        EXPECT_EQ(PushToTalk(), "0");
        break;
    }
    EXPECT_EQ(keying::CWSending, 0);
    EXPECT_EQ(keying::CWBuffer, "");
    EXPECT_FALSE(keying::TransmissionInProgress());
  }

  void EscInEveryWindowStops(Sending sending) {
    for (const WindowCase& window : EveryWindowCase()) {
      SCOPED_TRACE(window.what);
      NextCase(sending == Sending::Voice ? "PH" : "CW");
      Send(sending, window.escThere);
      ExpectStopped(sending);
      if (HasFailure()) break;  // one window's story is enough to read
    }
    EXPECT_EQ(walked, WindowClassesInSources()) << "every window is tried";
  }

  FakeHome home;  // the logo window's load makes the maker's folders
  std::set<QString> walked;
};

// An Esc in any window, modal or not, a box, a set-up, the practice window, stops whatever is being
// sent as the main window's does: a window added later falls under it unchanged.
TEST_F(EscInEveryWindow, StopsCWOnALine) { EscInEveryWindowStops(Sending::CWOnALine); }
TEST_F(EscInEveryWindow, StopsTheKeyerDevice) { EscInEveryWindowStops(Sending::KeyerDevice); }
TEST_F(EscInEveryWindow, StopsAVoiceMessageAndDropsItsPushToTalk) { EscInEveryWindowStops(Sending::Voice); }
TEST_F(EscInEveryWindow, StopsTheCodePracticeText) { EscInEveryWindowStops(Sending::CodePractice); }

}  // namespace
