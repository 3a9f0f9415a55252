// The tool windows that work beside the main window, closed by their close box as the operator
// closes them: each does what its Done does and goes on working (keying, playing, polling, taking
// spots, listening), until the main window's close unloads them all.
#include "app/form1.h"
#include "app/globals.h"
#include "keying/blindfrm.h"
#include "keying/cwfrm.h"
#include "keying/frmcwstrings.h"
#include "keying/frmtappler.h"
#include "keying/globals.h"
#include "keying/phonefrm.h"
#include "keying/tapplinkloader.h"
#include "logging/globals.h"
#include "network/frmnetwork.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/instances.h"
#include "platform/mciwave.h"
#include "platform/paths.h"
#include "platform/printerport.h"
#include "platform/serialcontrol.h"
#include "rig/rigcontrolfrm.h"
#include "spotting/packetspotfrm.h"
#include "spotting/spotlist.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "everywindow.h"
#include "fakehome.h"
#include "formtesting.h"
#include "keyedtext.h"
#include "modalwindowtesting.h"
#include "polledrig.h"
#include "programfolderfixture.h"
#include "ptypair.h"
#include "recordedkeyer.h"
#include "testbound.h"
#include "wavefile.h"

namespace {

using peertesting::kBoundMs;
using platform::Instance;
using platform::RecordedSerialLines;

constexpr int kTncPort = 1;
constexpr int kRigPort = 2;
constexpr int kKeyingPort = 7;

// A key typed into the main window's call box.
void MainWindowKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  app::Form1& form = platform::InstanceWithoutLoad<app::Form1>();
  if (!form.txtCall.HasFocus()) {
    ShowActive(form);
    form.txtCall.SetFocus();
  }
  QTest::keyClick(form.txtCall.Widget(), key, modifiers);
  platform::DoEvents();
}

void Click(const platform::Control& control) { QTest::mouseClick(control.Widget(), Qt::LeftButton); }

// What the keying port's RTS line spelled.
QString KeyedOnRts(const RecordedSerialLines& lines) {
  QString levels;
  for (const RecordedSerialLines::Level& level : lines.Levels()) {
    if (level.port == kKeyingPort && level.line == RecordedSerialLines::Line::Rts) {
      levels += level.raised ? QLatin1Char('1') : QLatin1Char('0');
    }
  }
  return KeyedText(levels);
}

// A cluster's DX line as a TNC passes it on: the kHz in columns 16-24, the call from column 27.
std::string DxLine(const char* kilohertz, const char* call) {
  return QStringLiteral("DX de Q2ABC:   %1  %2FN42\r\n")
      .arg(QString::fromLatin1(kilohertz), 9)
      .arg(QString::fromLatin1(call), -13)
      .toStdString();
}

// A station of one PC ("Shack", its own server) on 144 M in CW, the program in a folder of its
// own, with every line, player and device the tool windows work on standing by.
class ToolWindows : public ProgramFolderTest {
 public:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    platform::ChDir(folder.path());
    app::DataFolder = folder.path();
    app::ServerName = "SHACK";
    logging::CurrentBand = "144 M";
    logging::CurrentMode = "CW";
    platform::Clock::SetFake(QDateTime(QDate(2024, 6, 8), QTime(18, 0)), 0);
    qputenv("CORVANE_HOST_NAME", "Shack");
    qputenv("CORVANE_PORT1", QByteArray::fromStdString(tncLine.HostEnd()));
    qputenv("CORVANE_PORT7", QByteArray::fromStdString(keyingLine.HostEnd()));
    RecordedKeyer::Reset();
    ShowActive(form);
  }
  void TearDown() override {
    platform::UnloadAll();
    ProgramFolderTest::TearDown();
    qunsetenv("CORVANE_HOST_NAME");
    qunsetenv("CORVANE_PORT1");
    qunsetenv("CORVANE_PORT7");
  }

  QString Wave(const QString& name) const { return QDir(folder.path()).filePath(name); }

  FakeHome home;
  platform::ScriptedDialogs dialogs;
  platform::ScriptedWavePlayback playback;
  platform::RecordedPrinterPort printer;
  RecordedSerialLines lines;
  keying::FakeTapplink keyer{RecordedKeyerExports()};
  peertesting::PtyPair keyingLine;
  peertesting::PtyPair tncLine;
  peertesting::PtyEnd tnc{tncLine.PeerEnd()};
  std::optional<PolledSimulatedRig> rig;
  int stationPort = 0;
  app::Form1& form = platform::InstanceWithoutLoad<app::Form1>();
};

// One tool window: how the program opens it, what the operator sets it to do once it is shown,
// and that work tried again after its close box.
struct ToolWindow {
  const char* name;  // its class
  std::function<void()> open;
  // Schedules the operator's work in the window, once shown, and then its close box; the flag is
  // set once both are done.
  std::function<void(ToolWindows&, bool& closed)> workThenClose;
  std::function<bool(ToolWindows&)> works;
  std::function<platform::Form&()> instance;
  std::function<bool()> loaded;
};

void PrintTo(const ToolWindow& window, std::ostream* out) { *out << window.name; }

template <class F>
ToolWindow Row(const char* name, std::function<void()> open, std::function<void(F&, ToolWindows&)> work,
               std::function<bool(ToolWindows&)> works) {
  return {name, std::move(open),
          [work](ToolWindows& test, bool& closed) {
            // The close box is pressed right after the work, in the same turn of the event loop.
            OperateModalWindowOnceShown<F>([work, &test, &closed](F& window) {
              work(window, test);
              closed = true;
            });
          },
          std::move(works), [] () -> platform::Form& { return Instance<F>(); }, [] { return platform::IsLoaded<F>(); }};
}

void OpenByCtrl(Qt::Key key) { MainWindowKey(key, Qt::ControlModifier); }

const std::vector<ToolWindow>& EveryToolWindow() {
  using keying::CWFrm;
  static const std::vector<ToolWindow> rows = {
      Row<CWFrm>(
          "CWFrm", [] { platform::InstanceWithoutLoad<app::Form1>().mnuCWSetup_Click(); },
          [](CWFrm& cw, ToolWindows&) {
            cw.Text1.SetText("E");
            cw.Text10.SetText(QString::number(kKeyingPort));
            cw.Text11.SetText("20");
            Click(cw.Option1);  // RTS
          },
          [](ToolWindows& test) {
            MainWindowKey(Qt::Key_F1);
            return QTest::qWaitFor([&] { return KeyedOnRts(test.lines) == "E"; }, kBoundMs);
          }),
      Row<keying::PhoneFrm>(
          "PhoneFrm", [] { OpenByCtrl(Qt::Key_P); },
          [](keying::PhoneFrm& phone, ToolWindows& test) {
            ASSERT_TRUE(WriteWaveFile(test.Wave("cq.wav"), 400));
            phone.Text1.SetText(test.Wave("cq.wav"));
          },
          [](ToolWindows& test) {
            logging::CurrentMode = "PH";
            MainWindowKey(Qt::Key_F1);
            const QStringList& played = test.playback.Played();
            return played.size() == 1 && QFileInfo(played.front()).fileName() == "cq.wav";
          }),
      Row<keying::BlindFrm>(
          "BlindFrm", [] { platform::InstanceWithoutLoad<app::Form1>().mnuBlind_Click(); },
          [](keying::BlindFrm& navigation, ToolWindows& test) {
            ASSERT_TRUE(WriteWaveFile(test.Wave("NavEn.wav"), 1500));
            Click(navigation.Option3);  // all fields, announced
          },
          // The announcement plays on, and the entry line announces as chosen.
          [](ToolWindows& test) { return test.playback.PlayingCount() == 1 && logging::VoiceNavigation == 2; }),
      Row<rig::RigControlfrm>(
          "RigControlfrm", [] { OpenByCtrl(Qt::Key_R); },
          [](rig::RigControlfrm&, ToolWindows& test) { test.rig.emplace(kRigPort).Start("Kenwood"); },
          [](ToolWindows& test) {
            const qsizetype before = test.rig->Line().Received().size();
            return QTest::qWaitFor([&] { return test.rig->Line().Received().size() > before; }, kBoundMs);
          }),
      Row<spotting::PacketSpotfrm>(
          "PacketSpotfrm", [] { OpenByCtrl(Qt::Key_D); },
          [](spotting::PacketSpotfrm& spots, ToolWindows& test) {
            spotting::CreateSpotListColumns(test.form);
            for (int i = 0; i < spots.List1.ListCount(); ++i) {
              if (spots.List1.List(i) == "TNC") spots.List1.SetListIndex(i);
            }
            Click(spots.Command1);
            ASSERT_TRUE(spots.comComm1.PortOpen());
          },
          [](ToolWindows& test) {
            test.tnc.Write(DxLine("144200.0", "Q1XYZ"));
            return QTest::qWaitFor([&] { return test.form.txtDX.ListItems.Count() == 1; }, kBoundMs);
          }),
      Row<network::frmNetwork>(
          "frmNetwork", [] { OpenByCtrl(Qt::Key_N); },
          [](network::frmNetwork& net, ToolWindows& test) {
            Click(net.Check1);  // the network on: the station port listens
            ASSERT_EQ(net.tcpWinsock[0].State(), platform::SocketListening);
            test.stationPort = net.tcpWinsock[0].LocalPort();
          },
          [](ToolWindows& test) {
            QTcpSocket otherPc;
            otherPc.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(test.stationPort));
            return otherPc.waitForConnected(kBoundMs);
          }),
      Row<keying::frmCWStrings>(
          "frmCWStrings",
          [] {
            CWFrm& cw = Instance<CWFrm>();
            cw.Option3.SetValue(true);  // the printer port
            cw.Text2.SetText("B");
            cw.Text11.SetText("20");
            OpenByCtrl(Qt::Key_W);
          },
          [](keying::frmCWStrings&, ToolWindows&) {},
          [](ToolWindows& test) {
            if (!platform::IsLoaded<keying::frmCWStrings>()) return false;
            QTest::keyClick(Instance<keying::frmCWStrings>().Widget(), Qt::Key_F2);
            return QTest::qWaitFor([&] { return KeyedText(test.printer) == "B"; }, kBoundMs);
          }),
      Row<keying::frmTappler>(
          "frmTappler",
          [] {
            OpenByCtrl(Qt::Key_C);
            CWFrm& cw = Instance<CWFrm>();
            cw.Text1.SetText("E");
            Click(cw.Option5);  // the keyer device
            Click(cw.cmdConfTappler);
          },
          [](keying::frmTappler& device, ToolWindows&) {
            Click(device.cmdOpenTappler);
            ASSERT_TRUE(RecordedKeyer::open);
          },
          [](ToolWindows&) {
            if (RecordedKeyer::calls.contains("tp_close")) return false;
            MainWindowKey(Qt::Key_F1);
            return QTest::qWaitFor([] { return RecordedKeyer::characters == "E"; }, kBoundMs);
          }),
  };
  return rows;
}

class ToolWindowCloseBox : public ToolWindows, public ::testing::WithParamInterface<ToolWindow> {};

TEST_P(ToolWindowCloseBox, LeavesTheWindowAtWork) {
  const ToolWindow& window = GetParam();
  bool closed = false;
  window.workThenClose(*this, closed);
  window.open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, kBoundMs));
  platform::DoEvents();
  EXPECT_TRUE(window.loaded());
  EXPECT_TRUE(window.works(*this));
}

INSTANTIATE_TEST_SUITE_P(EveryToolWindow, ToolWindowCloseBox, ::testing::ValuesIn(EveryToolWindow()),
                         [](const ::testing::TestParamInfo<ToolWindow>& info) { return std::string(info.param.name); });

// The program's end still unloads them: the main window's close box unloads every tool window,
// also one whose own close box kept it.
TEST_F(ToolWindows, TheMainWindowsCloseBoxUnloadsThemAllAfterTheirOwn) {
  for (const ToolWindow& window : EveryToolWindow()) {
    platform::Form& tool = window.instance();
    tool.Show();
    tool.Widget()->close();
    EXPECT_TRUE(window.loaded()) << window.name;
  }
  form.Widget()->close();
  platform::DoEvents();
  EXPECT_FALSE(platform::IsLoaded<app::Form1>());
  for (const ToolWindow& window : EveryToolWindow()) EXPECT_FALSE(window.loaded()) << window.name;
}

// Every other window is a dialog or a start-up window: its close box unloads it, as before.
const std::set<QString> kUnloadedByTheirCloseBox = {
    "frmSplash", "frmVarnekLogo",   "frmEditCon", "frmImport",        "Form2",       "GraphQSO",   "Form5",
    "Form6",     "frmCodePractice", "frmRigTune", "frmFrequencyTest", "SpectrumMap", "frmBandPlan"};
// Closed elsewhere: the main window's close is the program's end (above), and the station set-up's
// close box is its Cancel, which ends the program (tests/app/stationid_test.cpp).
const std::set<QString> kClosedElsewhere = {"Form1", "frmStationID"};

// A window added later falls under one rule or the other only once it is named here.
TEST_F(ToolWindows, EveryWindowsCloseBoxKeepsItOnlyWhenItWorksBesideTheMainWindow) {
  std::set<QString> toolWindows;
  for (const ToolWindow& window : EveryToolWindow()) toolWindows.insert(window.name);
  std::set<QString> walked;
  for (const WindowOpening& open : EveryWindow()) {
    platform::Form& window = open();
    const QString name = window.Name();
    walked.insert(name);
    SCOPED_TRACE(name.toStdString());
    const bool tool = toolWindows.contains(name);
    ASSERT_TRUE(tool || kUnloadedByTheirCloseBox.contains(name) || kClosedElsewhere.contains(name))
        << "a window nobody said whether it works beside the main window";
    if (kClosedElsewhere.contains(name)) continue;
    window.Show();
    window.Widget()->close();
    EXPECT_EQ(window.IsLoaded(), tool);
    platform::DoEvents();
  }
  EXPECT_EQ(walked, WindowClassesInSources()) << "every window is walked";
}

}  // namespace
