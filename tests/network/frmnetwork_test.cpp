// The network window with raw loopback sockets as the station's other PCs, and its station table
// and band grid fed with records as a connection receives them.

#include "network/frmnetwork.h"

#include "app/form1.h"
#include "app/frmstationid.h"
#include "app/globalpreferences.h"
#include "app/globals.h"
#include "app/servername.h"
#include "logging/globals.h"
#include "logging/logstore.h"
#include "network/globals.h"
#include "network/records.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/instances.h"
#include "platform/neighbourhood.h"
#include "platform/paths.h"
#include "platform/screen.h"

#include <QAction>
#include <QListWidget>
#include <QLocale>
#include <QTimeZone>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "capturedmessages.h"
#include "formtesting.h"
#include "keptcurrentfolder.h"
#include "mountedshare.h"
#include "networktesting.h"
#include "reservedport.h"

namespace {

using network::frmNetwork;
using network::TableRecord;

// The background of a taken cell in the grid; RedCells requires every other cell to show kFree.
constexpr platform::Color kRed = 255;
constexpr platform::Color kFree = 0x80FF80;

// Every test reaches the window through platform::Instance, whose first call loads it.
frmNetwork& Network() { return platform::Instance<frmNetwork>(); }

// The red cells of the grid, "band mode name", columns in order, modes PH, CW, DIG.
QStringList RedCells() {
  frmNetwork& net = Network();
  QStringList red;
  for (int column : net.lblBndHdr.Indexes()) {
    const std::pair<platform::ControlArray<platform::Label>*, const char*> modes[] = {
        {&net.lblBandSSB, "PH"}, {&net.lblBandCW, "CW"}, {&net.lblBandDIG, "DIG"}};
    for (const auto& [cells, mode] : modes) {
      const platform::Label& cell = (*cells)[column];
      // Cells are visited column by column and, within a column, in the order PH, CW, DIG. The
      // list is therefore in grid order, not in the order the stations arrived.
      if (cell.BackColor() == kRed) {
        red << net.lblBndHdr[column].Caption() + " " + mode + " " + cell.Caption();
      } else {
        EXPECT_EQ(cell.BackColor(), kFree);
        EXPECT_EQ(cell.Caption(), "") << "a free cell holds no name";
      }
    }
  }
  return red;
}

// One row of the station table as name|band|mode|operator; an empty row reads "|||".
QString Row(int row) {
  return network::NetStationName[row] + "|" + network::NetStationBand[row] + "|" + network::NetStationMode[row] +
         "|" + network::NetStationOpr[row];
}

// What the message log says of a refused connection.
QString RefusalLine(const QString& address) {
  // The exact text of one named refusal, including its two CR LF pairs, so the tests can count how
  // often it appears.
  return "Refused a connection from " + address +
         ": the station network takes only the PCs of its LAN (loopback, private and link-local addresses). "
         "CORVANE_STATION_ALLOW can name more addresses or subnets.\r\n\r\n";
}

// This PC is "Shack" on 144 M CW, and the server unless a test names another.
class NetworkWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Host Shack and server SHACK differ only in case, and that makes this PC the server. Port 0
    // lets the system pick a free port, which ServerListening reads back.
    environment.Set("CORVANE_HOST_NAME", "Shack");
    environment.Set("CORVANE_STATION_PORT", "0");
    environment.Set("CORVANE_FAKE_SET_CLOCK", "1");  // a clock record sets this program's clock only
    app::ServerName = "SHACK";
    logging::CurrentBand = "144 M";
    logging::CurrentMode = "CW";
  }
  void TearDown() override { platform::UnloadAll(); }

  // The window with the network on, listening; its port.
  int ServerListening() {
    // Set before the window is first reached, so its load starts listening on slot 0 of
    // tcpWinsock; a window loaded with the network off does not listen.
    network::NetworkEnabled = 1;
    const int port = Network().tcpWinsock[0].LocalPort();
    EXPECT_EQ(Network().tcpWinsock[0].State(), platform::SocketListening);
    EXPECT_GT(port, 0);
    return port;
  }
  // This PC as "Tent2", a client of `shack`, a test socket standing in for the server; the link
  // the client made, once its first status record has come over it.
  std::unique_ptr<QTcpSocket> ClientOf(QTcpServer& shack) {
    // Points the station port at the test server and renames this PC Tent2, which makes it a
    // client. The blanks around the server name must not stop it from connecting.
    environment.Set("CORVANE_STATION_PORT", QByteArray::number(shack.serverPort()));
    environment.Set("CORVANE_HOST_NAME", "Tent2");
    app::ServerName = " 127.0.0.1 ";
    network::NetworkEnabled = 1;
    // One tick of the reconnect timer makes the connection. The first record over it is the
    // client's status, row 0, with the current band and mode.
    Network().Timer2.Tick();
    EXPECT_TRUE(shack.waitForNewConnection(kNetworkWait));
    std::unique_ptr<QTcpSocket> link(shack.nextPendingConnection());
    EXPECT_EQ(ReadRecords(*link), "<Array:0> <Name:Tent2>: <Bnd:" + logging::CurrentBand + "> <Mde: " +
                                      logging::CurrentMode + "> <Opr: > <EOR>");
    return link;
  }
  // What a link reads until it has read the given number of records ending in "<EOR>".
  static QString ReadRecords(QTcpSocket& link, int records = 1) {
    QString read;
    // Keeps reading until the text holds at least the given number of <EOR> markers. Anything more
    // that came in the same read is returned as well.
    EXPECT_TRUE(QTest::qWaitFor([&] {
      read += QString::fromLatin1(link.readAll());
      return read.count("<EOR>") >= records;
    }, kNetworkWait));
    return read;
  }

  // A raw peer accepted as peer `number`.
  std::unique_ptr<RawPeer> Join(int port, int number) {
    // The wait is for PeerCount to equal number, so callers must join peers in the order the
    // server numbers them: 1, 2, 3 and so on.
    auto peer = std::make_unique<RawPeer>(port);
    EXPECT_TRUE(peer->Connected());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Network().PeerCount == number; }, kNetworkWait));
    return peer;
  }

  // Every environment change a test makes goes through this member.
  ScopedEnvironment environment;
};

TEST_F(NetworkWindow, TheServerAcceptsAPeerAndKeepsItsRowFromItsStatusRecords) {
  const int port = ServerListening();
  frmNetwork& net = Network();
  EXPECT_EQ(net.lblStatus.Caption(), "Initializing");
  EXPECT_EQ(net.lblServer.Caption(), "SHACK");
  EXPECT_EQ(net.Text1.Text(), "Shack") << "no station name: the host name";

  QStringList statusShown;
  // Change fires at each caption change, so statusShown keeps states the caption has already left.
  // The connect notice comes first, and Listening follows at once.
  net.lblStatus.Change = [&] { statusShown << net.lblStatus.Caption(); };
  auto peer = Join(port, 1);
  EXPECT_EQ(statusShown.value(0), "ConnectedConnection # 1");
  EXPECT_EQ(net.lblStatus.Caption(), "Listening") << "the server's own state follows at once";
  EXPECT_TRUE(peer->Receives("<Array:0> <Name:Shack>: <Bnd:144 M> <Mde: CW> <Opr: > <EOR>"));
  EXPECT_EQ(RedCells(), QStringList({"144 M CW Shack"}));

  // Whatever row the record names, the sender's row is its socket's.
  peer->Send("<Array:9> <Name:Tent2>: <Bnd:432 M> <Mde: PH> <Opr: > <EOR>");
  // The server relays the record with the sender's own number, 1, not the 9 the record named, and
  // the row it updates is row 1.
  EXPECT_TRUE(peer->Receives("<Array:1> <Name:Tent2>: <Bnd:432 M> <Mde: PH> <Opr: > <EOR>"));
  EXPECT_EQ(Row(1), "Tent2|432 M|PH|");
  EXPECT_EQ(RedCells(), QStringList({"144 M CW Shack", "432 M PH Tent2"}));

  // A record split between two receives: its first part changes nothing.
  peer->Forget();
  // One send holds a whole record for 222 M and the start of a second, cut after "<Bnd:5". Only
  // the whole record is applied; the rest waits for more input.
  peer->Send("<Array:0> <Name:Tent2>: <Bnd:222 M> <Mde: PH> <Opr: > <EOR><Array:0> <Name:Tent2>: <Bnd:5");
  ASSERT_TRUE(peer->Receives("<Name:Tent2>: <Bnd:222 M>"));
  EXPECT_EQ(Row(1), "Tent2|222 M|PH|");
  // The rest completes the second record, 50 M CW, which replaces 222 M PH in row 1. 50 M sorts
  // before 144 M because the cells are listed by column.
  peer->Send("0 M> <Mde: CW> <Opr: > <EOR>");
  ASSERT_TRUE(peer->Receives("<Array:1> <Name:Tent2>: <Bnd:50 M> <Mde: CW> <Opr: > <EOR>"));
  EXPECT_EQ(RedCells(), QStringList({"50 M CW Tent2", "144 M CW Shack"}));
}

TEST_F(NetworkWindow, TwoStatusRecordsInOneReceiveAreBothApplied) {
  // Fed straight into peer 1's handler. The second record overwrites row 1, but the grid keeps the
  // cell the first one drew, so both cells show red.
  Network().ReceiveFromPeer(1, "<Array:0> <Name:Tent2>: <Bnd:222 M> <Mde: PH> <Opr: > <EOR>"
                               "<Array:0> <Name:Tent3>: <Bnd:902 M> <Mde: CW> <Opr: > <EOR>");
  EXPECT_EQ(Row(1), "Tent3|902 M|CW|");
  EXPECT_EQ(RedCells(), QStringList({"222 M PH Tent2", "902 M CW Tent3"}));
}

TEST_F(NetworkWindow, ADroppedPeerBelowTheTopStaysLoadedUntilTheTopOneGoesToo) {
  const int port = ServerListening();
  auto peer1 = Join(port, 1);
  auto peer2 = Join(port, 2);
  auto peer3 = Join(port, 3);
  peer2->Send(network::StatusRecord("Tent2", "432 M", "PH"));
  ASSERT_TRUE(peer3->Receives("<Name:Tent2>"));
  frmNetwork& net = Network();

  // When peer 2 closes, its socket stays loaded and PeerCount stays 3, because it is not the top
  // number. Its row is emptied and its cell freed.
  peer2->Close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return net.tcpWinsock[2].State() == platform::SocketClosed; }, kNetworkWait));
  EXPECT_EQ(net.PeerCount, 3);
  EXPECT_TRUE(net.tcpWinsock.Exists(2)) << "closed, still loaded";
  EXPECT_EQ(Row(2), "|||") << "its station left the table";
  EXPECT_EQ(RedCells(), QStringList({"144 M CW Shack"}));

  peer3->Send(network::StatusRecord("Van", "50 M", "CW"));
  ASSERT_TRUE(peer1->Receives("<Name:Van>: <Bnd:50 M>"));
  EXPECT_EQ(RedCells(), QStringList({"50 M CW Van", "144 M CW Shack"}));
  // When peer 3, the top one, closes, PeerCount drops to 1 and slots 3 and 2 both unload, since 2
  // was already closed.
  peer3->Close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return net.PeerCount == 1; }, kNetworkWait));
  EXPECT_FALSE(net.tcpWinsock.Exists(3));
  EXPECT_FALSE(net.tcpWinsock.Exists(2));
  EXPECT_EQ(net.tcpWinsock[1].State(), platform::SocketConnected);
  EXPECT_EQ(RedCells(), QStringList({"144 M CW Shack"})) << "the top peer's station leaves the grid too";

  // The next connection takes number 2, the lowest free one, and hears the server's status.
  auto again = Join(port, 2);
  EXPECT_TRUE(again->Receives("<Array:0> <Name:Shack>")) << "a later peer takes the free number";
}

TEST_F(NetworkWindow, TheRequestBeyond195PeersIsClosedAtOnce) {
  const int port = ServerListening();
  std::vector<std::unique_ptr<RawPeer>> peers;
  // Join checks that PeerCount grows by one at each step, up to MaxPeers. The expectations below
  // take that limit to be 195.
  for (int number = 1; number <= frmNetwork::MaxPeers; ++number) {
    peers.push_back(Join(port, number));
    ASSERT_EQ(Network().PeerCount, number);
  }
  // One connection past the limit is accepted at the TCP level and then closed without a single
  // byte; no socket 196 is loaded.
  RawPeer extra(port);
  ASSERT_TRUE(extra.Connected());
  EXPECT_TRUE(extra.SeesClose());
  EXPECT_EQ(extra.Read(), "") << "it heard nothing";
  EXPECT_EQ(Network().PeerCount, 195);
  EXPECT_FALSE(Network().tcpWinsock.Exists(196));
  EXPECT_EQ(Network().tcpWinsock[195].State(), platform::SocketConnected);
}

TEST_F(NetworkWindow, TheRoleFollowsTheHostNameInAnyCase) {
  const struct {
    const char* hostName;
    const char* serverName;
    bool server;
  } cases[] = {{"Shack", "SHACK", true}, {"shack", "Shack", true}, {"Tent2", "127.0.0.1", false}};
  QTcpServer server;  // the server the client reaches, on the station port
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  environment.Set("CORVANE_STATION_PORT", QByteArray::number(server.serverPort()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hostName);
    // Every window is unloaded so each case decides the role afresh from its host and server
    // names.
    platform::UnloadAll();
    environment.Set("CORVANE_HOST_NAME", c.hostName);
    app::ServerName = c.serverName;
    network::NetworkEnabled = 1;
    frmNetwork& net = Network();
    ASSERT_TRUE(net.Timer2.Enabled());
    net.Timer2.Tick();
    EXPECT_EQ(net.Timer2.Enabled(), !c.server) << "the server's timer stops at its first tick";
    if (c.server) {
      EXPECT_EQ(net.WinsockClient.State(), platform::SocketClosed) << "the server never connects";
    } else {
      EXPECT_TRUE(server.waitForNewConnection(kNetworkWait)) << "the client connects to the server";
    }
  }
}

// A client with a test socket as its server.
TEST_F(NetworkWindow, AClientSendsItsStatusAndMirrorsTheServersTable) {
  QTcpServer shack;
  ASSERT_TRUE(shack.listen(QHostAddress::LocalHost));
  logging::CurrentBand = "432 M";
  logging::CurrentMode = "PH";
  std::unique_ptr<QTcpSocket> link = ClientOf(shack);  // its status names 432 M PH
  frmNetwork& net = Network();
  EXPECT_EQ(net.tcpWinsock[0].State(), platform::SocketClosed) << "the station port is the server's";
  EXPECT_EQ(net.WinsockClient.State(), platform::SocketConnected);

  // Two table records written in two pieces, split at byte 70, so the client must join input
  // across receives before it draws both cells.
  const QByteArray table = (TableRecord(0, "Shack", "144 M", "CW", "") + TableRecord(1, "Tent2", "432 M", "PH", "")).toLatin1();
  link->write(table.left(70));
  link->flush();
  link->write(table.mid(70));
  link->flush();
  ASSERT_TRUE(QTest::qWaitFor([&] { return RedCells().size() == 2; }, kNetworkWait));
  EXPECT_EQ(RedCells(), QStringList({"144 M CW Shack", "432 M PH Tent2"}));
  net.Timer2.Tick();
  EXPECT_FALSE(net.Timer2.Enabled()) << "connected: no more tries";

  // When the server drops the link, the client turns its retry timer back on, clears the grid and
  // empties the rows it mirrored.
  link->disconnectFromHost();
  ASSERT_TRUE(QTest::qWaitFor([&] { return net.Timer2.Enabled(); }, kNetworkWait)) << "it tries again";
  EXPECT_EQ(net.WinsockClient.State(), platform::SocketClosed);
  EXPECT_EQ(RedCells(), QStringList());
  EXPECT_EQ(network::NetStationBand[1], "");
}

TEST_F(NetworkWindow, TheStationNameIsCutAsItIsLeftAndTheOthersHearOfIt) {
  const int port = ServerListening();
  auto peer = Join(port, 1);
  frmNetwork& net = Network();
  ShowActive(net);
  const struct {
    const char* typed;  // typed keys, or set by code when it holds an apostrophe
    const char* name;
  } cases[] = {
      {"Tent \"2\" x", "Tent 2 x"},       // quotes are never typed
      {"  Tower 'B' 2", "Tower "},        // trimmed, then cut before the apostrophe
      {"Operating Position", "Operating"}, // the box takes ten characters
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    net.Text1.SetFocus();
    net.Text1.SetText("");
    const QString typed = QString::fromLatin1(c.typed);
    // Typed keys go through the box's own input handling. The case with an apostrophe is set by
    // code instead.
    if (typed.contains('\'')) {
      net.Text1.SetText(typed);
    } else {
      QTest::keyClicks(net.Text1.Widget(), typed);
    }
    peer->Forget();
    // Moving the focus to Text3 applies the name, which is trimmed and then cut. "  Tower 'B' 2"
    // becomes "Tower 'B' 2" and is then cut before the apostrophe to "Tower ", keeping its blank.
    // The ten characters "Operating " lose their blank in the trim.
    net.Text3.SetFocus();
    EXPECT_EQ(network::StationName, c.name);
    EXPECT_EQ(net.Text1.Text(), c.name);
    EXPECT_TRUE(peer->Receives("<Array:0> <Name:" + QString::fromLatin1(c.name) + ">"));
  }
}

TEST_F(NetworkWindow, SwitchingTheNetworkOffClosesEverythingAndOnListensAgain) {
  const int port = ServerListening();
  auto peer1 = Join(port, 1);
  auto peer2 = Join(port, 2);
  frmNetwork& net = Network();
  ShowActive(net);

  // One click turns the network off. Every peer sees its link close, slot 0 stops listening, both
  // timers stop, the grid empties and focus moves to Command2.
  QTest::mouseClick(net.Check1.Widget(), Qt::LeftButton);
  EXPECT_EQ(network::NetworkEnabled, 0);
  EXPECT_TRUE(peer1->SeesClose());
  EXPECT_TRUE(peer2->SeesClose());
  EXPECT_EQ(net.PeerCount, 0);
  EXPECT_FALSE(net.tcpWinsock.Exists(1));
  EXPECT_EQ(net.tcpWinsock[0].State(), platform::SocketClosed);
  EXPECT_EQ(net.lblStatus.Caption(), "Closed");
  EXPECT_EQ(RedCells(), QStringList());
  EXPECT_FALSE(net.Timer1.Enabled());
  EXPECT_FALSE(net.Timer2.Enabled());
  EXPECT_TRUE(net.Command2.HasFocus());

  // A second click starts over. The status goes back to Initializing and slot 0 listens on the
  // port it now reports, where a new peer is number 1 again.
  QTest::mouseClick(net.Check1.Widget(), Qt::LeftButton);
  EXPECT_EQ(network::NetworkEnabled, 1);
  EXPECT_EQ(net.lblStatus.Caption(), "Initializing");
  EXPECT_TRUE(net.Timer1.Enabled());
  EXPECT_TRUE(net.Timer2.Enabled());
  ASSERT_EQ(net.tcpWinsock[0].State(), platform::SocketListening);
  auto again = Join(net.tcpWinsock[0].LocalPort(), 1);
  EXPECT_TRUE(again->Receives("<Array:0> <Name:Shack>"));
}

TEST_F(NetworkWindow, AWindowLoadedWhileTheNetworkIsOffListensOnlyOnceSwitchedOn) {
  frmNetwork& net = Network();
  EXPECT_EQ(net.tcpWinsock[0].State(), platform::SocketClosed);
  // The window was loaded with the network off, so it is not listening, and a Timer1 pass draws no
  // cell.
  net.Timer1_Timer();
  EXPECT_EQ(RedCells(), QStringList()) << "the network is off";
  app::Form1& form = platform::InstanceWithoutLoad<app::Form1>();
  // A tick of the main window's Timer4 turns the network on: the window listens, and Check1 shows
  // 1.
  form.Timer4.Tick();
  EXPECT_EQ(net.tcpWinsock[0].State(), platform::SocketListening);
  EXPECT_EQ(net.Check1.Value(), 1);
}

TEST_F(NetworkWindow, TheWindowFillsTheScreenOrTheWorkAreaAndItsHelpNamesTheServer) {
  // Screen 19200 by 14400, with a work area 13200 high. TaskBarDisplay 0 takes the whole screen
  // height and 1 takes the work area.
  platform::Screen::SetSizeForTesting(19200, 14400);
  platform::Screen::SetWorkAreaForTesting(0, 0, 19200, 13200);
  const struct {
    std::uint8_t taskBarDisplay;
    double height;
  } cases[] = {{0, 14400}, {1, 13200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taskBarDisplay);
    platform::UnloadAll();
    app::TaskBarDisplay = c.taskBarDisplay;
    frmNetwork& net = Network();
    EXPECT_EQ(net.Left(), 0);
    EXPECT_EQ(net.Top(), 0);
    EXPECT_EQ(net.Width(), 19200);
    EXPECT_EQ(net.Height(), c.height);
    // The top scales with the window height from a 7200 layout: header 8 sits at 1320, so at 14400
    // it is 2640 and at 13200 it is 2420. Its left stays at 4320 in both cases.
    EXPECT_DOUBLE_EQ(net.lblBndHdr[8].Left(), 2160 * 2) << "the lower block's second column";
    EXPECT_DOUBLE_EQ(net.lblBndHdr[8].Top(), 1320 * c.height / 7200);
  }
  const QString help = Network().txtOutput.Text();
  EXPECT_TRUE(help.startsWith("A copy of this program must be running"));
  EXPECT_TRUE(help.contains("the PC server name is SHACK.  It is not necessary"));
  EXPECT_TRUE(help.contains("begin their log file path with \\\\SHACK.  The server path"));
  // The help holds exactly five CR LF CR LF breaks between its paragraphs.
  EXPECT_EQ(help.count("\r\n\r\n"), 5);
}

TEST_F(NetworkWindow, UnloadingTheWindowClosesItsConnections) {
  const int port = ServerListening();
  auto peer = Join(port, 1);
  // Unloading closes the peer's link and stops listening, so a later connection to the same port
  // fails.
  Network().Unload();
  EXPECT_TRUE(peer->SeesClose());
  RawPeer late(port);
  EXPECT_FALSE(late.Connected()) << "nothing listens any more";
}

TEST_F(NetworkWindow, DoneHidesTheWindowAndAPickedPcBecomesTheRecipient) {
  frmNetwork& net = Network();
  ShowActive(net);
  net.List2.AddItem("TENT2");
  net.List2.AddItem("ROVER");
  auto* list = qobject_cast<QListWidget*>(net.List2.Widget());
  ASSERT_NE(list, nullptr);
  // Clicking the second item puts its name into Text3, the recipient box, and moves focus to the
  // send box.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(net.Text3.Text(), "ROVER");
  EXPECT_TRUE(net.txtSendData.HasFocus());
  // Command2 only hides the window; it stays loaded.
  QTest::mouseClick(net.Command2.Widget(), Qt::LeftButton);
  EXPECT_FALSE(net.Visible());
  EXPECT_TRUE(platform::IsLoaded<frmNetwork>());
}

// ---------------------------------------------------------------------------------------------
// Station messages and clocks. This PC's clock stands at 20:30:15 on 2 March 2024; times show in
// the US English long format.

class StationMessages : public NetworkWindow {
 protected:
  void SetUp() override {
    NetworkWindow::SetUp();
    // The fake clock reads 20:30:15 with -5.0 as its offset; ClockAt builds times at the same
    // fixed offset of -5 hours, so they compare equal to platform::Now.
    platform::Clock::SetFake(QDateTime(QDate(2024, 3, 2), QTime(20, 30, 15)), -5.0);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The main window is made but not loaded; the tests read its lblDupe label, where received
    // messages appear.
    platform::InstanceWithoutLoad<app::Form1>();
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::system());
    NetworkWindow::TearDown();
  }
  // An entry of the message log as this PC writes it at 20:30:15.
  static QString Entry(const QString& to, const QString& from, const QString& text) {
    // The recipient, the sender, the time in the US long format, the text and one blank line. The
    // time is fixed because the fake clock does not move on its own.
    return "To: " + to + "\r\nFrom: " + from + "\r\n8:30:15 PM\r\n" + text + "\r\n\r\n";
  }
  static void PressEnter(frmNetwork& net) { QTest::keyClick(net.txtSendData.Widget(), Qt::Key_Return); }
  // The window of a client shown, with the status its activation sends read off the server's link.
  static frmNetwork& ShownAsClient(QTcpSocket& link) {
    frmNetwork& net = Network();
    ShowActive(net);
    ReadRecords(link);
    return net;
  }
  // A message to `to` typed into the send box and sent with Enter.
  static void TypeAndSend(frmNetwork& net, const QString& to, const char* text) {
    net.Text3.SetText(to);
    net.txtSendData.SetFocus();
    QTest::keyClicks(net.txtSendData.Widget(), text);
    PressEnter(net);
  }
  static QDateTime ClockAt(int year, int month, int day, int hour, int minute, int second) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone(-5 * 3600));
  }
  // What the message log says of a message that no connection took.
  static QString NotSent(const QString& why) {
    return "Not sent: " + why + ". The message stays in the box to send again.\r\n\r\n";
  }
  // A connection to the server's port from the given address, which the server closes at once.
  static void RefusedFrom(int port, const QString& address) {
    // While from lives, the server sees connections as coming from address; the outsider must be
    // let in and then closed.
    const platform::PeerAddressForTesting from(address);
    RawPeer outsider(port);
    EXPECT_TRUE(outsider.Connected() && outsider.SeesClose()) << address.toStdString();
  }

  platform::ScriptedDialogs dialogs;
};

TEST_F(StationMessages, TheServerSendsOnlyWithPeersAndABroadcastOnlyOnceTheOperatorConfirmsIt) {
  const int port = ServerListening();
  frmNetwork& net = Network();
  ShowActive(net);
  const QString help = net.txtOutput.Text();
  // With no peer, the text is given a capital first letter and kept, and the log gains a not-sent
  // line. A named recipient raises no question.
  TypeAndSend(net, "Tent2", "no one hears");
  EXPECT_EQ(net.txtSendData.Text(), "No one hears") << "a capital first; alone, nothing is sent";
  const QString notSent = help + NotSent("no other PC of the station is connected");
  EXPECT_EQ(net.txtOutput.Text(), notSent);
  EXPECT_TRUE(dialogs.MessageBoxes().empty()) << "a recipient needs no question";

  auto peer = Join(port, 1);
  // An empty recipient means a broadcast, which asks first. The scripted answer No keeps the text
  // and sends nothing.
  net.Text3.SetText("");
  dialogs.AnswerMessageBox(platform::MsgBoxResult::No);
  PressEnter(net);
  ASSERT_EQ(dialogs.MessageBoxes().size(), 1u);
  const platform::MessageBoxShown& question = dialogs.MessageBoxes().front();
  EXPECT_EQ(question.title, "Are you sure that you want to send a broadcast message?");
  EXPECT_EQ(question.style, platform::MsgBoxStyle::YesNo);
  EXPECT_EQ(question.prompt,
            "The \"Message To\" field is currently blank.  This will send a broadcast message to ALL the PCs and "
            "interrupt everyone!  Broadcast messages should only be sent for critically important information such as "
            "\"I'm shutting down the generator in 5 minutes to refuel!\" or  \"It is time for EVERYONE to eat! \" Are "
            "you sure that you want to send a broadcast message?\r\n\r\nIf you only want to send a message to one "
            "other station, please select that station's name from the list.");
  EXPECT_EQ(net.txtSendData.Text(), "No one hears") << "No: the text stays, without an Enter";

  // Yes sends the message once. The peer's read holds exactly one message, which shows the earlier
  // No sent none.
  dialogs.AnswerMessageBox(platform::MsgBoxResult::Yes);
  PressEnter(net);
  EXPECT_TRUE(peer->Receives("<MessageFrom>Shack<MessageTo> <MessageText>No one hears\r\n\r\n<EOR>"));
  EXPECT_EQ(peer->Read().count("<MessageFrom>"), 1) << "the answer No sent nothing";
  // The server logs its own message at once, right after the not-sent line from before, then
  // clears the box and keeps the focus there.
  EXPECT_EQ(net.txtOutput.Text(), notSent + Entry("", "Shack", "No one hears")) << "the server logs its own";
  EXPECT_EQ(net.txtSendData.Text(), "");
  EXPECT_TRUE(net.txtSendData.HasFocus());
}

TEST_F(StationMessages, TheServerRelaysAMessageToEveryPeerAndLogsItButOnlyOneForThisPcShowsTheWindow) {
  // Op 2 gives this PC a station name that a message may also use as recipient, in any case.
  network::StationName = "Op 2";
  const int port = ServerListening();
  auto tent = Join(port, 1);
  auto rover = Join(port, 2);
  frmNetwork& net = Network();
  const app::Form1& form = platform::InstanceWithoutLoad<app::Form1>();
  const QString help = net.txtOutput.Text();

  // One receive: a status, a message for another station, a status.
  const QString message = network::MessageRecord("Tent2", "Tower", "QRT in 5");
  // One send holds status, message, status. The message is relayed to every peer, the sender
  // included, and the last status is the one that stays in row 1.
  tent->Send(network::StatusRecord("Tent2", "432 M", "PH") + message + network::StatusRecord("Tent2", "50 M", "PH"));
  EXPECT_TRUE(tent->Receives(message)) << "the sender hears it back";
  EXPECT_TRUE(rover->Receives(message));
  ASSERT_TRUE(QTest::qWaitFor([] { return Row(1) == "Tent2|50 M|PH|"; }, kNetworkWait));
  EXPECT_EQ(net.txtOutput.Text(), help + Entry("Tower", "Tent2", "QRT in 5"));
  // A message for another station still appears on the main window's lblDupe label, but gives no
  // beep, and the window stays hidden.
  EXPECT_EQ(form.lblDupe.Caption(), "To: Tower From: Tent2\r\nQRT in 5\r\n\r\n");
  EXPECT_EQ(dialogs.Beeps(), 0);
  EXPECT_FALSE(net.Visible());

  // An empty recipient, this PC's host name in another case, or its station name in another case
  // mean this PC: one beep, and the window shown. Tower does not, and neither does Shack2, which
  // only begins with the host name.
  const struct {
    const char* recipient;
    bool forThisPc;
  } cases[] = {{"", true}, {"sHACK", true}, {"OP 2", true}, {"Tower", false}, {"Shack2", false}};
  QString log = net.txtOutput.Text();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recipient);
    net.Hide();
    const int beeps = dialogs.Beeps();
    const QString text = QStringLiteral("For ") + c.recipient;
    tent->Send(network::MessageRecord("Tent2", c.recipient, text));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.lblDupe.Caption().contains(text); }, kNetworkWait));
    EXPECT_EQ(dialogs.Beeps(), beeps + (c.forThisPc ? 1 : 0));
    EXPECT_EQ(net.Visible(), c.forThisPc);
    // Shown, it comes to the front (and its activation shows it again) before it is hidden.
    if (c.forThisPc) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(net.Widget(), peertesting::kBoundMs));
    }
    // The log holds the recipient trimmed, and each entry follows the one before with no other
    // text between them.
    log += Entry(QString::fromLatin1(c.recipient).trimmed(), "Tent2", text);
    EXPECT_EQ(net.txtOutput.Text(), log) << "every message is logged, an empty line after each";
  }
}

TEST_F(StationMessages, AClientLogsItsOwnMessageOnlyWhenTheServerRelaysIt) {
  QTcpServer shack;
  ASSERT_TRUE(shack.listen(QHostAddress::LocalHost));
  std::unique_ptr<QTcpSocket> link = ClientOf(shack);
  frmNetwork& net = ShownAsClient(*link);
  const QString help = net.txtOutput.Text();
  // The message goes to the server followed by a status record, so the read waits for two records.
  // Nothing is logged yet.
  TypeAndSend(net, "Shack", "coffee is ready");
  const QString message = "<MessageFrom>Tent2<MessageTo> Shack<MessageText>Coffee is ready\r\n\r\n<EOR>";
  EXPECT_EQ(ReadRecords(*link, 2), message + "<Array:0> <Name:Tent2>: <Bnd:144 M> <Mde: CW> <Opr: > <EOR>");
  EXPECT_EQ(net.txtSendData.Text(), "");
  EXPECT_EQ(net.txtOutput.Text(), help) << "not before the server relays it";

  // Writing the same record back stands in for the server's relay. Only then does the entry
  // appear, with no beep, since the message was for Shack.
  link->write(message.toLatin1());
  ASSERT_TRUE(QTest::qWaitFor([&] { return net.txtOutput.Text() != help; }, kNetworkWait));
  EXPECT_EQ(net.txtOutput.Text(), help + Entry("Shack", "Tent2", "Coffee is ready"));
  EXPECT_EQ(dialogs.Beeps(), 0);
}

TEST_F(StationMessages, AMessageTypedWhileTheServerIsDownStaysInTheBoxAndTheLogSaysItWasNotSent) {
  QTcpServer shack;
  ASSERT_TRUE(shack.listen(QHostAddress::LocalHost));
  std::unique_ptr<QTcpSocket> link = ClientOf(shack);
  frmNetwork& net = ShownAsClient(*link);
  link->disconnectFromHost();
  ASSERT_TRUE(QTest::qWaitFor([&] { return net.WinsockClient.State() == platform::SocketClosed; }, kNetworkWait))
      << "the server is gone";
  const QString before = net.txtOutput.Text();

  // With the client closed, Enter logs why the message was not sent, naming the server, and leaves
  // the capitalised text in the box.
  TypeAndSend(net, "Shack", "antenna is down");
  EXPECT_EQ(net.txtOutput.Text(), before + NotSent("this PC has no connection to the server, 127.0.0.1"));
  EXPECT_EQ(net.txtSendData.Text(), "Antenna is down") << "kept to send again";

  // The server back: the same Enter sends it.
  net.Timer2.Tick();
  ASSERT_TRUE(shack.waitForNewConnection(kNetworkWait));
  std::unique_ptr<QTcpSocket> again(shack.nextPendingConnection());
  ASSERT_TRUE(ReadRecords(*again).startsWith("<Array:0> <Name:Tent2>"));
  // After the reconnect, the client's status goes first, and the same Enter then sends the kept
  // text and empties the box.
  PressEnter(net);
  EXPECT_TRUE(ReadRecords(*again).startsWith("<MessageFrom>Tent2<MessageTo> Shack<MessageText>Antenna is down\r\n"));
  EXPECT_EQ(net.txtSendData.Text(), "");
  // The test server never relays the message, so the log gains nothing beyond the earlier not-sent
  // line.
  EXPECT_EQ(net.txtOutput.Text(), before + NotSent("this PC has no connection to the server, 127.0.0.1"))
      << "sent, it is logged when the server relays it";
}

// Every close of the server shows in the status and is named in the log; one that comes again
// before the server has sent anything, as when the server refuses this PC or has no room for it
// and closes each connection at once, is not named again, however often the client tries.
TEST_F(StationMessages, AClientNamesTheServersCloseOnceUntilTheServerSendsAgain) {
  QTcpServer shack;
  ASSERT_TRUE(shack.listen(QHostAddress::LocalHost));
  std::unique_ptr<QTcpSocket> link = ClientOf(shack);
  frmNetwork& net = ShownAsClient(*link);
  const QString before = net.txtOutput.Text();
  const QString closed = "The server, 127.0.0.1, closed the connection. This PC tries again every 15 seconds.\r\n\r\n";
  // Writes the given text, if any, drops the link and waits until the client shows it closed.
  const auto closes = [&](QTcpSocket& link, const QString& sent) {
    link.write(sent.toLatin1());
    link.disconnectFromHost();
    EXPECT_TRUE(QTest::qWaitFor([&] { return net.WinsockClient.State() == platform::SocketClosed; }, kNetworkWait));
    EXPECT_EQ(net.lblStatus.Caption(), "Closed");
  };
  // One retry tick and the connection it makes, handed back for the next close.
  const auto reconnects = [&] {
    net.Timer2.Tick();
    EXPECT_TRUE(shack.waitForNewConnection(kNetworkWait));
    return std::unique_ptr<QTcpSocket>(shack.nextPendingConnection());
  };

  // This close follows a table record, so it is named.
  closes(*link, TableRecord(0, "Shack", "144 M", "CW", ""));
  EXPECT_EQ(net.txtOutput.Text(), before + closed);
  // Two reconnects that are closed before the server sends anything count as the same drop and add
  // no line.
  for (int refused = 0; refused < 2; ++refused) {
    closes(*reconnects(), QString());
    EXPECT_EQ(net.txtOutput.Text(), before + closed) << "the same drop again";
  }
  // With a table record before it, the next close is named again.
  closes(*reconnects(), TableRecord(0, "Shack", "144 M", "CW", ""));
  EXPECT_EQ(net.txtOutput.Text(), before + closed + closed) << "the server had spoken";
}

// A server PC whose program is not running refuses every try at once: the status says the link is
// closed, not that it is still being made, and the log says once per outage, not at every try,
// that nothing answers there: again only after a try connected, or for another server.
TEST_F(StationMessages, AClientWhoseServerRefusesShowsClosedAndSaysOnceThatNothingAnswers) {
  const peertesting::ReservedPort serverPort;  // a port nobody listens on until the test says so
  environment.Set("CORVANE_STATION_PORT", QByteArray::number(serverPort.Port()));
  environment.Set("CORVANE_HOST_NAME", "Tent2");
  app::ServerName = "127.0.0.1";
  frmNetwork& net = Network();  // loaded with the network off: it does not listen on the server's port
  ShowActive(net);
  network::NetworkEnabled = 1;
  net.Timer2.SetEnabled(true);  // as the main window's start does
  // The exact line for a refused try, with the host and the reserved port it could not reach.
  const auto nothingAnswers = [&](const QString& host) {
    return QStringLiteral("Nothing answers at %1 port %2. This PC tries again every 15 seconds.\r\n\r\n")
        .arg(host)
        .arg(serverPort.Port());
  };
  // A try of the reconnect timer, and the state it ends in.
  const auto tries = [&] {
    // The wait ends once the client is neither resolving nor connecting, so each refusal has
    // settled before it is checked.
    net.Timer2.Tick();
    EXPECT_TRUE(QTest::qWaitFor([&] {
      const int state = net.WinsockClient.State();
      return state != platform::SocketResolvingHost && state != platform::SocketConnecting;
    }, kNetworkWait));
  };
  // Each refused try leaves the client closed and showing Closed, with its retry timer still on.
  const auto refusedTries = [&](int count) {
    for (int i = 0; i < count; ++i) {
      tries();
      EXPECT_EQ(net.WinsockClient.State(), platform::SocketClosed);
      EXPECT_EQ(net.lblStatus.Caption(), "Closed");
      EXPECT_TRUE(net.Timer2.Enabled()) << "it keeps trying";
    }
  };
  QString expected = net.txtOutput.Text();

  // Three refused tries give one line.
  refusedTries(3);
  expected += nothingAnswers("127.0.0.1");
  EXPECT_EQ(net.txtOutput.Text(), expected) << "once for three tries";

  // The server comes back on its port.
  QTcpServer shack;
  // Once the test server listens on the reserved port, the next try connects, and its status
  // record arrives there.
  ASSERT_TRUE(serverPort.ListenOn(shack));
  tries();
  ASSERT_TRUE(QTest::qWaitFor([&] { return shack.hasPendingConnections(); }, kNetworkWait));
  std::unique_ptr<QTcpSocket> link(shack.nextPendingConnection());
  ASSERT_TRUE(ReadRecords(*link).startsWith("<Array:0> <Name:Tent2>"));
  EXPECT_EQ(net.lblStatus.Caption(), "Connected");
  // Connected, the next tick turns the retry timer off, and a success adds nothing to the log.
  net.Timer2.Tick();
  EXPECT_FALSE(net.Timer2.Enabled()) << "connected: no more tries";
  EXPECT_EQ(net.txtOutput.Text(), expected);

  // It stops again: its close is named, and the refusals after it once more.
  shack.close();
  // When the server leaves, its close is named. The refusals after it are a new outage and are
  // named once more.
  link->disconnectFromHost();
  ASSERT_TRUE(QTest::qWaitFor([&] { return net.Timer2.Enabled(); }, kNetworkWait));
  refusedTries(2);
  expected += "The server, 127.0.0.1, closed the connection. This PC tries again every 15 seconds.\r\n\r\n" +
              nothingAnswers("127.0.0.1");
  EXPECT_EQ(net.txtOutput.Text(), expected);

  // The operator names another server, which refuses too; and then the first again.
  app::ServerName = "::1";
  // A different server name counts as a new outage, and so does going back to the first one.
  refusedTries(2);
  expected += nothingAnswers("::1");
  EXPECT_EQ(net.txtOutput.Text(), expected);
  app::ServerName = "127.0.0.1";
  refusedTries(2);
  expected += nothingAnswers("127.0.0.1");
  EXPECT_EQ(net.txtOutput.Text(), expected);
}

TEST_F(StationMessages, SyncClocksOnAClientSendsItsTimeAndTakesTheServersAnswerHoweverItArrives) {
  QTcpServer shack;
  ASSERT_TRUE(shack.listen(QHostAddress::LocalHost));
  std::unique_ptr<QTcpSocket> link = ClientOf(shack);
  frmNetwork& net = ShownAsClient(*link);
  // Command3 sends the date and time just ahead of the status. The clock fields have no <EOR> of
  // their own and ride in front of the status record.
  QTest::mouseClick(net.Command3.Widget(), Qt::LeftButton);
  EXPECT_EQ(ReadRecords(*link),
            "<Date:>2024/03/02<Time:>20:30:15<Array:0> <Name:Tent2>: <Bnd:144 M> <Mde: CW> <Opr: > <EOR>");
  EXPECT_TRUE(net.txtSendData.HasFocus());

  // The server's answer, followed by its table in the same receive.
  link->write("<Date:>2031/07/04<Time:>03:21:09<Array:0> <Name:Shack>: <Bnd:432 M> <Mde: CW> <Opr: > <EOR>");
  // The answer sets this PC's clock, and the table record after it in the same receive is read as
  // well.
  ASSERT_TRUE(QTest::qWaitFor([] { return Row(0) == "Shack|432 M|CW|"; }, kNetworkWait));
  EXPECT_EQ(platform::Now(), ClockAt(2031, 7, 4, 3, 21, 9));
  // Timer1 then sends only the status, with no clock in front of it.
  net.Timer1_Timer();
  EXPECT_TRUE(ReadRecords(*link).startsWith("<Array:0>")) << "a client passes no clock on";

  // Split over two receives, with nothing after it.
  net.ReceiveFromServer("<Date:>2031/07/05<Ti");
  // A clock record cut off before its time stays pending, and the clock is unchanged.
  EXPECT_EQ(platform::Now(), ClockAt(2031, 7, 4, 3, 21, 9));
  // The rest arrives, and 4:00:00 PM on 2031/07/05 gives 16:00:00.
  net.ReceiveFromServer("me:>4:00:00 PM");
  EXPECT_EQ(platform::Now(), ClockAt(2031, 7, 5, 16, 0, 0));

  // Split after its seconds: the PM in the next receive still counts.
  net.ReceiveFromServer("<Date:>2031/07/06<Time:>1:05:42");
  // Cut after the seconds, 1:05:42 is not applied yet, since a PM may still follow.
  EXPECT_EQ(platform::Now(), ClockAt(2031, 7, 5, 16, 0, 0));
  // The PM arrives at the head of the next receive, which makes it 13:05:42, and the table record
  // after it is read too.
  net.ReceiveFromServer(" PM" + TableRecord(0, "Shack", "432 M", "CW", ""));
  EXPECT_EQ(platform::Now(), ClockAt(2031, 7, 6, 13, 5, 42));
}

TEST_F(StationMessages, AClientsClockRecordSetsTheServersClockWhichEveryClientThenTakes) {
  const int port = ServerListening();
  auto tent = Join(port, 1);
  auto rover = Join(port, 2);
  // A client's clock record sets the server's clock. The server then sends the date and time to
  // every peer, the sender too, followed by the status that came after it.
  tent->Send("<Date:>2031/07/04<Time:>03:21:09" + network::StatusRecord("Tent2", "432 M", "PH"));
  EXPECT_TRUE(rover->Receives("<Date:>2031/07/04<Time:>03:21:09<Array:"));
  EXPECT_TRUE(tent->Receives("<Date:>2031/07/04<Time:>03:21:09<Array:")) << "the pressing client's too";
  EXPECT_EQ(platform::Now(), ClockAt(2031, 7, 4, 3, 21, 9));
  EXPECT_TRUE(rover->Receives("<Array:1> <Name:Tent2>: <Bnd:432 M> <Mde: PH>")) << "the status after it counts";

  // A part that does not read stays as it is; the server answers all the same.
  const struct {
    const char* sent;
    const char* answer;
  } cases[] = {
      {"<Date:>2031/13/40<Time:>05:06:07", "<Date:>2031/07/04<Time:>05:06:07"},
      {"<Date:>2031/07/06<Time:>5 past 6", "<Date:>2031/07/06<Time:>05:06:07"},
  };
  // Unreadable parts keep their old values. Month 13 keeps the date 2031/07/04 but takes 05:06:07.
  // "5 past 6" keeps that time but takes 2031/07/06. The server answers with the result each time.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    tent->Send(QString::fromLatin1(c.sent) + network::StatusRecord("Tent2", "432 M", "PH"));
    EXPECT_TRUE(rover->Receives(c.answer));
  }
}

TEST_F(StationMessages, AClockThatMayNotBeSetIsReportedInTheLogAndTheServerStillAnswers) {
  // The clock refuses to be set here, so the server answers with its own unchanged time and logs
  // the reason.
  environment.Set("CORVANE_FAKE_SET_CLOCK", "refuse");
  const int port = ServerListening();
  auto tent = Join(port, 1);
  frmNetwork& net = Network();
  const QString help = net.txtOutput.Text();
  tent->Send("<Date:>2031/07/04<Time:>03:21:09" + network::StatusRecord("Tent2", "432 M", "PH"));
  EXPECT_TRUE(tent->Receives("<Date:>2024/03/02<Time:>20:30:15"));
  EXPECT_EQ(platform::Now(), ClockAt(2024, 3, 2, 20, 30, 15));
  EXPECT_EQ(net.txtOutput.Text(), help + "This PC's clock was not set: Operation not permitted\r\n\r\n");
}

// ---------------------------------------------------------------------------------------------
// A LAN that is unlucky or hostile: floods, closed links, strangers, a port that cannot be taken.

TEST_F(StationMessages, AFloodKeepsTheLogToItsNewestWholeLinesAndANewPeerIsStillAnswered) {
  const int port = ServerListening();
  auto tent = Join(port, 1);
  frmNetwork& net = Network();
  const app::Form1& form = platform::InstanceWithoutLoad<app::Form1>();
  QString everything = net.txtOutput.Text();
  constexpr int kMessages = 400;  // three times what the log keeps
  for (int i = 0; i < kMessages; ++i) {
    // Each text is over 300 characters, so 400 entries far outgrow MessageLogLength.
    const QString text = QStringLiteral("Message %1 ").arg(i) + QString(300, QLatin1Char('x'));
    tent->Send(network::MessageRecord("Tent2", "Tower", text));
    everything += Entry("Tower", "Tent2", text);
  }
  const QString last = QStringLiteral("Message %1 ").arg(kMessages - 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.lblDupe.Caption().contains(last); }, kNetworkWait));

  const QString log = net.txtOutput.Text();
  // The log is cut from the front. It holds at most MessageLogLength and is less than 400 short of
  // it, it ends with the newest entry, and it starts just after a line break of the full text.
  EXPECT_LE(log.size(), frmNetwork::MessageLogLength);
  EXPECT_GT(log.size(), frmNetwork::MessageLogLength - 400) << "only what did not fit went";
  EXPECT_TRUE(everything.endsWith(log)) << "the newest entries, in order";
  EXPECT_EQ(everything.at(everything.size() - log.size() - 1), QLatin1Char('\n')) << "whole lines go";
  EXPECT_TRUE(tent->Receives(last)) << "every message was relayed";

  // After the flood the server still accepts a new peer and sends it the status.
  auto rover = Join(port, 2);
  EXPECT_TRUE(rover->Receives("<Array:0> <Name:Shack>"));
}

// Strangers taking turns: each is named at most once a minute, and no more than three in a
// minute; the other refusals are counted into one line a minute, so the station's own messages
// and the help stay in the log.
TEST_F(StationMessages, RefusalsOfStrangersTakingTurnsAreNamedOnceAMinuteAndTheRestCountedInOneLine) {
  const int port = ServerListening();
  frmNetwork& net = Network();
  auto tent = Join(port, 1);
  // A broadcast from the station, logged before the refusals, must still be in the log after them.
  QString expected = net.txtOutput.Text() + Entry("", "Tent2", "Generator refuel at 1400");
  tent->Send(network::MessageRecord("Tent2", "", "Generator refuel at 1400"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return net.txtOutput.Text() == expected; }, kNetworkWait));
  const auto refuse = [&](const QString& address) { RefusedFrom(port, address); };

  constexpr int kBurst = 400;  // as many lines as the log keeps, were each named
  // 400 refusals in one minute, alternating between two outside addresses: each address is named
  // once, and the other 398 are only counted.
  for (int i = 0; i < kBurst; ++i) refuse(i % 2 == 0 ? "203.0.113.5" : "203.0.113.6");
  expected += RefusalLine("203.0.113.5") + RefusalLine("203.0.113.6");
  EXPECT_EQ(net.txtOutput.Text(), expected);
  // Timer1 writes the count only once a full minute has passed on the fake clock.
  net.Timer1.Tick();
  EXPECT_EQ(net.txtOutput.Text(), expected) << "the minute is not over";

  platform::Clock::Advance(60000);
  net.Timer1.Tick();
  expected += "Refused 398 more connections from 2 addresses outside the LAN.\r\n\r\n";
  EXPECT_EQ(net.txtOutput.Text(), expected);

  // In the next minute, five addresses: the two known ones are named again, and so is the first
  // new one. That makes three, so the fourth and fifth are only counted.
  for (const char* address : {"203.0.113.5", "203.0.113.6", "198.51.100.7", "198.51.100.8", "198.51.100.9"}) {
    refuse(address);
  }
  expected += RefusalLine("203.0.113.5") + RefusalLine("203.0.113.6") + RefusalLine("198.51.100.7");
  EXPECT_EQ(net.txtOutput.Text(), expected) << "a minute later each is named again, but only three";

  platform::Clock::Advance(60000);
  refuse("198.51.100.8");
  // A minute on, the next refusal first writes the count of 2 from 2 addresses, then names its own
  // address for the new minute.
  expected += "Refused 2 more connections from 2 addresses outside the LAN.\r\n\r\n" + RefusalLine("198.51.100.8");
  EXPECT_EQ(net.txtOutput.Text(), expected) << "the count comes with the next refusal too";
  // Only tent stayed a peer through all of it.
  EXPECT_EQ(net.PeerCount, 1);
}

// Strangers from ever new addresses: their count stops at a bound, so they cannot make the server
// hold an address for each of them.
TEST_F(StationMessages, RefusalsFromMoreAddressesThanAreCountedSayOnlyThatThereWereAsManyOrMore) {
  const int port = ServerListening();
  frmNetwork& net = Network();
  constexpr int kNamed = 3;
  constexpr int kFolded = 4097;  // one more address than are counted
  // i/256 and i%256 make every address different; for example, i = 300 gives the last two parts 1
  // and 44.
  for (int i = 0; i < kNamed + kFolded; ++i) {
    RefusedFrom(port, QStringLiteral("198.18.%1.%2").arg(i / 256).arg(i % 256));
    // Stops at the first failure rather than running thousands more connections.
    if (testing::Test::HasFailure()) return;
  }
  EXPECT_EQ(net.txtOutput.Text().count("Refused a connection from"), kNamed);
  platform::Clock::Advance(60000);
  // The first three addresses were named and the 4097 after them counted. The address count stops
  // at 4096 and is written as "or more".
  net.Timer1.Tick();
  EXPECT_TRUE(net.txtOutput.Text().endsWith(
      "Refused 4097 more connections from 4096 or more addresses outside the LAN.\r\n\r\n"));
}

TEST_F(StationMessages, APeerThatReadsNothingIsCutItsSlotFreedAndTheLogSaysSo) {
  const int port = ServerListening();
  auto deaf = Join(port, 1);
  deaf->Send(network::StatusRecord("Deaf", "50 M", "CW"));
  ASSERT_TRUE(deaf->Receives("<Name:Deaf>"));
  // From here the deaf peer reads nothing, so what the server sends it piles up.
  deaf->TakeNothing();
  auto tent = Join(port, 2);
  frmNetwork& net = Network();

  // Each message goes back to its sender too, which takes none of it.
  const QString cut = QStringLiteral("Closed the connection to 127.0.0.1 (Deaf): that PC read nothing while 1024 KiB "
                                     "waited for it. It may connect again.\r\n\r\n");
  // Sends go on until the log names the cut, up to 1000 of them. Each 60000-character message is
  // also sent back to deaf, and tent must receive each one before the next is sent.
  int sent = 0;
  while (!net.txtOutput.Text().contains(cut) && sent < 1000) {
    const QString mark = QStringLiteral("<MessageText>%1 ").arg(sent);
    deaf->Send(network::MessageRecord("Deaf", "Tower", QString::number(sent) + " " + QString(60000, 'x')));
    ++sent;
    ASSERT_TRUE(tent->Receives(mark)) << sent;
    tent->Forget();
  }
  // The cut closes deaf's link and empties its row.
  ASSERT_TRUE(net.txtOutput.Text().contains(cut)) << sent << " messages of 60 kB";
  EXPECT_TRUE(deaf->SeesClose());
  EXPECT_EQ(Row(1), "|||") << "its station left the table";

  // Its number is free for the next PC; the other PC kept its own.
  auto rover = std::make_unique<RawPeer>(port);
  // The new peer is numbered 1, the freed slot, while tent keeps 2; PeerCount stays 2 and slot 2
  // is still connected.
  ASSERT_TRUE(rover->Connected());
  ASSERT_TRUE(rover->Receives("<Array:0> <Name:Shack>"));
  rover->Send(network::StatusRecord("Rover", "432 M", "PH"));
  EXPECT_TRUE(tent->Receives("<Array:1> <Name:Rover>: <Bnd:432 M>"));
  EXPECT_EQ(net.PeerCount, 2);
  EXPECT_EQ(net.tcpWinsock[2].State(), platform::SocketConnected);
}

// The log lies on a share whose host is this PC's own address: the set-up makes that the server.
TEST_F(NetworkWindow, APcWhoseServerNameReachesItsOwnListenerDropsThatLinkAndServes) {
  {
    // The share is mounted only inside this block, long enough for ServerNameForLogFile to take
    // its host from the file path.
    const MountedShare share("127.0.0.1", "log");
    app::ServerName = app::ServerNameForLogFile(share.FilePath("Corvane.MDB"));
  }
  ASSERT_EQ(app::ServerName, "127.0.0.1");

  // Renamed Tent2, this PC is not the named server by its host name; only its link to itself can
  // settle the role.
  environment.Set("CORVANE_HOST_NAME", "Tent2");
  const int port = ServerListening();
  environment.Set("CORVANE_STATION_PORT", QByteArray::number(port));
  frmNetwork& net = Network();
  net.Timer2.Tick();  // the client connects to the server name: to this PC
  // The client's link reaches this PC's own listener. It is closed, the retries stop, and the
  // label and status show this PC as the server.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return !net.Timer2.Enabled() && net.WinsockClient.State() == platform::SocketClosed;
  }, kNetworkWait)) << "the link to itself is closed, and no other tried";
  EXPECT_EQ(net.lblServer.Caption(), "127.0.0.1");
  EXPECT_EQ(net.lblStatus.Caption(), "Listening");
  // A Timer1 pass does not start the retries again.
  net.Timer1_Timer();
  EXPECT_FALSE(net.Timer2.Enabled()) << "it is the server now";

  // The first real peer hears Tent2's status and gets number 1, the slot the link to itself had
  // held.
  auto tent = std::make_unique<RawPeer>(port);
  ASSERT_TRUE(tent->Connected());
  EXPECT_TRUE(tent->Receives("<Array:0> <Name:Tent2>: <Bnd:144 M> <Mde: CW>"));
  EXPECT_EQ(net.tcpWinsock[1].State(), platform::SocketConnected) << "the number its own link had is free again";
  EXPECT_EQ(Row(1), "|||");
  EXPECT_EQ(RedCells(), QStringList({"144 M CW Tent2"})) << "this PC once, as the server";
}

// Counts the slots from 1 to PeerCount that are loaded and connected. Closed slots below the top
// stay loaded, so PeerCount alone can be higher than the number of open peers.
int OpenPeers() {
  int open = 0;
  for (int k = 1; k <= Network().PeerCount; ++k) {
    if (Network().tcpWinsock.Exists(k) && Network().tcpWinsock[k].State() == platform::SocketConnected) ++open;
  }
  return open;
}

TEST_F(NetworkWindow, ClosedConnectionsFreeTheirNumbersLowestFirstSoAFlakyPcLocksNoOneOut) {
  const int port = ServerListening();
  frmNetwork& net = Network();
  auto stable = Join(port, 1);
  auto second = Join(port, 2);
  auto third = Join(port, 3);
  second->Close();
  ASSERT_TRUE(QTest::qWaitFor([] { return OpenPeers() == 2; }, kNetworkWait));
  QStringList statusShown;
  net.lblStatus.Change = [&] { statusShown << net.lblStatus.Caption(); };
  // With slot 2 closed, the new connection takes number 2, as the status notice shows.
  auto again = std::make_unique<RawPeer>(port);
  ASSERT_TRUE(again->Receives("<Array:0> <Name:Shack>"));
  EXPECT_TRUE(statusShown.contains("ConnectedConnection # 2"));
  // Change is cleared before the closes below.
  net.lblStatus.Change = nullptr;
  third->Close();
  again->Close();
  ASSERT_TRUE(QTest::qWaitFor([] { return OpenPeers() == 1; }, kNetworkWait));

  // A PC on a flaky link: a new connection before the old one is seen to close, 200 times.
  std::unique_ptr<RawPeer> previous;
  // 200 times, a new connection comes before the old one is closed. PeerCount must stay at 3 or
  // under, so closed numbers are taken again instead of new ones each cycle.
  for (int cycle = 0; cycle < 200; ++cycle) {
    auto next = std::make_unique<RawPeer>(port);
    ASSERT_TRUE(next->Receives("<Array:0> <Name:Shack>")) << "cycle " << cycle;
    if (previous) {
      previous->Close();
      ASSERT_TRUE(QTest::qWaitFor([] { return OpenPeers() == 2; }, kNetworkWait)) << "cycle " << cycle;
    }
    previous = std::move(next);
  }
  // After the cycles another PC is still accepted, and slot 1, the stable peer, is still
  // connected.
  EXPECT_LE(net.PeerCount, 3);
  auto late = std::make_unique<RawPeer>(port);
  EXPECT_TRUE(late->Receives("<Array:0> <Name:Shack>")) << "another PC is still accepted";
  EXPECT_EQ(net.tcpWinsock[1].State(), platform::SocketConnected);
}

TEST_F(NetworkWindow, APcFromOutsideTheLanIsRefusedAtOnceAndNamedInTheLogOnce) {
  const int port = ServerListening();
  frmNetwork& net = Network();
  const QString help = net.txtOutput.Text();
  // from lasts for the whole test, so every connection here seems to come from outside the LAN.
  platform::PeerAddressForTesting from("203.0.113.9");
  // Two tries. Both are closed with nothing heard, but the log names the address once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    RawPeer outsider(port);
    ASSERT_TRUE(outsider.Connected());
    EXPECT_TRUE(outsider.SeesClose());
    EXPECT_EQ(outsider.Read(), "") << "it heard nothing";
  }
  // The refused connections never got a peer number.
  EXPECT_EQ(net.PeerCount, 0);
  EXPECT_EQ(net.txtOutput.Text(), help + RefusalLine("203.0.113.9")) << "a PC that keeps trying is named once";

  // Adding the address's /24 to the allow setting lets the next connection in as peer 1.
  environment.Set("CORVANE_STATION_ALLOW", "192.0.2.1, 203.0.113.0/24");
  auto named = Join(port, 1);
  EXPECT_TRUE(named->Receives("<Array:0> <Name:Shack>"));
}

// Its own client is known for what it is before any address is checked: a server name that
// reaches this PC by its public address makes it the server, not a stranger to itself.
TEST_F(NetworkWindow, APcThatReachesItsOwnListenerFromOutsideTheLanServesInsteadOfRefusingItself) {
  environment.Set("CORVANE_HOST_NAME", "Tent2");
  app::ServerName = "127.0.0.1";
  const int port = ServerListening();
  environment.Set("CORVANE_STATION_PORT", QByteArray::number(port));
  frmNetwork& net = Network();
  const QString help = net.txtOutput.Text();
  {
    // The outside address applies only while this PC connects to itself. The self-link is
    // recognised before any address check, so nothing is refused or logged.
    platform::PeerAddressForTesting publicAddress("203.0.113.5");
    net.Timer2.Tick();  // the client connects to the server name: to this PC
    ASSERT_TRUE(QTest::qWaitFor([&] {
      return !net.Timer2.Enabled() && net.WinsockClient.State() == platform::SocketClosed;
    }, kNetworkWait)) << "the link to itself is closed, and no other tried";
  }
  // The log is unchanged, the status is Listening, and a later Timer1 pass starts no retries.
  EXPECT_EQ(net.txtOutput.Text(), help) << "it refused no one";
  EXPECT_EQ(net.lblStatus.Caption(), "Listening");
  net.Timer1_Timer();
  EXPECT_FALSE(net.Timer2.Enabled()) << "it is the server now";
  auto tent = Join(port, 1);
  EXPECT_TRUE(tent->Receives("<Array:0> <Name:Tent2>: <Bnd:144 M> <Mde: CW>"));
}

// What QHostAddress alone reads as a subnet ("203" as 203.0.0.0/8, "/0" as everything) and an address
// with bits past its prefix length would let in more than its writer meant: such an entry lets no
// one in, and the log and the error output name it once, as the operator can read it on the screen
// and the terminal: what is no visible character as an escape, the first five entries and a count
// of the rest, a long entry cut.
TEST_F(NetworkWindow, AMalformedAllowEntryLetsNoOneInAndIsNamedOnceAsTheOperatorCanReadIt) {
  // Each case gives the setting, whether the test address gets in, and the exact list the notice
  // must quote. A good entry next to a malformed one still lets the address in. Seven entries list
  // five and "and 2 more", and a long entry is cut after 64 characters with "...".
  const struct {
    const char* setting;
    bool accepted;          // a PC at 203.0.113.5
    const char* malformed;  // as the log names the entries left out
  } cases[] = {
      {"/0", false, R"("/0")"},
      {"/24", false, R"("/24")"},
      {"203", false, R"("203")"},
      {"203.0.113", false, R"("203.0.113")"},
      {"203.0.113.0/33", false, R"("203.0.113.0/33")"},
      {"203.0.113.5/0", false, R"("203.0.113.5/0")"},
      {"203.0.113.5/24, 203.0.113.5/8", false, R"("203.0.113.5/24", "203.0.113.5/8")"},
      {"::ffff:203.0.113.5/120", false, R"("::ffff:203.0.113.5/120")"},
      {"203 /16, 203.0.113.05", false, R"("203", "/16", "203.0.113.05")"},
      {"203, 203.0.113.0/24", true, R"("203")"},
      {"203.0.113.5", true, nullptr},
      {"203.0.113.0/24", true, nullptr},
      {"0.0.0.0/0", true, nullptr},
      {"::ffff:203.0.113.5", true, nullptr},
      {"::ffff:203.0.113.0/120", true, nullptr},
      // Control characters, C0, DEL and C1 (in UTF-8), and what else shows nothing or moves the text.
      {"203.0.113.5\x1b]0;owned\a\x1b[2J", false, R"("203.0.113.5\x1b]0;owned\x07\x1b[2J")"},
      {"\x7f" "203.0.113.5,\xc2\x9b" "31m", false, R"("\x7f203.0.113.5", "\x9b31m")"},
      // A byte-order mark opening the setting is no part of it; inside, it is.
      {"\xef\xbb\xbf" "203.0.113.5 \xef\xbb\xbf" "203.0.113.6", true, R"("\ufeff203.0.113.6")"},
      {"\xe2\x80\xae" "5.311.0.302\xe2\x80\xa8" "x\xc2\xa0" "y", false, R"("\u202e5.311.0.302\u2028x\xa0y")"},
      // A blank of Unicode after an address, whichever its family.
      {"203.0.113.5\xc2\xa0 2001:db8::5\xe2\x80\xa8 2001:db8::\xe3\x80\x80/32", false,
       R"("203.0.113.5\xa0", "2001:db8::5\u2028", "2001:db8::\u3000/32")"},
      {"\xf3\xa0\x80\x81" "203.0.113.5", false, R"("\U000e0001203.0.113.5")"},
      {"r\xc3\xa9seau, 203.0.113.\xff", false, "\"r\xc3\xa9seau\", \"203.0.113.\xef\xbf\xbd\""},
      {R"(203\x1b)", false, R"("203\\x1b")"},
      {"1 2 3 4 5 6 7, 203.0.113.5", true, R"("1", "2", "3", "4", "5" and 2 more)"},
      {"0123456789012345678901234567890123456789012345678901234567890123456789", false,
       R"("0123456789012345678901234567890123456789012345678901234567890123...")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    environment.Set("CORVANE_STATION_ALLOW", c.setting);
    const CapturedMessages errorOutput;
    ServerListening();
    frmNetwork& net = Network();
    // After the listen at load, the window is switched off and on, so it listens twice on this
    // setting; a malformed entry must still be named once.
    for (int click = 0; click < 2; ++click) QTest::mouseClick(net.Check1.Widget(), Qt::LeftButton);
    // The port is read only after the switch, since listening anew can give a different port.
    const int port = net.tcpWinsock[0].LocalPort();  // switched off and on, it listens anew
    ASSERT_EQ(net.tcpWinsock[0].State(), platform::SocketListening);
    platform::PeerAddressForTesting from("203.0.113.5");
    std::vector<std::unique_ptr<RawPeer>> peers;
    // Three connections from the test address. An accepted one hears the server's status; a
    // refused one is closed with nothing sent.
    for (int attempt = 0; attempt < 3; ++attempt) {
      auto& peer = peers.emplace_back(std::make_unique<RawPeer>(port));
      ASSERT_TRUE(peer->Connected());
      if (c.accepted) {
        ASSERT_TRUE(peer->Receives("<Array:0> <Name:Shack>"));
      } else {
        ASSERT_TRUE(peer->SeesClose());
        EXPECT_EQ(peer->Read(), "") << "it heard nothing";
      }
    }
    const QString log = net.txtOutput.Text();
    // However many listens and connections there were, a malformed setting gives one notice in the
    // log and one on the error output, where it carries the category prefix.
    EXPECT_EQ(log.count("This PC leaves out"), c.malformed ? 1 : 0) << "once, whatever the connections";
    EXPECT_EQ(errorOutput.Messages().filter("This PC leaves out").size(), c.malformed ? 1 : 0);
    if (c.malformed) {
      const QString notice =
          QStringLiteral("This PC leaves out %1 of CORVANE_STATION_ALLOW: an entry is a whole address alone, or a "
                         "network's own address with \"/\" and its prefix length (\"203.0.113.7\", "
                         "\"198.51.100.0/24\", \"2001:db8::/32\"). Connections from the addresses meant are refused.")
              .arg(QString::fromUtf8(c.malformed));
      EXPECT_EQ(log.count(notice + "\r\n\r\n"), 1);
      EXPECT_TRUE(errorOutput.Messages().contains("corvane.network: " + notice));
    }
    // A refused address is named once across the three tries.
    EXPECT_EQ(log.count(RefusalLine("203.0.113.5")), c.accepted ? 0 : 1);
    // The peers and windows go before the next case sets another allow value.
    peers.clear();
    platform::UnloadAll();
  }
}

TEST_F(NetworkWindow, AStationPortThatCannotBeTakenIsNamedInTheLogOnce) {
  QTcpServer holder;  // another program on the station port
  // Another socket holds the station port on every address, so the window cannot listen there.
  ASSERT_TRUE(holder.listen(QHostAddress::Any));
  environment.Set("CORVANE_STATION_PORT", QByteArray::number(holder.serverPort()));
  network::NetworkEnabled = 1;
  frmNetwork& net = Network();
  ShowActive(net);
  const QString notice = QStringLiteral("This PC cannot take connections on TCP port %1 (Address in use), so the other "
                                        "PCs of the station cannot reach it. The README's station network section "
                                        "says how to let the program use the port, or how to choose another with "
                                        "CORVANE_STATION_PORT on every PC.\r\n\r\n")
                             .arg(holder.serverPort());
  // Slot 0 stays closed, and the notice, naming the port and the system's reason, follows the
  // help.
  EXPECT_EQ(net.tcpWinsock[0].State(), platform::SocketClosed);
  EXPECT_TRUE(net.txtOutput.Text().endsWith(notice)) << "after the help";
  EXPECT_EQ(net.txtOutput.Text().count(notice), 1);

  // Off and on again fails the same way, and the notice is not written a second time.
  for (int click = 0; click < 2; ++click) QTest::mouseClick(net.Check1.Widget(), Qt::LeftButton);
  EXPECT_EQ(net.tcpWinsock[0].State(), platform::SocketClosed);
  EXPECT_EQ(net.txtOutput.Text().count(notice), 1) << "the same failure again is not repeated";

  // Once the port is free, off and on again listens.
  holder.close();
  for (int click = 0; click < 2; ++click) QTest::mouseClick(net.Check1.Widget(), Qt::LeftButton);
  EXPECT_EQ(net.tcpWinsock[0].State(), platform::SocketListening);
}

// The window was loaded before the set-up decided the server, as a band change loads it.
TEST_F(StationMessages, TheServerTheSetUpDecidesIsShownAtOnceInTheLabelAndTheHelp) {
  environment.Set("CORVANE_HOST_NAME", "Tent2");
  // With no server name, the label shows this PC's host name, Tent2.
  app::ServerName = "";
  frmNetwork& net = Network();
  EXPECT_EQ(net.lblServer.Caption(), "Tent2");
  // An entry logged before the set-up must survive the help being rewritten.
  net.ReceiveFromServer(network::MessageRecord("Shack", "Tower", "Soup is ready"));
  const QString entry = Entry("Tower", "Shack", "Soup is ready");

  // The log database is made on a share of the host Tent1, and the preferences file is put beside
  // it.
  const MountedShare share("Tent1", "log");
  platform::CreateLogDatabase(share.FilePath("Corvane.MDB"));
  app::modGlobalPreferences::PreferencesText = app::modGlobalPreferences::DeclarationLine;
  app::modGlobalPreferences::PreferencesPath = share.FilePath("SharedUserPreferences.xml");
  app::frmStationID& setUp = platform::Instance<app::frmStationID>();
  ShowActive(setUp);
  setUp.Text8.SetText(R"(\\Tent1\log\Corvane.MDB)");
  // Accepting the set-up with that path makes Tent1 the server name; the open window's label and
  // help follow at once.
  QTest::mouseClick(setUp.Command1.Widget(), Qt::LeftButton);
  // Closes the log connection the set-up opened before share goes out of scope.
  logging::LogConnection.Close();

  // The help now names Tent1 in both places, appears once, and no longer mentions Tent2; the
  // earlier entry is still at the end.
  EXPECT_EQ(app::ServerName, "Tent1");
  EXPECT_EQ(net.lblServer.Caption(), "Tent1");
  const QString log = net.txtOutput.Text();
  EXPECT_TRUE(log.contains("the PC server name is Tent1.  It is not necessary"));
  EXPECT_TRUE(log.contains("begin their log file path with \\\\Tent1.  The server path"));
  EXPECT_FALSE(log.contains("Tent2"));
  EXPECT_TRUE(log.endsWith(entry)) << "the messages stay";
  EXPECT_EQ(log.count("A copy of this program must be running"), 1);
}

// ---------------------------------------------------------------------------------------------
// The LAN's computers, from a network neighbourhood of the test's own.

platform::NetworkResource Container(const QString& name, std::vector<platform::NetworkResource> entries) {
  // A resource that holds others, as a network, a workgroup or a computer; Share makes one that
  // holds nothing.
  return {name, true, std::move(entries)};
}
platform::NetworkResource Share(const QString& name) { return {name, false, {}}; }
// A workgroup of computers "\\<prefix>1" to "\\<prefix><count>", each with a share.
platform::NetworkResource Workgroup(const QString& name, const QString& prefix, int count) {
  // Computers are named with a leading double backslash. Prefix PC and count 60 give \\PC1 to
  // \\PC60, each holding one LOG share.
  std::vector<platform::NetworkResource> computers;
  for (int i = 1; i <= count; ++i) {
    const QString computer = "\\\\" + prefix + QString::number(i);
    computers.push_back(Container(computer, {Share(computer + "\\LOG")}));
  }
  return Container(name, std::move(computers));
}

TEST_F(NetworkWindow, TheLanListNamesTheComputersTheWalkFindsUpToItsLimit) {
  const QString longName = "\\\\" + QString(300, 'L');
  // The listed names lose their double backslash, and shares are not listed. The 302-character
  // name is cut to 255 characters, which leaves 253 L's once its backslashes go, and a name ends
  // at a zero character. The walk lists 51 computers of one workgroup, and each enclosing level
  // that lists one adds one more, giving 52 ending at LATE1.
  const struct {
    const char* what;
    platform::NetworkResource root;
    QStringList listed;  // empty: only the count and the last name are checked
    int count;
    QString last;
  } cases[] = {
      {"three computers in a workgroup, in order",
       Container("", {Container("Station Network", {Container("WORKGROUP", {
                                                        Container("\\\\SHACK", {Share("\\\\SHACK\\LOG")}),
                                                        Container("\\\\TENT2", {}),
                                                        Container("\\\\ROVER", {Share("\\\\ROVER\\PRINTER")}),
                                                    })})}),
       {"SHACK", "TENT2", "ROVER"}, 3, "ROVER"},
      {"a share and a name read up to its zero or 255 characters",
       Container("", {Container("WORKGROUP", {Share("\\\\SHACK\\LOG"), Container(longName, {}),
                                              Container(QString("\\\\TENT2") + QChar(0) + "\\junk", {})})}),
       {QString(253, 'L'), "TENT2"}, 2, "TENT2"},
      {"no network", Container("", {}), {}, 0, ""},
      {"60 computers in one workgroup", Container("", {Workgroup("WORKGROUP", "PC", 60)}), {}, 51, "PC51"},
      {"one more for each enclosing level that lists one",
       Container("", {Workgroup("WORKGROUP", "PC", 60), Container("\\\\LATE1", {}), Container("\\\\LATE2", {})}), {},
       52, "LATE1"},
  };
  platform::ScriptedDialogs dialogs;
  frmNetwork& net = Network();
  ShowActive(net);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A stale OLD item before each walk shows the list is cleared first.
    net.List2.AddItem("OLD");
    platform::ScriptedNetworkNeighbourhood neighbourhood(c.root);
    QTest::mouseClick(net.Command4.Widget(), Qt::LeftButton);
    const QStringList listed = ItemsOf(net.List2);
    if (!c.listed.isEmpty()) {
      EXPECT_EQ(listed, c.listed);
    }
    EXPECT_EQ(listed.size(), c.count);
    EXPECT_EQ(listed.value(listed.size() - 1), c.last);
    // PCCount matches the number of items listed, and the focus ends in the send box.
    EXPECT_EQ(network::PCCount, c.count);
    EXPECT_TRUE(net.txtSendData.HasFocus());
  }
  EXPECT_TRUE(dialogs.MessageBoxes().empty());

  // The first case again: clicking TENT2 fills Text3 even while Text3 has the focus, and the focus
  // moves on to the send box.
  platform::ScriptedNetworkNeighbourhood neighbourhood(cases[0].root);
  QTest::mouseClick(net.Command4.Widget(), Qt::LeftButton);
  auto* list = qobject_cast<QListWidget*>(net.List2.Widget());
  ASSERT_NE(list, nullptr);
  net.Text3.SetFocus();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(net.Text3.Text(), "TENT2");
  EXPECT_TRUE(net.txtSendData.HasFocus());
}

// ---------------------------------------------------------------------------------------------
// The table and grid as a client's receives fill them.

class StationGrid : public NetworkWindow {
 protected:
  // Each test gets a fresh temporary program folder, which must exist before ProgramDir points at
  // it.
  void SetUp() override {
    NetworkWindow::SetUp();
    ASSERT_TRUE(folder.isValid());
    app::ProgramDir = folder.path();
  }
  // Hands the text to the window as one receive from the server.
  static void Receive(const QString& text) { Network().ReceiveFromServer(text); }

  KeptCurrentFolder currentFolder;
  QTemporaryDir folder;
};

TEST_F(StationGrid, TableRecordsFillRowsAndCells) {
  // Each case lists its receives in order, then the red cells and rows 0 to 3. A name ends at its
  // first ">". A record for row 201 drops the rest of its receive, but the next receive is read.
  // Row 0 with a band clears the grid but not the other rows.
  const struct {
    const char* what;
    QStringList received;  // one receive each
    QStringList red;
    QStringList rows;  // rows 0 to 3
  } cases[] = {
      {"rows in order", {TableRecord(0, "Shack", "144 M", "CW", "") + TableRecord(1, "Tent2", "432 M", "PH", "")},
       {"144 M CW Shack", "432 M PH Tent2"}, {"Shack|144 M|CW|", "Tent2|432 M|PH|", "|||", "|||"}},
      {"markers in any case and a \">\" in a name",
       {"<ARRAY:2> <name:Ten>t3>: <BND:222 m> <mde: ph> <OPR: K1> <eor>"}, {"222 M PH Ten"},
       {"|||", "|||", "Ten|222 m|ph|K1", "|||"}},
      {"row 201 ends its receive; earlier rows stay",
       {TableRecord(1, "Tent2", "50 M", "PH", "") + TableRecord(201, "Far", "50 M", "CW", "") +
            TableRecord(2, "Lost", "50 M", "CW", ""),
        TableRecord(3, "Next", "902 M", "PH", "")},
       {"50 M PH Tent2", "902 M PH Next"}, {"|||", "Tent2|50 M|PH|", "|||", "Next|902 M|PH|"}},
      {"row 0 with a band clears the grid first",
       {TableRecord(3, "Old", "902 M", "PH", ""), TableRecord(0, "Shack", "144 M", "CW", "")},
       {"144 M CW Shack"}, {"Shack|144 M|CW|", "|||", "|||", "Old|902 M|PH|"}},
      {"row 0 without a band clears nothing",
       {TableRecord(3, "Old", "902 M", "PH", ""), TableRecord(0, "Shack", "", "CW", "")},
       {"902 M PH Old"}, {"Shack||CW|", "|||", "|||", "Old|902 M|PH|"}},
      {"a station moves: its old cell is freed", {TableRecord(1, "Tower", "144 M", "CW", ""),
                                                    TableRecord(1, "Tower", "432 M", "CW", "")},
       {"432 M CW Tower"}, {"|||", "Tower|432 M|CW|", "|||", "|||"}},
      {"two stations in one cell: the last drawn shows",
       {TableRecord(1, "Tent2", "222 M", "PH", "") + TableRecord(2, "Tent3", "222 M", "PH", "")},
       {"222 M PH Tent3"}, {"|||", "Tent2|222 M|PH|", "Tent3|222 M|PH|", "|||"}},
      {"142 G is kept but has no cell", {TableRecord(1, "Rover", "142 G", "CW", "")}, {},
       {"|||", "Rover|142 G|CW|", "|||", "|||"}},
      {"an unknown mode has no cell", {TableRecord(1, "Rover", "50 M", "FM", "")}, {},
       {"|||", "Rover|50 M|FM|", "|||", "|||"}},
      {"digital fills the hidden row", {TableRecord(1, "Van", "144 M", "DIG", "")}, {"144 M DIG Van"},
       {"|||", "Van|144 M|DIG|", "|||", "|||"}},
      {"column 13 is cleared like the others",
       {TableRecord(1, "Far", "120 G", "CW", ""), TableRecord(0, "Shack", "144 M", "CW", "")},
       {"144 M CW Shack"}, {"Shack|144 M|CW|", "Far|120 G|CW|", "|||", "|||"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Windows and module values are reset, so each case starts from an empty table and grid.
    platform::UnloadAll();
    platform::ResetModuleValues();
    for (const QString& received : c.received) Receive(received);
    EXPECT_EQ(RedCells(), c.red);
    EXPECT_EQ(QStringList({Row(0), Row(1), Row(2), Row(3)}), c.rows);
  }
}

TEST_F(StationGrid, RecordsFedByteByByteComeOutWhole) {
  const QString table = TableRecord(0, "Shack", "144 M", "CW", "") + TableRecord(1, "Tent2", "432 M", "PH", "");
  // Each character is a receive of its own, so both records must be put together across many
  // calls.
  for (const QChar c : table) Receive(QString(c));
  EXPECT_EQ(RedCells(), QStringList({"144 M CW Shack", "432 M PH Tent2"}));
}

TEST_F(StationGrid, JunkHugeNumbersAndOversizedInputChangeNothing) {
  Receive(TableRecord(1, "Tent2", "432 M", "PH", ""));
  // Inputs that must change nothing: text outside a record, a row number past any integer, a
  // negative row, and a 70000-character name split over two receives.
  const QStringList rogue[] = {
      {"hello there <EOR> <Name:X> <Bnd:50 M> <Mde: PH> <EOR>"},
      {"<Array:99999999999999999999999> <Name:X>: <Bnd:50 M> <Mde: PH> <Opr: > <EOR>"},
      {"<Array:-1> <Name:X>: <Bnd:50 M> <Mde: PH> <Opr: > <EOR>"},
      {"<Array:2> <Name:" + QString(70000, 'X'), ">: <Bnd:50 M> <Mde: PH> <Opr: > <EOR>"},
  };
  for (const QStringList& receives : rogue) {
    SCOPED_TRACE(receives.front().left(40).toStdString());
    for (const QString& received : receives) Receive(received);
    EXPECT_EQ(RedCells(), QStringList({"432 M PH Tent2"}));
    // After each, the row and cell from before are all there is.
    for (int row = 0; row < network::StationTableRows; ++row) {
      if (row == 1) continue;
      ASSERT_EQ(Row(row), "|||") << row;
    }
    EXPECT_EQ(Row(1), "Tent2|432 M|PH|");
  }
  // A well-formed record after them is still applied.
  Receive(TableRecord(2, "Tent3", "50 M", "CW", ""));
  EXPECT_EQ(RedCells(), QStringList({"50 M CW Tent3", "432 M PH Tent2"})) << "records after them are read";
}

TEST_F(StationGrid, AloneTheGridHoldsOnlyThisStationInRed) {
  // Network on but no peer connected: a Timer1 pass redraws the grid with only this PC's own cell
  // and drops the server's rows from it.
  network::NetworkEnabled = 1;
  Receive(TableRecord(1, "Tent2", "432 M", "PH", "") + TableRecord(2, "Van", "50 M", "DIG", ""));
  Network().Timer1_Timer();
  EXPECT_EQ(RedCells(), QStringList({"144 M CW Shack"}));
}

// What the main window warns of when the operator picks a band.
TEST_F(StationGrid, TheMainWindowWarnsOfOtherStationsInAnyModeButNotOf142GOrItself) {
  platform::ScriptedDialogs dialogs;
  app::Form1& form = platform::InstanceWithoutLoad<app::Form1>();
  // Row 0 is this PC itself on 144 M. Van is on 144 M in DIG, and Rover on 142 G.
  Receive(TableRecord(0, "Shack", "144 M", "CW", "") + TableRecord(1, "Van", "144 M", "DIG", "") +
          TableRecord(2, "Rover", "142 G", "CW", ""));
  // Picking 144 M warns of Van on digital and beeps once; this PC's own row is not counted.
  form.mnu80.Action()->trigger();  // 144 M
  EXPECT_EQ(form.lblDialog.Caption(), "Be careful, Van is also operating on 144 M on digital!");
  EXPECT_EQ(dialogs.Beeps(), 1) << "its own cell does not count";
  // Picking 142 G clears the warning and gives no beep, though Rover is listed there.
  form.mnu142g.Action()->trigger();
  EXPECT_EQ(form.lblDialog.Caption(), "");
  EXPECT_EQ(dialogs.Beeps(), 1);
}

}  // namespace
