// The spotting window as the operator meets it: the source list, which controls each source
// enables, the help text, Open, Close, Done, Spot Last, the command-mode key and PackSpot.txt.
#include "app/form1.h"
#include "app/globals.h"
#include "logging/logstore.h"
#include "platform/dialogs.h"
#include "platform/instances.h"
#include "platform/paths.h"
#include "platform/quotedtext.h"
#include "platform/screen.h"
#include "platform/trace.h"
#include "spotting/packetspotfrm.h"

#include <QFile>
#include <QHostAddress>
#include <QListWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "formtesting.h"
#include "programfolderfixture.h"
#include "filecallfaults.h"
#include "ptypair.h"
#include "testbound.h"

namespace {

using platform::Instance;
using spotting::PacketSpotfrm;

// The help text follows each paragraph with an empty line, so paragraphs are split on this CR LF
// CR LF.
const QString kHelpBreak = "\r\n\r\n";

// What a settings file holds, line by line; each test changes what it is about.
struct SavedSettings {
  // Each member becomes one line of PackSpot.txt, in the order WriteSettings lists them; the
  // tests' designated initializers change only the fields a case is about.
  QString baud = "4800";
  QString parity = "E";
  QString dataBits = "7";
  QString stopBits = "2";
  // The load cases set this to 0 and 11 to fall outside the ten port options.
  int port = 3;
  QString power = "D";
  // The load cases show the source is matched without regard to case: "tnc" lists as TNC.
  QString source = "Telnet";
  int convToHex = 1;
  int handshake = 2;
  int dxOnly = 0;
  // The saved files in these tests hold this line as #TRUE# or #FALSE#.
  bool list = true;
  QString hex = "1B";
  QString telnetPort = "7300";
  QString telnetHost = "dxc.example.net";
};

class SpottingWindow : public ProgramFolderTest {
 protected:
  // Works in the fixture's folder, so the window's files land there, and creates the main form
  // without loading it.
  void SetUp() override {
    ProgramFolderTest::SetUp();
    platform::ChDir(folder.path());
    platform::InstanceWithoutLoad<app::Form1>();
    // Whichever port the TNC is set to, it opens the test's line.
    for (int port = 1; port <= 10; ++port) qputenv(PortVariable(port), QByteArray::fromStdString(tncLine.HostEnd()));
  }
  // Unloads every form before clearing the ten port variables set in SetUp, then lets the base
  // fixture finish.
  void TearDown() override {
    platform::UnloadAll();
    for (int port = 1; port <= 10; ++port) qunsetenv(PortVariable(port));
    ProgramFolderTest::TearDown();
  }

  // One variable per TNC port option, CORVANE_PORT1 to CORVANE_PORT10.
  static QByteArray PortVariable(int port) { return "CORVANE_PORT" + QByteArray::number(port); }

  // A cluster listening on the loopback, typed into the window's host and port boxes.
  void PointAtCluster(PacketSpotfrm& w) {
    // Port 0 lets the system choose a free loopback port; a server already listening is reused, so
    // a second call keeps the same port.
    ASSERT_TRUE(cluster.isListening() || cluster.listen(QHostAddress::LocalHost, 0));
    w.txtTelnetHost.SetText("127.0.0.1");
    w.txtTelnetPort.SetText(QString::number(cluster.serverPort()));
  }

  QString SettingsPath() const { return folder.filePath("PackSpot.txt"); }
  // Gives an empty array when the file is missing or cannot be opened, so callers can compare
  // bytes directly.
  QByteArray SettingsBytes() const {
    QFile file(SettingsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  void WriteSettings(const SavedSettings& s) const {
    // Each value is written as a record of its own, so the file gets the fourteen lines in the
    // listed order.
    platform::QuotedTextWriter file(SettingsPath());
    for (const platform::QuotedValue& value :
         {platform::QuotedValue(s.baud), platform::QuotedValue(s.parity), platform::QuotedValue(s.dataBits),
          platform::QuotedValue(s.stopBits), platform::QuotedValue(s.port), platform::QuotedValue(s.power),
          platform::QuotedValue(s.source), platform::QuotedValue(s.convToHex), platform::QuotedValue(s.handshake),
          platform::QuotedValue(s.dxOnly), platform::QuotedValue(s.list), platform::QuotedValue(s.hex),
          platform::QuotedValue(s.telnetPort), platform::QuotedValue(s.telnetHost)}) {
      file.WriteRecord({value});
    }
    // Closed before the window is loaded, so the load reads the whole file.
    file.Close();
  }

  // The window's first use, shown to the operator.
  static PacketSpotfrm& OpenWindow() {
    // The first Instance loads the window, which reads PackSpot.txt and can open a saved source
    // before it is shown.
    PacketSpotfrm& window = Instance<PacketSpotfrm>();
    ShowActive(window);
    return window;
  }

  static void Click(const platform::Control& control) { QTest::mouseClick(control.Widget(), Qt::LeftButton); }

  // A click on a source in the source list.
  static void ChooseSource(PacketSpotfrm& window, const QString& source) {
    // The list's widget is a QListWidget; the click lands at the centre of the item's rectangle on
    // the viewport, as a mouse click by the operator would.
    auto* list = static_cast<QListWidget*>(window.List1.Widget());
    const QList<QListWidgetItem*> found = list->findItems(source, Qt::MatchExactly);
    // Exactly one item must carry the source's text.
    ASSERT_EQ(found.size(), 1) << source.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
    // Confirms the click really selected the item.
    ASSERT_EQ(window.List1.Text(), source);
  }

  // The caption of the option selected among `options`; "" when none is.
  static QString Selected(std::initializer_list<const platform::OptionButton*> options) {
    // Returns the caption of the first option set; an empty string means none is set, which the
    // load cases expect for a baud rate the options do not have.
    for (const platform::OptionButton* option : options) {
      if (option->Value()) return option->Caption();
    }
    return {};
  }
  static QString SelectedBaud(const PacketSpotfrm& w) {
    const platform::BaudRateOptions& baud = w.baud;
    return Selected({&baud.optBaud12, &baud.optBaud24, &baud.optBaud48, &baud.optBaud96, &baud.optBaud144,
                     &baud.optBaud192});
  }
  static QString SelectedPort(const PacketSpotfrm& w) {
    // The port options form an indexed array, walked through its indexes.
    for (int index : w.optComm.Indexes()) {
      if (w.optComm(index).Value()) return w.optComm(index).Caption();
    }
    return {};
  }
  // Port, baud, parity, data bits, stop bits, power and handshaking as the options show them.
  static QStringList PortOptions(const PacketSpotfrm& w) {
    // The order is port, baud, parity, data bits, stop bits, power and handshaking. For example, a
    // first run gives {"1", "19.2k", "None", "8", "1", "None", "None"}.
    return {SelectedPort(w),
            SelectedBaud(w),
            Selected({&w.optParityOdd, &w.optParityNone, &w.optParityEven}),
            Selected({&w.bits.optData7, &w.bits.optData8}),
            Selected({&w.bits.optStop1, &w.bits.optStop2}),
            Selected({&w.optPowerNone, &w.optPowerRTS, &w.optPowerDTR}),
            Selected({&w.Option1, &w.Option2, &w.Option3, &w.Option4})};
  }

  // Which groups of the window's controls are enabled.
  struct Enabled {
    bool common;  // Open, Close, the send box, the display choice and "List DX Only"
    bool tnc;     // the port options, handshaking and the command character
    bool telnet;  // host and port
    // The convert-to-hex check box alone; every source here leaves it disabled.
    bool convToHex;
    // The defaulted comparison lets EXPECT_EQ compare all four flags at once.
    bool operator==(const Enabled&) const = default;
  };
  static Enabled EnabledGroups(const PacketSpotfrm& w) {
    // on is cleared by any disabled control and off by any enabled one. An all-enabled group
    // returns true and an all-disabled one false; a mixed group clears both, fails the EXPECT and
    // returns false.
    const auto all = [](std::initializer_list<const platform::Control*> controls) {
      bool on = true;
      bool off = true;
      for (const platform::Control* control : controls) (control->Enabled() ? off : on) = false;
      EXPECT_TRUE(on || off) << "a group half enabled";
      return on;
    };
    // Each group is checked through sample controls, such as the first and last of the ten port
    // options and of the baud options, not through every member.
    return {all({&w.Command1, &w.Command2, &w.txtSent, &w.Label6, &w.Frame2, &w.OptBand, &w.OptList, &w.chkDX}),
            all({&w.fraPort, &w.optComm(0), &w.optComm(9), &w.baud.fraBaud, &w.baud.optBaud12, &w.baud.optBaud192,
                 &w.fraParity, &w.optParityOdd, &w.bits.fraData, &w.bits.optData7, &w.bits.fraStop, &w.bits.optStop2,
                 &w.fraPower, &w.optPowerDTR, &w.Frame1, &w.Option1, &w.Option4, &w.txtHex, &w.Label2}),
            all({&w.txtTelnetHost, &w.txtTelnetPort, &w.Label7, &w.Label3}), w.chkConvToHex.Enabled()};
  }

  // The help paragraphs shown, by their first words.
  static QStringList HelpOpenings(const PacketSpotfrm& w) {
    QStringList openings;
    // Because every paragraph ends with the break, the split always leaves an empty last element,
    // which is checked and removed.
    QStringList paragraphs = w.ReceivedText.Text().split(kHelpBreak);
    EXPECT_EQ(paragraphs.takeLast(), "") << "each paragraph ends with an empty line";
    // Keeps the first two words: "To use this…" gives "To use".
    for (const QString& paragraph : paragraphs) openings << paragraph.section(' ', 0, 1);
    return openings;
  }

  // A pseudo-terminal pair. The window's port opens its host end through the environment
  // variables, and the tests read the peer end as the TNC.
  peertesting::PtyPair tncLine;
  // A bare listener standing in for a telnet cluster; nothing here accepts from it, so it only
  // gives the window somewhere to connect.
  QTcpServer cluster;
  platform::ScriptedDialogs dialogs;
};

// With no PackSpot.txt, the window shows its design values: no source, the design's port options,
// and only the list, Spot Last and Done usable.
TEST_F(SpottingWindow, AFirstRunShowsTheDesignWithNoSourceAndOnlyTheListAndButtonsToUse) {
  PacketSpotfrm& w = OpenWindow();
  EXPECT_EQ(ItemsOf(w.List1), QStringList({"None", "TNC", "Telnet", "AGW Packet Engine"}));
  EXPECT_EQ(w.List1.ListIndex(), -1);
  EXPECT_EQ(w.SpotSource, "");
  EXPECT_EQ(PortOptions(w), QStringList({"1", "19.2k", "None", "8", "1", "None", "None"}));
  EXPECT_TRUE(w.OptBand.Value());
  EXPECT_EQ(w.chkDX.Value(), 0);
  EXPECT_EQ(w.chkConvToHex.Value(), 0);
  EXPECT_EQ(w.txtHex.Text(), "");
  EXPECT_EQ(w.txtTelnetHost.Text(), "");
  EXPECT_EQ(EnabledGroups(w), (Enabled{false, false, false, false}));
  EXPECT_TRUE(w.List1.Enabled() && w.Command3.Enabled() && w.cmdDone.Enabled());
  EXPECT_FALSE(w.Label4.Visible());
  EXPECT_EQ(w.Timer1.Interval(), 333);
  EXPECT_FALSE(w.Timer1.Enabled());
  EXPECT_FALSE(w.txtSent.HasFocus()) << "activation without a source leaves the disabled send box alone";
  for (const char* handler : {"List1_Click", "Command1_Click", "Command2_Click", "Command3_Click", "cmdDone_Click",
                              "txtSent_KeyPress", "txtSent_Change", "Timer1_Timer", "Winsock1_DataArrival",
                              "Winsock1_Close", "Winsock1_Error", "Winsock1_Connect", "ReopenTimer_Timer",
                              "AGWProbe_Connect", "AGWProbe_Error", "optComm_Click", "optBaud12_Click",
                              "optBaud192_Click", "optParityOdd_Click", "optData7_Click", "optStop2_Click",
                              "optPowerDTR_Click", "Option4_Click"}) {
    EXPECT_TRUE(w.WiredHandlers().contains(handler)) << handler;
  }
  // The names above sample 23 of the 36 handlers; the total pins the rest.
  EXPECT_EQ(w.WiredHandlers().size(), 36) << "the fifteen and the 21 port options";

  // No source chosen is no source: Done opens nothing and claims nothing is listening.
  Click(w.cmdDone);
  EXPECT_FALSE(w.Label4.Visible());
  EXPECT_EQ(w.ReceivedText.Text(), "");
  EXPECT_FALSE(w.Visible());
}

TEST_F(SpottingWindow, TheLoadFitsTheWindowToTheScreenAtItsTopWithControlFontsGrowingAtMostByHalf) {
  // A screen of 19200 by 14400 is twice the design's size. design is built directly rather than
  // through Instance, and gives the sizes the loaded window is compared with.
  platform::Screen::SetSizeForTesting(19200, 14400);
  PacketSpotfrm design;
  PacketSpotfrm& w = Instance<PacketSpotfrm>();
  EXPECT_DOUBLE_EQ(w.Width(), design.Width() * 2);
  EXPECT_DOUBLE_EQ(w.Height(), design.Height() * 2);
  // Centred across, but placed at Top 2 rather than centred down the screen.
  EXPECT_DOUBLE_EQ(w.Left(), (19200 - w.Width()) / 2);
  EXPECT_DOUBLE_EQ(w.Top(), 2);
  EXPECT_DOUBLE_EQ(w.FontSize(), design.FontSize() * 2);
  const std::pair<const platform::Control*, const platform::Control*> scaled[] = {
      {&w.txtSent, &design.txtSent}, {&w.baud.optBaud96, &design.baud.optBaud96}, {&w.Label4, &design.Label4}};
  for (const auto& [control, designed] : scaled) {
    SCOPED_TRACE(control->Name().toStdString());
    EXPECT_DOUBLE_EQ(control->Left(), designed->Left() * 2);
    EXPECT_DOUBLE_EQ(control->Top(), designed->Top() * 2);
    EXPECT_DOUBLE_EQ(control->Width(), designed->Width() * 2);
    // Control fonts are capped at one and a half times, so they are compared with a tolerance
    // rather than exactly.
    EXPECT_NEAR(control->FontSize(), designed->FontSize() * 1.5, 0.01);
  }
}

TEST_F(SpottingWindow, EachSourceEnablesItsControlsShowsItsHelpAndCaptionsTheSendBox) {
  const struct {
    const char* source;
    Enabled enabled;
    QStringList help;
    const char* sendCaption;
  } cases[] = {
      {"TNC", {true, true, false, false}, {"To use", "One nice", "When you", "If the", "This code"},
       "Send text  (Ctrl C or Esc for TNC Command mode):"},
      {"Telnet", {true, false, true, false}, {"If you", "When you", "If the"}, "Type text to send and press enter:"},
      {"AGW Packet Engine",
       {true, false, false, false},
       {"This program", "- Download", "The file", "- Run", "- Click", "To send", ":C Varnek", "and press", "When you",
        "If the", "This code"},
       "Send text (use : to send cmds such as :C Varnek or :D)"},
      // None keeps the caption of the source before it.
      {"None",
       {false, false, false, false},
       {"Use this", "The list", "The program", "If you", "If you", "To use", "One nice", "This program", "- Download",
        "The file", "- Run", "- Click", "To send", ":C Varnek", "and press", "When you", "If the", "This code"},
       "Send text (use : to send cmds such as :C Varnek or :D)"},
  };
  PacketSpotfrm& w = OpenWindow();
  // The cases run in order on one window, so each choice follows the source before it; that is why
  // None's caption is the one left by the case above it. The DX box is checked before each choice
  // to show that choosing a source unchecks it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    Click(w.chkDX);
    ChooseSource(w, c.source);
    EXPECT_EQ(w.SpotSource, c.source);
    EXPECT_EQ(EnabledGroups(w), c.enabled);
    EXPECT_EQ(HelpOpenings(w), c.help);
    // After each choice the caret sits after the first character of the help.
    EXPECT_EQ(w.ReceivedText.SelStart(), 1);
    EXPECT_EQ(w.Label6.Caption(), c.sendCaption);
    EXPECT_EQ(w.chkDX.Value(), 0) << "every choice shows every line again";
  }
  // This source's instructions contain a break of their own, which is why "- Download" and "The
  // file" open separate paragraphs.
  EXPECT_TRUE(w.ReceivedText.Text().contains("- Download the freely available software from the AGW Packet Engine "
                                             "website.\r\n\r\nThe file to download is AGWPE.zip."));
  // The box shows the help once the click is over, with the caret after its first character.
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.txtUnProcessed.Text() == w.ReceivedText.Text(); }, peertesting::kBoundMs));
  EXPECT_EQ(w.txtUnProcessed.SelStart(), 1);
}

TEST_F(SpottingWindow, ChoosingTheTncAgainResetsTheLineSettingsButKeepsThePortAndThePowerLine) {
  PacketSpotfrm& w = OpenWindow();
  ChooseSource(w, "TNC");
  // Choosing the TNC sets 9.6k, no parity, 8 data bits, 1 stop bit and the RTS handshaking, with
  // 03 as the command character.
  EXPECT_EQ(PortOptions(w), QStringList({"1", "9.6k", "None", "8", "1", "None", "RTS"}));
  EXPECT_EQ(w.txtHex.Text(), "03");
  // Port 5 (index 4), 2400 baud, even parity, 7 data bits, 2 stop bits, DTR power and the second
  // handshaking option are set, and the port is opened, so the second choice has an open source
  // and changed values to reset.
  for (const platform::Control* option : {&w.optComm(4), &w.baud.optBaud24, &w.optParityEven, &w.bits.optData7,
                                           &w.bits.optStop2, &w.optPowerDTR, &w.Option2}) {
    Click(*option);
  }
  w.txtHex.SetText("1B");
  Click(w.Command1);
  ASSERT_TRUE(w.Label4.Visible());

  ChooseSource(w, "TNC");
  EXPECT_FALSE(w.Label4.Visible()) << "the choice closes the source first";
  // Only the port (5) and the power line (DTR) survive; the rest, including the hex box, returns
  // to the TNC values.
  EXPECT_EQ(PortOptions(w), QStringList({"5", "9.6k", "None", "8", "1", "DTR", "RTS"}));
  EXPECT_EQ(w.txtHex.Text(), "03");
}

TEST_F(SpottingWindow, OpenAndCloseReportInTheReceiveBoxAndClosingTwiceReportsOnce) {
  PacketSpotfrm& w = OpenWindow();
  ChooseSource(w, "TNC");
  Click(w.chkDX);
  Click(w.Command1);
  // Two reports, each followed by an empty line; an opening replaces whatever the box held before.
  const QString opening = "** Attempting to Open Port **\r\n\r\n** TNC Serial Port Open **\r\n\r\n";
  EXPECT_EQ(w.ReceivedText.Text(), opening);
  EXPECT_TRUE(w.Label4.Visible());
  EXPECT_TRUE(w.txtSent.HasFocus());
  EXPECT_TRUE(w.comComm1.PortOpen());
  EXPECT_TRUE(w.Timer1.Enabled());

  Click(w.Command2);
  // The second Close finds nothing open and adds no second report.
  Click(w.Command2);
  // The close report is preceded by a blank line of its own, so it follows the opening's trailing
  // break with four line ends in all.
  const QString closed = opening + "\r\n\r\n** Port Closed **";
  EXPECT_EQ(w.ReceivedText.Text(), closed);
  EXPECT_FALSE(w.Label4.Visible());
  EXPECT_FALSE(w.Timer1.Enabled());
  EXPECT_FALSE(w.comComm1.PortOpen());
  EXPECT_EQ(w.chkDX.Value(), 1) << "Open and Close leave the DX choice";

  // A port option closes an open source, once.
  Click(w.Command1);
  // Opening again replaces the box with the opening report, so when the baud option closes the
  // source, the text equals closed once more; the port option that follows finds nothing open and
  // adds nothing.
  Click(w.baud.optBaud48);
  Click(w.optComm(6));
  EXPECT_EQ(w.ReceivedText.Text(), closed);
  EXPECT_FALSE(w.Label4.Visible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.txtUnProcessed.Text() == w.ReceivedText.Text(); }, peertesting::kBoundMs));
}

// Done hides the window but keeps it loaded. It writes the main program's file as well as
// PackSpot.txt.
TEST_F(SpottingWindow, DoneWithNoSourceSavesBothFilesLaysOutTheMainWindowAndHides) {
  PacketSpotfrm& w = OpenWindow();
  ChooseSource(w, "None");
  Click(w.cmdDone);
  EXPECT_FALSE(w.Visible());
  EXPECT_TRUE(platform::IsLoaded<PacketSpotfrm>());
  EXPECT_FALSE(w.Label4.Visible());
  EXPECT_TRUE(QFile::exists(folder.filePath("corvaneprf.txt")));
  // The bytes read as 19200, N, 8, 1, port 1, power N, source None, then 0, 1, 0, #FALSE# and
  // three empty strings.
  EXPECT_EQ(SettingsBytes(),
            "\"19200\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n1\r\n\"N\"\r\n\"None\"\r\n0\r\n1\r\n0\r\n#FALSE#\r\n\"\"\r\n"
            "\"\"\r\n\"\"\r\n")
      << "port values as designed until the TNC is opened";
  const app::Form1& main = platform::Instance<app::Form1>();
  EXPECT_FALSE(main.txtDX.Visible() || main.lblDX.Visible()) << "no source opens no DX area";
  EXPECT_TRUE(HelpOpenings(w).startsWith("Use this")) << "nothing was opened";
}

TEST_F(SpottingWindow, DoneOpensAClosedSourceButLeavesAnOpenOneAsItIs) {
  PacketSpotfrm& w = OpenWindow();
  ChooseSource(w, "Telnet");
  PointAtCluster(w);
  Click(w.cmdDone);
  EXPECT_TRUE(w.Label4.Visible());
  // A telnet opening reports the host and port it connects to, not the serial port message.
  EXPECT_EQ(w.ReceivedText.Text(), QString("Attempting connection to: 127.0.0.1:%1\r\n\r\n").arg(cluster.serverPort()));

  ShowActive(w);
  // A line appended by hand marks the box. An opening would have replaced the box's text, so the
  // line's survival shows the second Done did not open again.
  w.ReceivedText.Append("DX de K1TTT: 144200.0 W1AW\r\n");
  Click(w.cmdDone);
  EXPECT_TRUE(w.Label4.Visible());
  EXPECT_TRUE(w.ReceivedText.Text().endsWith("W1AW\r\n")) << "not opened again";
}

TEST_F(SpottingWindow, SpotLastPutsTheTemplateWithTheLastCallAndSelectsThePlaceholder) {
  PacketSpotfrm& w = OpenWindow();
  ChooseSource(w, "Telnet");
  Click(w.Command3);
  // With LogCount at 0, the call comes from slot 0, which is empty, leaving the template with a
  // trailing blank.
  EXPECT_EQ(w.txtSent.Text(), "DX Frequency in kHz ") << "slot 0 of an empty log is empty";
  EXPECT_TRUE(w.txtSent.HasFocus());
  EXPECT_EQ(w.txtSent.SelText(), "Frequency in kHz");

  // With LogCount at 2, slot 2 holds the last call; the typed digits replace the selected
  // placeholder.
  logging::LogCalls.Set(1, "K1ABC");
  logging::LogCalls.Set(2, "W1AW");
  logging::LogCount = 2;
  Click(w.Command3);
  QTest::keyClicks(w.txtSent.Widget(), "144205");
  EXPECT_EQ(w.txtSent.Text(), "DX 144205 W1AW");

  logging::LogCount = 3;  // beyond the log: the box stays as it was
  Click(w.Command3);
  EXPECT_EQ(w.txtSent.Text(), "DX 144205 W1AW");
}

TEST_F(SpottingWindow, EscWithTelnetShowsEveryLineAndOpensTheSourceAndCtrlCReachesTheWindowFromTheSendBox) {
  PacketSpotfrm& w = OpenWindow();
  ChooseSource(w, "Telnet");
  PointAtCluster(w);
  Click(w.chkDX);
  // Esc on the list unchecks List DX Only, opens the closed telnet source and moves focus to the
  // send box.
  QTest::keyClick(w.List1.Widget(), Qt::Key_Escape);
  EXPECT_EQ(w.chkDX.Value(), 0);
  EXPECT_TRUE(w.Label4.Visible());
  EXPECT_TRUE(w.txtSent.HasFocus());
  EXPECT_EQ(w.txtSent.Text(), "");

  Click(w.chkDX);
  QTest::keyClicks(w.txtSent.Widget(), "sh/dx");
  // Ctrl C from the send box reaches the window and unchecks the DX box again, but types nothing.
  QTest::keyClick(w.txtSent.Widget(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(w.chkDX.Value(), 0);
  EXPECT_EQ(w.txtSent.Text(), "sh/dx");
}

TEST_F(SpottingWindow, TheCommandKeyPutsTheTncInCommandModeWithTheCharacterOfTheHexBox) {
  // The test reads what the window's port writes from the pair's peer end.
  peertesting::PtyEnd tnc(tncLine.PeerEnd());
  PacketSpotfrm& w = OpenWindow();
  ChooseSource(w, "TNC");
  Click(w.Command1);
  ASSERT_TRUE(w.comComm1.PortOpen());

  // In order on the line: the keys that send nothing come first.
  const struct {
    const char* hex;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } keys[] = {
      {"zz", Qt::Key_Escape, Qt::NoModifier},                      // no hex number: nothing goes
      {"03", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier},  // not Ctrl alone
      {"03", Qt::Key_C, Qt::ControlModifier},
      {"1b", Qt::Key_Escape, Qt::NoModifier},
  };
  // Each key uses the character whose hex is in the box at that moment. "zz" is no hex number and
  // Ctrl Shift C is not the command key, so only the last two keys send, 03 and then 1B.
  for (const auto& k : keys) {
    w.txtHex.SetText(k.hex);
    QTest::keyClick(w.txtSent.Widget(), k.key, k.modifiers);
  }
  std::string received;
  // Reads are added up until both bytes have come, since one read may return only part of them.
  ASSERT_TRUE(QTest::qWaitFor([&] { return (received += tnc.Read()).size() >= 2; }, peertesting::kBoundMs));
  EXPECT_EQ(received, "\x03\x1b");
  EXPECT_EQ(w.txtSent.Text(), "") << "the command keys type nothing";
  EXPECT_TRUE(w.txtSent.HasFocus());
}

// Once the TNC has been opened, its values are what Done saves: 9600, port 1, source TNC,
// handshaking 3 and the hex 03.
TEST_F(SpottingWindow, TheSettingsFileHoldsTheFourteenLinesOfAnOpenedTnc) {
  PacketSpotfrm& w = OpenWindow();
  ChooseSource(w, "TNC");
  Click(w.Command1);
  Click(w.cmdDone);
  EXPECT_EQ(SettingsBytes(),
            "\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n1\r\n\"N\"\r\n\"TNC\"\r\n0\r\n3\r\n0\r\n#FALSE#\r\n\"03\"\r\n"
            "\"\"\r\n\"\"\r\n");
  EXPECT_TRUE(w.comComm1.PortOpen()) << "Done leaves the source open";
}

TEST_F(SpottingWindow, ASavedWindowComesBackOpenWithItsChoicesAndItsFileUnchanged) {
  PacketSpotfrm& w = OpenWindow();
  ChooseSource(w, "Telnet");
  Click(w.OptList);
  ASSERT_TRUE(cluster.listen(QHostAddress::LocalHost, 0));
  const QByteArray port = QByteArray::number(cluster.serverPort());
  QTest::keyClicks(w.txtTelnetHost.Widget(), "127.0.0.1");
  QTest::keyClicks(w.txtTelnetPort.Widget(), port);
  Click(w.cmdDone);
  const QByteArray saved = SettingsBytes();
  // The last four lines are the list display (#TRUE#), the empty hex box, the port and the host.
  EXPECT_TRUE(saved.contains("\r\n#TRUE#\r\n\"\"\r\n\"" + port + "\"\r\n\"127.0.0.1\"\r\n"));
  // Unloading forces the next OpenWindow to load again from the file just saved.
  w.Unload();

  PacketSpotfrm& again = OpenWindow();
  EXPECT_EQ(again.List1.Text(), "Telnet");
  EXPECT_TRUE(again.OptList.Value());
  EXPECT_EQ(again.txtTelnetHost.Text(), "127.0.0.1");
  EXPECT_EQ(again.txtTelnetPort.Text(), port);
  EXPECT_EQ(EnabledGroups(again), (Enabled{true, false, true, false}));
  EXPECT_TRUE(again.Label4.Visible()) << "the saved source opens at once";
  EXPECT_TRUE(again.txtSent.HasFocus());
  Click(again.cmdDone);
  // Done with nothing changed rewrites the same bytes, so a load followed by a save round-trips
  // the file.
  EXPECT_EQ(SettingsBytes(), saved);
}

TEST_F(SpottingWindow, LoadsRestoreWhatTheFileHoldsAndStopAtAPortOutsideTheTen) {
  const struct {
    const char* name;
    SavedSettings file;
    const char* listed;
    QStringList options;
    const char* commSettingsAtOpen;  // nullptr: the load opens nothing
  } cases[] = {
      {"source in any case", {.port = 2, .power = "r", .source = "tnc", .handshake = 4}, "TNC",
       {"2", "4.8k", "Even", "7", "2", "RTS", "RTS OnOff"}, "4800,E,7,2"},
      {"baud with blanks", {.baud = "9600  ", .source = "TNC"}, "TNC",
       {"3", "9.6k", "Even", "7", "2", "DTR", "Xon Xoff"}, "9600,E,7,2"},
      {"unknown rate", {.baud = "57600", .source = "TNC"}, "TNC", {"3", "", "Even", "7", "2", "DTR", "Xon Xoff"},
       "57600,E,7,2"},
      {"handshaking outside the four", {.source = "TNC", .handshake = 7}, "TNC",
       {"3", "4.8k", "Even", "7", "2", "DTR", "None"}, "4800,E,7,2"},
      {"no source", {.source = "None"}, "None", {"3", "4.8k", "Even", "7", "2", "DTR", "Xon Xoff"}, nullptr},
      {"port 11", {.port = 11}, "Telnet", {"1", "19.2k", "None", "8", "1", "None", "None"}, nullptr},
      {"port 0 with a TNC", {.port = 0, .source = "TNC"}, "TNC", {"1", "19.2k", "None", "8", "1", "None", "None"},
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SavedSettings file = c.file;
    // Every file saves List DX Only as 1, to show that the load still leaves the box unchecked.
    file.dxOnly = 1;
    WriteSettings(file);
    PacketSpotfrm& w = OpenWindow();
    EXPECT_EQ(w.List1.Text(), c.listed);
    EXPECT_EQ(PortOptions(w), c.options);
    EXPECT_EQ(w.chkDX.Value(), 0) << "a saved \"List DX Only\" still loads unchecked";
    EXPECT_EQ(w.chkConvToHex.Value(), 1);
    EXPECT_TRUE(w.OptList.Value());
    EXPECT_EQ(w.txtHex.Text(), "1B");
    EXPECT_EQ(w.txtTelnetHost.Text(), "dxc.example.net");
    // A case opens its source during the load exactly when it gives comm settings. A port of 11 or
    // 0 stops the load, so the port options keep their design values, as the port 11 case shows
    // even with the default Telnet source.
    EXPECT_EQ(w.Label4.Visible(), c.commSettingsAtOpen != nullptr);
    if (c.commSettingsAtOpen != nullptr) {
      EXPECT_EQ(w.SpotCommSettings, c.commSettingsAtOpen);
    }
    // The loading flag is back to 0 after every load, stopped ones included.
    EXPECT_EQ(w.SpotLoading, 0);
    // Unloads everything and creates the main form again, so the next case loads from its own
    // file.
    platform::UnloadAll();
    platform::InstanceWithoutLoad<app::Form1>();
  }
}

TEST_F(SpottingWindow, ALoadStoppedAtItsPortLeavesTheListChoiceButNeitherTheTncControlsNorTheSource) {
  // The load stops at port 11 yet keeps TNC in the list, with its caption and help, while every
  // group stays disabled and nothing opens.
  WriteSettings({.port = 11, .source = "TNC"});
  PacketSpotfrm& w = OpenWindow();
  EXPECT_EQ(w.List1.Text(), "TNC");
  EXPECT_EQ(w.Label6.Caption(), "Send text  (Ctrl C or Esc for TNC Command mode):");
  EXPECT_EQ(HelpOpenings(w).front(), "To use");
  EXPECT_EQ(EnabledGroups(w), (Enabled{false, false, false, false}));
  EXPECT_FALSE(w.Label4.Visible());
  // Activated again with its send box disabled, the window goes on working.
  w.Hide();
  ShowActive(w);
  ChooseSource(w, "Telnet");
  EXPECT_EQ(EnabledGroups(w), (Enabled{true, false, true, false}));
}

TEST_F(SpottingWindow, AFailedSaveLeavesTheOldFileWhole) {
  WriteSettings({.source = "None"});
  const QByteArray old = SettingsBytes();
  PacketSpotfrm& w = OpenWindow();
  ChooseSource(w, "AGW Packet Engine");
  {
    // Within this block the save must leave the file unchanged, as the check after it shows.
    FullDisk disk;
    w.SavePacketSettings();
  }
  EXPECT_EQ(SettingsBytes(), old);
  // Outside the block, Done saves again and the new source reaches the file.
  Click(w.cmdDone);
  EXPECT_TRUE(SettingsBytes().contains("\"AGW Packet Engine\""));
}

}  // namespace
