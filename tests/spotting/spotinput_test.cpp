// Spots arriving at the spotting window as a TNC on a serial line and a telnet cluster on the
// loopback send them: lines split, repeated, noisy or endless; what the operator sends back; the
// ports that fail; and the spots reaching the spot list, the band map and the spectrum map.
#include "app/form1.h"
#include "app/globals.h"
#include "logging/globals.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/instances.h"
#include "platform/paths.h"
#include "platform/quotedtext.h"
#include "platform/serialcontrol.h"
#include "platform/winsock.h"
#include "spotting/bandmapscale.h"
#include "spotting/packetspotfrm.h"
#include "spotting/socketerrors.h"
#include "spotting/spotlist.h"
#include "spotting/spotmapwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <sys/socket.h>

#include "clusternode.h"
#include "formtesting.h"
#include "operatorscript.h"
#include "ptypair.h"
#include "reservedport.h"
#include "spotlistrows.h"
#include "testbound.h"

namespace {

using peertesting::kBoundMs;

using platform::Instance;
using spotting::PacketSpotfrm;

const QString kTncOpen = "** Attempting to Open Port **\r\n\r\n** TNC Serial Port Open **\r\n\r\n";

// A cluster's DX line: the spotter, the kHz in columns 16-24, the call from column 27, CR LF.
std::string DxLine(const char* kilohertz, const char* call, const char* comment = "FN42 up 5") {
  return QStringLiteral("DX de Q2ABC:   %1  %2%3")
      .arg(QString::fromLatin1(kilohertz), 9)
      .arg(QString::fromLatin1(call), -13)
      .arg(QString::fromLatin1(comment))
      .toLatin1()
      .toStdString() +
         "\r\n";
}

// The main window of a program in a folder of its own, on 144 M at 18:00 on the fake clock, and
// a TNC on the far end of the spotting window's port 1.
class SpotInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    savedDir = platform::CurDir();
    platform::ChDir(folder.path());
    app::ProgramDir = folder.path();
    app::ProgramDrive = "/";
    logging::CurrentBand = "144 M";
    platform::Clock::SetFake(QDateTime(QDate(2024, 6, 8), QTime(18, 0)), 0);
    spotting::CreateSpotListColumns(form);
    qputenv("CORVANE_PORT1", QByteArray::fromStdString(tncLine.HostEnd()));
  }
  void TearDown() override {
    platform::UnloadAll();
    platform::ChDir(savedDir);
    qunsetenv("CORVANE_PORT1");
  }

  // The spotting window shown, the source chosen from its list.
  static PacketSpotfrm& WindowWithSource(const QString& source) {
    PacketSpotfrm& w = Instance<PacketSpotfrm>();
    ShowActive(w);
    for (int i = 0; i < w.List1.ListCount(); ++i) {
      if (w.List1.List(i) == source) w.List1.SetListIndex(i);
    }
    return w;
  }
  static void Click(const platform::Control& control) { QTest::mouseClick(control.Widget(), Qt::LeftButton); }
  // Types UTF-8 text into the send box, a letter beyond ASCII as a key that gives it, and Enter.
  static void Type(PacketSpotfrm& w, const char* text) {
    for (const QChar letter : QString::fromUtf8(text)) {
      if (letter.unicode() < 0x80) {
        QTest::keyClick(w.txtSent.Widget(), letter.toLatin1());
      } else {
        QTest::sendKeyEvent(QTest::Click, w.txtSent.Widget(), Qt::Key_unknown, QString(letter), Qt::NoModifier);
      }
    }
    QTest::keyClick(w.txtSent.Widget(), Qt::Key_Return);
  }

  PacketSpotfrm& OpenTnc() {
    PacketSpotfrm& w = WindowWithSource("TNC");
    Click(w.Command1);
    EXPECT_TRUE(w.comComm1.PortOpen());
    EXPECT_TRUE(w.Timer1.Enabled());
    return w;
  }
  // Writes on the TNC's end and waits until the window's ticks have taken it in.
  void FromTnc(PacketSpotfrm& w, const std::string& bytes, std::function<bool()> taken) {
    tnc.Write(bytes);
    ASSERT_TRUE(QTest::qWaitFor(taken, kBoundMs)) << bytes;
    (void)w;
  }
  std::string ReadFromTnc(std::size_t atLeast) {
    std::string received;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (received += tnc.Read()).size() >= atLeast; }, kBoundMs));
    return received;
  }

  QStringList SpotRows() const { return SpotListRows(form); }
  int SpotCount() const { return form.txtDX.ListItems.Count(); }

  // What the box received after the opening's report.
  static QString Received(const PacketSpotfrm& w, const QString& opening) {
    EXPECT_TRUE(w.ReceivedText.Text().startsWith(opening));
    return w.ReceivedText.Text().mid(opening.size());
  }

  QTemporaryDir folder;
  QString savedDir;
  app::Form1& form = platform::InstanceWithoutLoad<app::Form1>();
  peertesting::PtyPair tncLine;
  peertesting::PtyEnd tnc{tncLine.PeerEnd()};
  platform::ScriptedDialogs dialogs;
};

TEST_F(SpotInputTest, TheTncsWholeLinesAreShownOnceAndItsDxLinesReachTheSpotList) {
  PacketSpotfrm& w = OpenTnc();
  const std::string first = DxLine("144200.0", "Q1XYZ");
  FromTnc(w, first, [&] { return SpotCount() == 1; });

  // A line split across ticks is taken once it is whole, never cut.
  const std::string split = DxLine("144210.5", "Q2SPLIT");
  const qsizetype held = w.SpotBuffer.Size();
  FromTnc(w, split.substr(0, 20), [&] { return w.SpotBuffer.Size() > held; });
  EXPECT_EQ(SpotCount(), 1);
  FromTnc(w, split.substr(20), [&] { return SpotCount() == 2; });

  QString lower = QString::fromStdString(first).toLower();
  const std::string repeat = lower.toStdString();                 // seen in the last 800 characters
  const std::string chatter = "Q5ABC de Q6DEF: hello\r\n";        // shown, no spot
  const std::string lowerDx = DxLine("144300.0", "Q3LOW").replace(0, 2, "dx");
  const std::string shortest = "DX de Q2ABC:\r\n";                // no frequency: no spot
  const std::string noCall = "DX de Q2ABC:    144400.0\r\n";       // a spot without a call
  std::string highBytes = DxLine("144500.0", "Q4HI", "caf\xe9 \xff ok");
  highBytes.insert(highBytes.find(" ok"), std::string(1, '\0'));
  tnc.Write(repeat + chatter + lowerDx + shortest + noCall);
  tnc.Write(highBytes);
  const std::string unfinished = "DX de Q2ABC:    144600.0  Q6NOLF";
  FromTnc(w, unfinished, [&] { return w.SpotBuffer.Size() == static_cast<qsizetype>(unfinished.size()) + 1; });

  EXPECT_EQ(SpotRows(), QStringList({"Q4HI 144.5", " 144.4", "Q3LOW 144.3", "Q2SPLIT 144.2105", "Q1XYZ 144.2"}));
  const QString highShown = QString::fromLatin1(highBytes.data(), static_cast<qsizetype>(highBytes.size()));
  EXPECT_EQ(Received(w, kTncOpen), QString::fromStdString(first + split + chatter + lowerDx + shortest + noCall) +
                                       highShown);
  EXPECT_EQ(w.ReceivedText.SelStart(), w.ReceivedText.Text().size() - 1) << "scrolled to the end";
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.txtUnProcessed.Text().endsWith("ok\r\n"); }, kBoundMs));

  // "List DX Only": chatter is no longer shown, DX lines are.
  Click(w.chkDX);
  const QString before = w.ReceivedText.Text();
  const std::string dx = DxLine("144700.0", "Q7DX");
  FromTnc(w, "\r\nmore chatter\r\n" + dx, [&] { return SpotCount() == 7; });
  EXPECT_EQ(w.ReceivedText.Text(), before + QString::fromStdString(unfinished + "\r\n" + dx));
  EXPECT_EQ(SpotRows().mid(0, 3), QStringList({"Q7DX 144.7", "Q6NOLF 144.6", "Q4HI 144.5"}))
      << "the unfinished line is taken once its line feed comes";
}

TEST_F(SpotInputTest, NoiseWithoutLineFeedsIsHeldBoundedAndTheNextLineStillArrives) {
  PacketSpotfrm& w = OpenTnc();
  std::string noise;
  for (int i = 0; i < 1700; ++i) noise += "noise\r";  // 10 KiB with CR line ends only
  FromTnc(w, noise, [&] { return w.SpotBuffer.Size() == static_cast<qsizetype>(noise.size()) + 1; });
  FromTnc(w, noise, [&] { return w.SpotBuffer.Size() == spotting::SpotLineBuffer::KeptUnfinished; });
  FromTnc(w, "\n" + DxLine("144200.0", "Q1XYZ"), [&] { return SpotCount() == 1; });
  EXPECT_EQ(SpotRows(), QStringList({"Q1XYZ 144.2"}));
  EXPECT_FALSE(w.ReceivedText.Text().contains("noise")) << "a cut line is never shown";
  EXPECT_TRUE(w.Timer1.Enabled());
}

TEST_F(SpotInputTest, TheTncReceivesTheTypedLineWithCrAndTheCommandCharacterAndNothingAtItsOpening) {
  PacketSpotfrm& w = OpenTnc();
  Type(w, "connect Q9NODE");
  EXPECT_EQ(w.txtSent.Text(), "");
  QTest::keyClick(w.txtSent.Widget(), Qt::Key_Escape);
  QTest::keyClick(w.txtSent.Widget(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(ReadFromTnc(17), std::string("connect Q9NODE\r\x03\x03"));
  EXPECT_EQ(w.txtSent.Text(), "");

  // Enter with the source closed opens it first, then sends.
  Click(w.Command2);
  ASSERT_FALSE(w.comComm1.PortOpen());
  Type(w, "k");
  EXPECT_TRUE(w.comComm1.PortOpen());
  EXPECT_EQ(ReadFromTnc(2), "k\r");
}

TEST_F(SpotInputTest, TheTncsHandshakingAndPowerLineAreSetAtTheOpening) {
  const struct {
    platform::OptionButton PacketSpotfrm::*handshake;
    platform::OptionButton PacketSpotfrm::*power;
    bool rtsCts, xonXoff, rts, dtr;
  } cases[] = {
      {&PacketSpotfrm::Option1, &PacketSpotfrm::optPowerNone, false, false, false, false},
      {&PacketSpotfrm::Option2, &PacketSpotfrm::optPowerDTR, false, true, false, true},
      {&PacketSpotfrm::Option3, &PacketSpotfrm::optPowerNone, true, false, true, false},
      {&PacketSpotfrm::Option4, &PacketSpotfrm::optPowerNone, true, true, true, false},
      {&PacketSpotfrm::Option1, &PacketSpotfrm::optPowerRTS, false, false, true, false},
  };
  PacketSpotfrm& w = WindowWithSource("TNC");
  for (const auto& c : cases) {
    Click(w.*c.handshake);
    Click(w.*c.power);
    Click(w.Command1);
    SCOPED_TRACE(w.SpotHandshake);
    ASSERT_TRUE(w.comComm1.PortOpen());
    EXPECT_EQ(w.comComm1.FlowControlForTesting().rtsCts, c.rtsCts);
    EXPECT_EQ(w.comComm1.FlowControlForTesting().xonXoff, c.xonXoff);
    EXPECT_EQ(w.comComm1.RtsRaised(), c.rts);
    EXPECT_EQ(w.comComm1.DtrRaised(), c.dtr);
    EXPECT_EQ(w.comComm1.Settings(), "9600,N,8,1");
  }
}

TEST_F(SpotInputTest, ABusyPortIsReportedAndClosesTheSourceShowingTheWindowWhenHidden) {
  platform::SerialControl other;  // another program holds the TNC's port
  other.SetPortOpen(true);
  platform::QuotedTextWriter file(folder.filePath("PackSpot.txt"));
  for (const platform::QuotedValue& value :
       {platform::QuotedValue(QString("9600")), platform::QuotedValue(QString("N")),
        platform::QuotedValue(QString("8")), platform::QuotedValue(QString("1")), platform::QuotedValue(1),
        platform::QuotedValue(QString("N")), platform::QuotedValue(QString("TNC")), platform::QuotedValue(0),
        platform::QuotedValue(3), platform::QuotedValue(0), platform::QuotedValue(false),
        platform::QuotedValue(QString("03")), platform::QuotedValue(QString()), platform::QuotedValue(QString())}) {
    file.WriteRecord({value});
  }
  file.Close();

  // The load opens the saved TNC while the window is hidden: it is shown until the operator is done.
  bool shownModally = false;
  OperatorScript operatorScript;
  operatorScript.When(
      "the spotting window shown by its failure",
      [] { return platform::IsLoaded<PacketSpotfrm>() && Instance<PacketSpotfrm>().Visible(); },
      [&] {
        shownModally = QApplication::activeModalWidget() == Instance<PacketSpotfrm>().Widget();
        Instance<PacketSpotfrm>().Hide();
      });
  PacketSpotfrm& w = Instance<PacketSpotfrm>();
  EXPECT_TRUE(operatorScript.Done());
  EXPECT_TRUE(shownModally);
  const QString failed = "** Attempting to Open Port **\r\n\r\n** Unable to open TNC Serial Port **\r\n\r\n"
                         "\r\n\r\n** Port Closed **";
  EXPECT_EQ(w.ReceivedText.Text(), failed);
  EXPECT_FALSE(w.Label4.Visible());
  EXPECT_FALSE(w.Timer1.Enabled());
  EXPECT_EQ(dialogs.Beeps(), 1);
  ASSERT_EQ(dialogs.MessageBoxes().size(), 1u);
  EXPECT_EQ(dialogs.MessageBoxes()[0].title, "Invalid Comm Settings.");
  EXPECT_EQ(dialogs.MessageBoxes()[0].prompt,
            "The comm port that you selected for DX Spotting is either in use, invalid or the settings that you have "
            "selected are invalid.  Please select another combination or choose None for your DX Spot selection.");

  // Shown, the window only reports.
  ShowActive(w);
  Click(w.Command1);
  EXPECT_EQ(w.ReceivedText.Text(), failed);
  EXPECT_EQ(dialogs.MessageBoxes().size(), 2u);
  EXPECT_EQ(dialogs.Beeps(), 2);
  EXPECT_TRUE(w.Visible());
}

// A TNC whose adapter is pulled out is opened again, quietly, once it is back, while the window
// is hidden and the main window's title says the spots are down; a port option chosen meanwhile
// closes the source on purpose and ends the attempts.
TEST_F(SpotInputTest, ATncPulledOutIsOpenedAgainOnceItIsBackWhileTheMainWindowSaysTheSpotsAreDown) {
  const QString design = form.Caption();
  PacketSpotfrm& w = OpenTnc();
  Click(w.cmdDone);
  w.ReopenTimer.SetInterval(10 * kBoundMs);  // only the test's ticks
  const auto pulledOut = [&](peertesting::PtyPair& line) {
    line.Unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Label4.Visible(); }, kBoundMs));
    EXPECT_TRUE(w.ReceivedText.Text().endsWith("\r\n\r\n** Port Closed **"));
    EXPECT_TRUE(w.ReopenTimer.Enabled());
    EXPECT_TRUE(form.Caption().endsWith("DX Spots Down - Reconnecting"));
  };
  pulledOut(tncLine);
  w.ReopenTimer.Tick();
  EXPECT_FALSE(w.comComm1.PortOpen()) << "nothing to open yet";
  EXPECT_TRUE(dialogs.MessageBoxes().empty());
  EXPECT_EQ(dialogs.Beeps(), 0);
  EXPECT_FALSE(w.Visible());
  EXPECT_TRUE(w.ReopenTimer.Enabled());

  peertesting::PtyPair pluggedIn;
  const peertesting::PtyEnd tncBack{pluggedIn.PeerEnd()};
  qputenv("CORVANE_PORT1", QByteArray::fromStdString(pluggedIn.HostEnd()));
  w.ReopenTimer.Tick();
  EXPECT_TRUE(w.comComm1.PortOpen());
  EXPECT_TRUE(w.Label4.Visible());
  EXPECT_FALSE(w.ReopenTimer.Enabled());
  EXPECT_EQ(form.Caption(), design);
  tncBack.Write(DxLine("144200.0", "Q1BACK"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return SpotCount() == 1; }, kBoundMs));
  EXPECT_FALSE(w.Visible());

  pulledOut(pluggedIn);
  ShowActive(w);
  Click(w.baud.optBaud48);
  EXPECT_FALSE(w.ReopenTimer.Enabled());
  EXPECT_EQ(form.Caption(), design);
}

TEST_F(SpotInputTest, TheReceiveBoxIsCutToItsLast9000AndTheBandMapIsRedrawnOnThe361stTickSinceTheLastSpot) {
  form.lblDX.SetVisible(true);  // the main window's band map is showing
  PacketSpotfrm& w = OpenTnc();
  w.Timer1.SetEnabled(false);  // the test ticks it
  const std::string line = DxLine("144200.0", "Q1XYZ");
  w.ReceivedText.SetText(QString(10001 - static_cast<int>(line.size()), u'x'));
  tnc.Write(line);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.comComm1.InBufferCount() == static_cast<int>(line.size()); }, kBoundMs));
  w.Timer1.Tick();
  EXPECT_EQ(w.ReceivedText.Text().size(), 9000);
  EXPECT_TRUE(w.ReceivedText.Text().endsWith(QString::fromStdString(line)));
  EXPECT_EQ(w.ReceivedText.SelStart(), 8999);
  ASSERT_EQ(form.lblDXSpot[49].ForeColor(), spotting::YoungSpotColor);

  platform::Clock::Advance(15 * 60'000);  // the spot is no longer young
  for (int tick = 2; tick <= 360; ++tick) w.Timer1.Tick();  // the spot came with the first
  EXPECT_EQ(form.lblDXSpot[49].ForeColor(), spotting::YoungSpotColor);
  w.Timer1.Tick();
  EXPECT_EQ(form.lblDXSpot[49].ForeColor(), spotting::RecentSpotColor);
  EXPECT_EQ(w.SpotRefreshCount, 0);
}

TEST_F(SpotInputTest, ADxLineFromTheTncWhileTheSpectrumMapIsShownModallyAppearsOnIt) {
  OpenTnc();
  ShowActive(form);
  QString tooltip;
  OperatorScript operatorScript;
  const auto map = [] { return &Instance<spotting::SpectrumMap>(); };
  operatorScript.When(
      "the spectrum map shown",
      [&] {
        return platform::IsLoaded<spotting::SpectrumMap>() && QApplication::activeModalWidget() == map()->Widget();
      },
      [&] { tnc.Write(DxLine("144200.0", "Q1XYZ")); });
  operatorScript.When(
      "the spot on the map", [&] { return map()->lblDXSpot[49].Visible(); },
      [&] {
        tooltip = map()->lblDXSpot[49].ToolTipText();
        map()->Hide();
      });
  form.mnuViewSpectrumMap.Action()->trigger();
  EXPECT_TRUE(QTest::qWaitFor([&] { return operatorScript.Done(); }, kBoundMs));
  EXPECT_EQ(tooltip, "Q1XYZ  144.200  18:00:00");
}

// A cluster on a loopback port of the test's own, and the window's telnet source pointed at it.
// Closed, the cluster's port refuses until it listens again.
// The ways the operator closes the source: each ends what the window was doing with it.
struct SourceClosing {
  const char* way;
  std::function<void(PacketSpotfrm&)> close;
};
const SourceClosing kClosePort{"Close Port",
                               [](PacketSpotfrm& w) { QTest::mouseClick(w.Command2.Widget(), Qt::LeftButton); }};
const SourceClosing kNoneChosen{"None chosen", [](PacketSpotfrm& w) { w.List1.SetListIndex(0); }};
const SourceClosing kWindowClosed{"the window closed", [](PacketSpotfrm& w) { w.Unload(); }};

class TelnetTest : public SpotInputTest {
 protected:
  PacketSpotfrm& WindowOnCluster() {
    EXPECT_TRUE(clusterPort.ListenOn(cluster));
    PacketSpotfrm& w = WindowWithSource("Telnet");
    w.txtTelnetHost.SetText("127.0.0.1");
    w.txtTelnetPort.SetText(QString::number(clusterPort.Port()));
    return w;
  }
  QString Opening() const { return QString("Attempting connection to: 127.0.0.1:%1\r\n\r\n").arg(clusterPort.Port()); }
  // The window's connection, as the cluster takes it.
  QPointer<QTcpSocket> Accepted() {
    EXPECT_TRUE(QTest::qWaitFor([&] { return cluster.hasPendingConnections(); }, kBoundMs));
    return cluster.nextPendingConnection();
  }
  // The window opened on the cluster and connected, then hidden by Done as during a contest.
  PacketSpotfrm& ConnectedAndHidden(QPointer<QTcpSocket>& peer) {
    PacketSpotfrm& w = WindowOnCluster();
    Click(w.Command1);
    peer = Accepted();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.Winsock1.State() == platform::SocketConnected; }, kBoundMs));
    Click(w.cmdDone);
    EXPECT_FALSE(w.Visible());
    return w;
  }
  // The cluster goes: its connection ends and its port refuses.
  void ClusterGone(PacketSpotfrm& w, QTcpSocket& peer) {
    cluster.close();
    peer.disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Label4.Visible(); }, kBoundMs));
  }
  // Sends from the cluster and waits until the window has it.
  static void FromCluster(QTcpSocket& peer, const QByteArray& bytes, std::function<bool()> taken) {
    peer.write(bytes);
    ASSERT_TRUE(peer.waitForBytesWritten(kBoundMs));
    ASSERT_TRUE(QTest::qWaitFor(taken, kBoundMs)) << bytes.toStdString();
  }

  peertesting::ReservedPort clusterPort;
  QTcpServer cluster;
};

TEST_F(TelnetTest, TheClusterPromptsAndEveryWholeDxLineIsPostedHoweverTheReadsCutThem) {
  PacketSpotfrm& w = WindowOnCluster();
  Click(w.Command1);
  EXPECT_EQ(w.ReceivedText.Text(), Opening());
  ASSERT_EQ(w.Winsock1.State(), platform::SocketConnecting);
  Type(w, "Q1ABC");
  const QString notYet = "**  Connection not yet established.  Please wait a moment and try again.\r\n\r\n";
  EXPECT_EQ(Received(w, Opening()), notYet);
  EXPECT_EQ(w.txtSent.Text(), "");

  QPointer<QTcpSocket> peer = Accepted();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.Winsock1.State() == platform::SocketConnected; }, kBoundMs));
  FromCluster(*peer, "login: ", [&] { return w.ReceivedText.Text().endsWith("login: "); });
  Type(w, "Q1ABC");
  ASSERT_TRUE(QTest::qWaitFor([&] { return peer->bytesAvailable() >= 7; }, kBoundMs));
  EXPECT_EQ(peer->readAll(), "Q1ABC\r\n");

  const QByteArray one = QByteArray::fromStdString(DxLine("144200.0", "Q1XYZ"));
  const QByteArray two = QByteArray::fromStdString(DxLine("144210.0", "Q2AAA") + DxLine("144220.0", "Q3BBB"));
  const QByteArray split = QByteArray::fromStdString(DxLine("144230.5", "Q4SPLIT"));
  FromCluster(*peer, "\r\n" + one, [&] { return SpotCount() == 1; });
  FromCluster(*peer, two, [&] { return SpotCount() == 3; });
  FromCluster(*peer, split.left(20), [&] { return w.ReceivedText.Text().endsWith(QString::fromLatin1(split.left(20))); });
  EXPECT_EQ(SpotCount(), 3) << "a cut frequency is never posted";
  FromCluster(*peer, split.mid(20), [&] { return SpotCount() == 4; });
  EXPECT_EQ(SpotRows(), QStringList({"Q4SPLIT 144.2305", "Q3BBB 144.22", "Q2AAA 144.21", "Q1XYZ 144.2"}));
  EXPECT_EQ(Received(w, Opening()), notYet + "login: \r\n" + QString::fromLatin1(one + two + split))
      << "each read shown as it came";

  // "List DX Only": a read's DX lines are shown, its chatter is not; no repeat filter.
  Click(w.chkDX);
  const QString before = w.ReceivedText.Text();
  FromCluster(*peer, "Q5ABC: hello\r\n" + one, [&] { return SpotCount() == 5; });
  EXPECT_EQ(w.ReceivedText.Text(), before + QString::fromLatin1(one));

  // The cluster ends the connection.
  peer->disconnectFromHost();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Label4.Visible(); }, kBoundMs));
  EXPECT_TRUE(w.ReceivedText.Text().endsWith(QString::fromLatin1(one) + "\r\n\r\n** Port Closed **"));
  EXPECT_FALSE(w.Timer1.Enabled());
  EXPECT_EQ(w.Winsock1.State(), platform::SocketClosed);
}

TEST_F(TelnetTest, ARefusedConnectionIsReportedAndClosesTheSource) {
  const QString design = form.Caption();
  PacketSpotfrm& w = WindowOnCluster();
  const QString opening = Opening();
  cluster.close();  // nobody listens on the port any more
  Click(w.Command1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Label4.Visible(); }, kBoundMs));
  EXPECT_EQ(Received(w, opening), "ERROR: Connection is forcefully rejected.\r\n\r\n** Port Closed **");
  EXPECT_FALSE(w.Timer1.Enabled());
  EXPECT_EQ(dialogs.Beeps(), 1);
  EXPECT_FALSE(w.ReopenTimer.Enabled()) << "a cluster never reached is not tried again";
  EXPECT_EQ(form.Caption(), design);
}

// While the window is hidden, as during a contest, a cluster that went is tried again every 30 s,
// quietly, and the main window's title says the spots are down until it is back; Done pressed
// meanwhile tries at once, as an opening does, and the attempts go on.
TEST_F(TelnetTest, AClusterThatWentIsConnectedAgainWhileTheMainWindowSaysTheSpotsAreDown) {
  const QString design = form.Caption();
  QPointer<QTcpSocket> peer;
  PacketSpotfrm& w = ConnectedAndHidden(peer);
  ASSERT_EQ(w.ReopenTimer.Interval(), 30000);
  w.ReopenTimer.SetInterval(10 * kBoundMs);  // only the test's ticks
  EXPECT_EQ(form.Caption(), design);

  // It resets the connection, as a cluster that crashed does.
  const linger resetAtClose{1, 0};
  ASSERT_EQ(::setsockopt(static_cast<int>(peer->socketDescriptor()), SOL_SOCKET, SO_LINGER, &resetAtClose,
                         sizeof resetAtClose), 0);
  ClusterGone(w, *peer);
  EXPECT_TRUE(w.ReceivedText.Text().endsWith("\r\n\r\n** Port Closed **"));
  EXPECT_TRUE(w.ReopenTimer.Enabled());
  EXPECT_EQ(form.Caption().left(60).trimmed(), "Varnek's Corvane Log 2.5") << "what the exports read of it";
  EXPECT_TRUE(form.Caption().endsWith("DX Spots Down - Reconnecting"));

  w.ReopenTimer.Tick();
  const QString refused = Opening() + "ERROR: Connection is forcefully rejected.";
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.ReceivedText.Text().endsWith(refused); }, kBoundMs));
  EXPECT_TRUE(w.ReceivedText.Text().endsWith("** Port Closed **\r\n" + refused)) << "the box keeps what came before";
  EXPECT_EQ(dialogs.Beeps(), 0);
  EXPECT_TRUE(dialogs.MessageBoxes().empty());
  EXPECT_FALSE(w.Visible());
  EXPECT_TRUE(w.ReopenTimer.Enabled());
  EXPECT_TRUE(form.Caption().endsWith("DX Spots Down - Reconnecting"));

  ShowActive(w);
  Click(w.cmdDone);
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.Beeps() == 1; }, kBoundMs)) << "the operator's opening is reported";
  EXPECT_FALSE(w.Visible());
  EXPECT_TRUE(w.ReopenTimer.Enabled());
  EXPECT_TRUE(form.Caption().endsWith("DX Spots Down - Reconnecting"));

  // Back on its port, the cluster is connected at the next attempt and spots again; with nothing
  // typed on the last connection, nothing is sent, and its first text is the spots back.
  ASSERT_TRUE(clusterPort.ListenOn(cluster));
  w.ReopenTimer.Tick();
  peer = Accepted();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.Label4.Visible(); }, kBoundMs));
  EXPECT_FALSE(w.ReopenTimer.Enabled());
  EXPECT_TRUE(w.Timer1.Enabled());
  EXPECT_TRUE(form.Caption().endsWith("DX Spots Down - Reconnecting"));
  FromCluster(*peer, QByteArray::fromStdString(DxLine("144200.0", "Q1BACK")), [&] { return SpotCount() == 1; });
  EXPECT_EQ(form.Caption(), design);
  EXPECT_EQ(SpotRows(), QStringList({"Q1BACK 144.2"}));
  EXPECT_EQ(peer->bytesAvailable(), 0);
  EXPECT_FALSE(w.Visible());
  EXPECT_EQ(dialogs.Beeps(), 1);
}

// Closing the source on purpose ends the attempts, and the main window's note with them.
TEST_F(TelnetTest, ClosingASourceThatIsTriedAgainEndsTheAttemptsAndTheMainWindowsNote) {
  const QString design = form.Caption();
  for (const SourceClosing& closing : {kClosePort, kNoneChosen, kWindowClosed}) {
    SCOPED_TRACE(closing.way);
    QPointer<QTcpSocket> peer;
    PacketSpotfrm& w = ConnectedAndHidden(peer);
    ClusterGone(w, *peer);
    ASSERT_TRUE(form.Caption().endsWith("DX Spots Down - Reconnecting"));
    ShowActive(w);
    closing.close(w);
    EXPECT_EQ(form.Caption(), design);
    if (platform::IsLoaded<PacketSpotfrm>()) {
      EXPECT_FALSE(w.ReopenTimer.Enabled());
      w.Unload();
    }
  }
}

// A cluster node that sends spots only to a connection that has logged in, and the window's
// telnet source on it.
class ClusterLoginTest : public SpotInputTest {
 protected:
  PacketSpotfrm& OpenedOnNode() {
    PacketSpotfrm& w = WindowWithSource("Telnet");
    w.txtTelnetHost.SetText("127.0.0.1");
    w.txtTelnetPort.SetText(QString::number(node.Port()));
    const int before = node.Connections();
    Click(w.Command1);
    EXPECT_TRUE(node.WaitForConnections(before + 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.Label4.Visible(); }, kBoundMs));
    return w;
  }
  // How the operator sends his texts: typed at the node's prompt when it has one, or pasted there,
  // or typed before the node prompts, which it does only then.
  enum class Entry { Typed, Pasted, BeforeThePrompt };
  // The operator logs in on a connection opened, each text sent with Enter, and hides the window
  // as during a contest.
  PacketSpotfrm& LoggedInAndHidden(const std::vector<const char*>& texts, Entry entry = Entry::Typed) {
    node.holdPrompt = entry == Entry::BeforeThePrompt;
    PacketSpotfrm& w = OpenedOnNode();
    if (!node.holdPrompt && !node.prompt.isEmpty()) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return w.ReceivedText.Text().endsWith(node.prompt); }, kBoundMs));
    }
    for (const char* text : texts) {
      if (entry == Entry::Pasted) {
        QApplication::clipboard()->setText(QString::fromUtf8(text));
        QTest::keyClick(w.txtSent.Widget(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(w.txtSent.Widget(), Qt::Key_Return);
      } else {
        Type(w, text);
      }
    }
    if (node.holdPrompt) {
      EXPECT_TRUE(node.WaitForLogin());
      node.Prompt();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.ReceivedText.Text().contains(", this is Q9NODE\r\n"); }, kBoundMs));
    Click(w.cmdDone);
    w.ReopenTimer.SetInterval(10 * kBoundMs);  // only the test's ticks
    return w;
  }
  // The node goes away and refuses meanwhile.
  void NodeGone(PacketSpotfrm& w) {
    node.StopListening();
    node.Drop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Label4.Visible(); }, kBoundMs));
    EXPECT_TRUE(SpotsDown());
    EXPECT_TRUE(w.ReopenTimer.Enabled());
  }
  // Logged in, then the node goes away and comes back listening on its port.
  PacketSpotfrm& LoggedInAndNodeBack(const std::vector<const char*>& texts, Entry entry = Entry::Typed) {
    PacketSpotfrm& w = LoggedInAndHidden(texts, entry);
    NodeGone(w);
    EXPECT_TRUE(node.Listen());
    return w;
  }
  // The window's next attempt, connected.
  void ConnectedAgain(PacketSpotfrm& w) {
    const int before = node.Connections();
    w.ReopenTimer.Tick();
    ASSERT_TRUE(node.WaitForConnections(before + 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Label4.Visible(); }, kBoundMs));
    EXPECT_FALSE(w.ReopenTimer.Enabled());
  }
  bool SpotsDown() const { return form.Caption().endsWith("DX Spots Down - Reconnecting"); }

  peertesting::SimulatedClusterNode node;
};

// Connected again after a drop, the node is sent the line the operator logged in with, byte for
// byte, when he sent it then (at the node's prompt, or at once), and only that line; the main
// window says the spots are down until the node answers it.
TEST_F(ClusterLoginTest, ANodeConnectedAgainIsSentTheOperatorsLoginAndTheSpotsAreBackOnceItAnswers) {
  const QString design = form.Caption();
  const struct {
    const char* way;
    QByteArray prompt;
    std::vector<const char*> sent;
    QByteArray login;
    Entry entry = Entry::Typed;
  } cases[] = {
      {"typed at the prompt", "login: ", {"Q1ABC"}, "Q1ABC\r\n"},
      {"typed before the node sent anything", "", {"Q1ABC"}, "Q1ABC\r\n"},
      {"a Latin-1 letter and blanks", "Please enter your call: ", {" q1\xc3\xa4x "}, " q1\xe4x \r\n"},
      {"an empty Enter, the call, then a spot", "login: ", {"", "Q1ABC", "DX 144300 Q9XYZ"}, "Q1ABC\r\n"},
      {"pasted after a line break, with the password", "login: ", {"\r\nQ1ABC\r\nsecret"}, "Q1ABC\r\n", Entry::Pasted},
      {"pasted with line feeds alone", "login: ", {"Q1ABC\nsecret\n"}, "Q1ABC\n", Entry::Pasted},
      {"a call in lower case with an SSID, before any prompt", "", {"q1abc-15"}, "q1abc-15\r\n"},
      {"a call with a portable prefix, before any prompt", "", {"Q2/Q1ABC"}, "Q2/Q1ABC\r\n"},
      {"a call with a portable suffix, before any prompt", "", {"Q1ABC/P"}, "Q1ABC/P\r\n"},
      {"a call whose prefix begins with a digit", "Welcome to Q9NODE\r\n", {"2Q0XYZ"}, "2Q0XYZ\r\n"},
      {"a name that is no call, at a prompt for a call sign", "callsign? ", {"guest"}, "guest\r\n"},
      {"a spot at the prompt, then the call", "login: ", {"DX 144300 Q9XYZ", "Q1ABC-2"}, "Q1ABC-2\r\n"},
  };
  int spots = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    const QString call = QString("Q%1BACK").arg(++spots);
    node.prompt = c.prompt;
    node.holdPrompt = false;
    node.holdAnswer = false;
    PacketSpotfrm& w = LoggedInAndNodeBack(c.sent, c.entry);
    node.holdPrompt = true;
    node.holdAnswer = true;
    node.Spot(QByteArray::fromStdString(DxLine("144200.0", call.toLatin1().constData())));
    ConnectedAgain(w);
    if (!c.prompt.isEmpty()) {
      node.Prompt();
      EXPECT_EQ(node.ReceivedBeforePrompt(), "") << "the login waits for the prompt it was typed at";
    }
    ASSERT_TRUE(node.WaitForLogin());
    EXPECT_EQ(node.Received(), c.login);
    EXPECT_TRUE(SpotsDown()) << "the prompt is no answer";
    EXPECT_EQ(SpotCount(), spots - 1);

    node.Answer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return SpotCount() == spots; }, kBoundMs));
    EXPECT_EQ(form.Caption(), design);
    EXPECT_EQ(SpotRows().first(), call + " 144.2");
    EXPECT_EQ(node.Received(), c.login) << "sent once";
    EXPECT_FALSE(w.Visible());
    EXPECT_EQ(dialogs.Beeps(), 0);
    ShowActive(w);
    Click(w.Command2);
  }
}

// The spots are back once the node has answered the login, and not before: the rest of a prompt
// sent in several writes (the login going at the first), the login's echo, a greeting sent
// before the prompt and a password prompt are no answer; an answer that ends the prompt's own
// line is, with no spot to tell, and so is a spot from a node that asks no more.
TEST_F(ClusterLoginTest, TheSpotsAreBackOnlyOnceTheNodeHasAnsweredTheLogin) {
  const QString design = form.Caption();
  const struct {
    const char* way;
    QByteArray prompt;                // on the connection the operator logged in on
    std::vector<QByteArray> replies;  // the node's writes on the connection made again
    bool answers = true;              // then its answer, on the line the replies leave open
    Entry entry = Entry::Typed;
    bool spot = false;  // the answer brings a spot
  } cases[] = {
      {"the answer on the prompt's own line", "login: ", {"login: "}},
      {"a prompt in two writes between words", "Please enter your call: ", {"Please enter ", "your call: "}},
      {"a prompt in two writes inside a word", "Please enter your call: ", {"Please ent", "er your call: "}},
      {"a prompt in three writes", "login: ", {"log", "in", ": "}},
      {"its CR LF in a write of its own", "Please enter your call:\r\n", {"Please enter your call:", "\r\n"}},
      {"its LF in a write of its own", "Please enter your call:\n", {"Please enter your call:", "\n"}},
      {"a greeting line, then the prompt", "Welcome to Q9NODE\r\nPlease enter your call: ",
       {"Welcome to Q9NODE\r\n", "Please enter your call: "}},
      {"a greeting of two lines, the login going at the first", "Welcome to Q9NODE\r\nQ9 cluster 2.1\r\nlogin: ",
       {"Welcome to Q9NODE\r\n", "Q9 cluster 2.1\r\n", "login: "}},
      {"a greeting, the login having gone at once", "Welcome to Q9NODE\r\nlogin: ",
       {"Welcome to Q9NODE\r\n", "login: "}, true, Entry::BeforeThePrompt},
      {"the login's echo", "login: ", {"login: ", "Q1ABC\r\n"}},
      {"the login's echo after the prompt's line end", "Please enter your call:\r\n",
       {"Please enter your call:", "\r\n", "Q1ABC\r\n"}},
      {"the login's echo before the prompt", "login: ", {"Q1ABC\r\n", "login: "}, true, Entry::BeforeThePrompt},
      {"no prompt at all", "", {}, true, Entry::BeforeThePrompt},
      {"a node that asks no more, its spots coming", "login: ", {"Welcome back\r\n"}, true, Entry::Typed, true},
      {"a password prompt", "login: ", {"login: ", "\r\nPassword required\r\nPassword: "}, false},
      {"a node that echoes the login and never answers", "login: ", {"login: ", "Q1ABC\r\n"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    node.prompt = c.prompt;
    node.holdAnswer = false;
    PacketSpotfrm& w = LoggedInAndNodeBack({"Q1ABC"}, c.entry);
    node.holdPrompt = true;
    node.holdAnswer = true;
    const QByteArray spot = c.spot ? QByteArray::fromStdString(DxLine("144200.0", "Q1BACK")) : QByteArray();
    if (c.spot) node.Spot(spot);
    ConnectedAgain(w);
    QByteArray shown;
    for (const QByteArray& reply : c.replies) {
      node.Send(reply);
      shown += reply;
      ASSERT_TRUE(QTest::qWaitFor([&] { return w.ReceivedText.Text().endsWith(QString::fromLatin1(shown)); },
                                  kBoundMs));
      EXPECT_TRUE(SpotsDown()) << "after " << shown.toStdString();
    }
    ASSERT_TRUE(node.WaitForLogin());
    EXPECT_EQ(node.Received(), "Q1ABC\r\n");

    if (c.answers) {
      node.Answer();
      const QString answer = ", this is Q9NODE\r\n" + QString::fromLatin1(spot);
      ASSERT_TRUE(QTest::qWaitFor([&] { return w.ReceivedText.Text().endsWith(answer); }, kBoundMs));
      EXPECT_EQ(form.Caption(), design);
    } else {
      EXPECT_TRUE(SpotsDown());
    }
    ShowActive(w);
    Click(w.Command2);
  }
}

// The first lines the operator sent to a node that asks for no login go once: a spot, a command,
// a call with more than one portable part, or a message after an announcement that names a call
// (no prompt: its line has ended). Connected again, the node is sent nothing, and its first text
// is the spots back.
TEST_F(ClusterLoginTest, ASpotOrACommandIsNeverSentAgain) {
  const QString design = form.Caption();
  const QByteArray callingSpot = QByteArray::fromStdString(DxLine("144174.0", "Q7CQ", "calling CQ"));
  const struct {
    const char* way;
    QByteArray prompt;
    std::vector<const char*> sent;
  } cases[] = {
      {"a spot", "", {"DX 144300 Q9XYZ"}},
      {"a spot in lower case", "", {"dx 144300 q9xyz up 2"}},
      {"a command", "", {"sh/dx"}},
      {"a command with letters and digits", "", {"sh/dx/10"}},
      {"a command naming a band", "", {"sh/dx/70cm"}},
      {"a call with two portable parts", "", {"Q1ABC/P/M"}},
      {"a call with a portable prefix and suffix", "", {"Q2/Q1ABC/P"}},
      {"a talk message after an announcement naming a call", "To ALL de Q2XYZ: who can call me on 432.2?\r\n",
       {"talk Q2XYZ later"}},
      {"commands with blanks", "", {"set/name Bob", "sh/dx 5"}},
      {"a command after the node's greeting", "Welcome to Q9NODE\r\n", {"sh/dx"}},
      {"a command after a spot of someone calling", callingSpot, {"sh/dx"}},
  };
  int cased = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    const QString call = QString("Q%1BACK").arg(++cased);
    node.prompt = c.prompt;
    node.holdPrompt = false;
    node.holdAnswer = false;
    PacketSpotfrm& w = LoggedInAndNodeBack(c.sent);
    node.holdPrompt = true;
    ConnectedAgain(w);
    EXPECT_TRUE(SpotsDown());
    node.Prompt();
    node.Send(QByteArray::fromStdString(DxLine("144200.0", call.toLatin1().constData())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return SpotRows().value(0) == call + " 144.2"; }, kBoundMs));
    EXPECT_EQ(form.Caption(), design);

    // What the operator sends now comes after anything the window sent at the connection.
    ShowActive(w);
    Type(w, "sh/wwv");
    ASSERT_TRUE(node.WaitForLogin());
    EXPECT_EQ(node.Received(), "sh/wwv\r\n");
    Click(w.Command2);
  }
}

// A node that drops again before it answers the login is logged into again at the next attempt.
TEST_F(ClusterLoginTest, ANodeThatDropsDuringTheLoginIsLoggedIntoAgainAtTheNextAttempt) {
  const QString design = form.Caption();
  PacketSpotfrm& w = LoggedInAndNodeBack({"Q1ABC"});
  node.holdAnswer = true;
  ConnectedAgain(w);
  ASSERT_TRUE(node.WaitForLogin());
  node.Drop();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Label4.Visible(); }, kBoundMs));
  EXPECT_TRUE(SpotsDown());
  EXPECT_TRUE(w.ReopenTimer.Enabled());

  node.holdAnswer = false;
  node.Spot(QByteArray::fromStdString(DxLine("144200.0", "Q1BACK")));
  ConnectedAgain(w);
  ASSERT_TRUE(QTest::qWaitFor([&] { return SpotCount() == 1; }, kBoundMs));
  EXPECT_EQ(node.Received(), "Q1ABC\r\n");
  EXPECT_EQ(form.Caption(), design);
  EXPECT_EQ(dialogs.Beeps(), 0);
}

// The operator closing the source or the window while the login waits for the node's prompt ends
// it: nothing is sent, and an opening of his own afterwards is his to log in.
TEST_F(ClusterLoginTest, ClosingWhileTheLoginWaitsSendsNothingAndTheOperatorsNextOpeningIsHisOwn) {
  const QString design = form.Caption();
  for (const SourceClosing& closing : {kClosePort, kWindowClosed}) {
    SCOPED_TRACE(closing.way);
    node.holdPrompt = false;
    PacketSpotfrm& w = LoggedInAndNodeBack({"Q1ABC"});
    node.holdPrompt = true;
    ConnectedAgain(w);
    ShowActive(w);
    closing.close(w);
    EXPECT_EQ(form.Caption(), design);
    ASSERT_TRUE(node.WaitUntilGone());
    EXPECT_EQ(node.Received(), "");

    // Opened again by the operator (the window closed opens it as it loads), the node prompts,
    // and waits for him.
    const int before = node.Connections();
    PacketSpotfrm& opened = Instance<PacketSpotfrm>();
    ShowActive(opened);
    if (!opened.Label4.Visible()) Click(opened.Command1);
    ASSERT_TRUE(node.WaitForConnections(before + 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.Winsock1.State() == platform::SocketConnected; }, kBoundMs));
    node.Prompt();
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.ReceivedText.Text().endsWith("login: "); }, kBoundMs));
    node.Prompt();  // what the window sent at the first prompt has come by the second
    EXPECT_EQ(node.ReceivedBeforePrompt(), "");
    EXPECT_EQ(form.Caption(), design);
    Click(opened.Command2);
  }
}

TEST_F(TelnetTest, AnAddressThatCannotBeConnectedToIsReportedAsInvalid) {
  const struct {
    const char* host;
    const char* port;
  } cases[] = {{"", "7300"}, {"  ", "7300"}, {"127.0.0.1", ""}, {"127.0.0.1", "telnet"}, {"127.0.0.1", "0"},
               {"127.0.0.1", "65536"}, {"127.0.0.1", "-23"}};
  PacketSpotfrm& w = WindowWithSource("Telnet");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.host) + ":" + c.port);
    w.txtTelnetHost.SetText(c.host);
    w.txtTelnetPort.SetText(c.port);
    Click(w.Command1);
    EXPECT_EQ(w.ReceivedText.Text(),
              "** Attempting to Open Port **\r\n\r\nERROR: The property value is invalid.\r\n\r\n** Port Closed **");
    EXPECT_FALSE(w.Label4.Visible());
    EXPECT_FALSE(w.Timer1.Enabled());
    EXPECT_EQ(w.Winsock1.State(), platform::SocketClosed);
  }
}

TEST(SocketErrorMessages, QtsSocketErrorsReadAsTheOperatorsMessages) {
  const struct {
    QAbstractSocket::SocketError error;
    int number;
    const char* message;
  } cases[] = {
      {QAbstractSocket::ConnectionRefusedError, 10061, "ERROR: Connection is forcefully rejected."},
      {QAbstractSocket::HostNotFoundError, 11001, "ERROR: Authoritative answer: Host not found."},
      {QAbstractSocket::SocketTimeoutError, 10060, "ERROR: Socket has been shut down."},
      {QAbstractSocket::AddressInUseError, 10048, "ERROR: Address in use."},
      {QAbstractSocket::NetworkError, 10051, "ERROR: The network cannot be reached from this host at this time."},
      {QAbstractSocket::SocketResourceError, 10055, "ERROR: No buffer space is available."},
      {QAbstractSocket::SocketAccessError, 10013, "Error number 10013"},
      {QAbstractSocket::UnknownSocketError, 10053, "ERROR: Connection is aborted due to timeout or other failure."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::WinsockErrorNumber(c.error), c.number) << c.error;
    EXPECT_EQ(spotting::SocketErrorMessage(c.number), c.message) << c.number;
  }
  EXPECT_EQ(spotting::SocketErrorMessage(7), "ERROR: Out of memory.");
  EXPECT_EQ(spotting::SocketErrorMessage(11004), "ERROR: Valid name, no data record of requested type.");
  EXPECT_EQ(spotting::SocketErrorMessage(-1), "Error number -1");
}

}  // namespace
