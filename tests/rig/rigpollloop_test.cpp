// The poll loop with a rig that answers on the far end of a serial line: what goes to the rig on
// each tick, and what the operator then sees in the rig window and in the main window's band and
// mode.
#include "app/form1.h"
#include "app/globals.h"
#include "logging/globals.h"
#include "platform/clock.h"
#include "platform/deadline.h"
#include "rig/globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "answeringrig.h"
#include "rigwindowtesting.h"
#include "testbound.h"

namespace {

using platform::Instance;
using rig::RigControlfrm;

constexpr int kRigPort = 3;
using peertesting::kBoundMs;

QByteArray Hex(const char* pairs) { return QByteArray::fromHex(pairs); }

class RigPollLoop : public RigWindowTest {
 protected:
  void SetUp() override {
    RigWindowTest::SetUp();
    app::ContestType = 1;
    rigOnLine = std::make_unique<AnsweringRig>(kRigPort, RIGRESPONDER_PATH);
    LogOn("10 G", "PH");
  }

  AnsweringRig& rig() { return *rigOnLine; }
  static app::Form1& main() { return Instance<app::Form1>(); }

  // The main window's band and mode as the operator last chose them.
  static void LogOn(const QString& band, const QString& mode) {
    logging::CurrentBand = band;
    logging::CurrentMode = mode;
    main().Label21.SetCaption(band + "Hz");
    main().Label30.SetCaption(mode);
  }
  // The band and mode the main window shows: "144 MHz CW".
  static QString MainShows() { return main().Label21.Caption() + ' ' + main().Label30.Caption(); }

  // The rig chosen on the answering rig's port, polled as fast as the window offers.
  static void Start(RigControlfrm& w, const QString& rigName) {
    ChooseRig(w, rigName);
    Click(w.optComm(kRigPort - 1));
    Click(w.optPollFast);
    Click(w.Command1);
  }
  // Polled on the answering rig's port with the window's settings, then ticked by the test
  // alone: Test has run the first send tick.
  static void PollByTicks(RigControlfrm& w) {
    Click(w.optComm(kRigPort - 1));
    Click(w.Command1);
    w.tmrGetData.SetEnabled(false);
  }
  static void StartTicking(RigControlfrm& w, const QString& rigName) {
    ChooseRig(w, rigName);
    PollByTicks(w);
  }
  static void Tick(RigControlfrm& w) { w.tmrGetData.Tick(); }
  // A read tick once `count` reply bytes have arrived.
  static void ReadTickAfter(RigControlfrm& w, int count) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.comComm1.InBufferCount() >= count; }, kBoundMs))
        << w.comComm1.InBufferCount() << " of " << count;
    ASSERT_EQ(w.AwaitingReply, 1);
    Tick(w);
  }
  // What the rig has received, once it holds `count` bytes.
  QByteArray ReceivedOnce(int count) {
    QByteArray received;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (received = rig().Received()).size() >= count; }, kBoundMs))
        << received.toHex(' ').toStdString();
    return received;
  }
  // The clock stands still but where the test moves it: how long the rig has answered nothing is
  // the test's to say.
  static void UseFakeClock() { platform::Clock::SetFake(QDateTime(QDate(2024, 6, 8), QTime(18, 0)), -4); }

  using Answers = QList<std::pair<QByteArray, QByteArray>>;  // request, reply; an empty reply: none
  static int ReplyBytes(const Answers& answers) {
    int bytes = 0;
    for (const auto& [request, reply] : answers) bytes += static_cast<int>(reply.size());
    return bytes;
  }
  // The rig chosen and polled by ticks, its first poll answered so and read.
  void StartAnswered(RigControlfrm& w, const QString& rigName, const Answers& answers) {
    for (const auto& [request, reply] : answers) rig().Answer(request, reply);
    StartTicking(w, rigName);
    ReadTickAfter(w, ReplyBytes(answers));
  }
  // One more poll answered so: its send tick, then its read tick once the replies have arrived.
  void PollAnswered(RigControlfrm& w, const Answers& answers) {
    for (const auto& [request, reply] : answers) rig().Answer(request, reply);
    Tick(w);
    ReadTickAfter(w, ReplyBytes(answers));
  }
  static void TypeCommand(platform::TextBox& box, const QString& command) {
    QTest::mouseClick(box.Widget(), Qt::LeftButton);
    QTest::keyClick(box.Widget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box.Widget(), Qt::Key_Delete);
    QTest::keyClicks(box.Widget(), command);
  }

  std::unique_ptr<AnsweringRig> rigOnLine;
};

// Each family's answers for the rig on a frequency in CW, as the rig sends them.
struct FamilyCase {
  const char* rig;
  QList<std::pair<QByteArray, QByteArray>> answers;  // request, reply
  const char* frequencyShown;
  const char* mainShows;
};

QList<FamilyCase> FamilyCases() {
  const QByteArray ifRecord = "IF00144200000" + QByteArray(16, '0') + "30" + "0000;";
  return {
      {"Kenwood", {{"FA;", "FA00144200000;"}, {"MD;", "MD3;"}}, "144.20000", "144 MHz CW"},
      {"Elecraft", {{"FA;", "FA00050125000;"}, {"MD;", "MD7;"}}, "50.12500", "50 MHz CW"},
      {"Kenwood 2", {{"IF;", ifRecord}}, "144.20000", "144 MHz CW"},
      {"Yaesu FTdx9000", {{"FA;", "FA50125000;"}, {"MD0;", "MD03;"}}, "50.12500", "50 MHz CW"},
      {"Ten Tec Orion", {{"?AF\r", "@AF144200000\r"}, {"?RMM\r", "@RMM3\r"}}, "144.20000", "144 MHz CW"},
      // CI-V: the poll's echo first, then the rig's answer.
      {"Icom",
       {{Hex("FEFE64E003FD"), Hex("FEFE64E003FD" "FEFEE06403" "0000204401" "FD")},
        {Hex("FEFE64E004FD"), Hex("FEFE64E004FD" "FEFEE0640403" "01FD")}},
       "144.20000", "144 MHz CW"},
      {"Ten Tec Omni VI",
       {{Hex("FEFE04E003FD"), Hex("FEFE04E003FD" "FEFEE00403" "0000102302" "FD")},
        {Hex("FEFE04E004FD"), Hex("FEFE04E004FD" "FEFEE0040403" "01FD")}},
       "223.10000", "222 MHz CW"},
      {"Icom 735",
       {{Hex("FEFE64E003FD"), Hex("FEFE64E003FD" "FEFEE06403" "00002050" "FD")},
        {Hex("FEFE64E004FD"), Hex("FEFE64E004FD" "FEFEE0640403" "01FD")}},
       "50.20000", "50 MHz CW"},
      {"Yaesu", {{Hex("0000000003"), Hex("1442000002")}}, "144.20000", "144 MHz CW"},
      // HF rigs: 2847500 tens of Hz is 2B730C. No band of the log lies there: the mode follows.
      {"Yaesu 757 GX II", {{Hex("0000000010"), Hex("0000000000" "00758402" "02")}}, "28.47500", "10 GHz CW"},
      // The mode in the low digit of byte 8.
      {"Yaesu 1000", {{Hex("0000000210"), Hex("0002B730C0000002")}}, "28.47500", "10 GHz CW"},
      {"Yaesu 890", {{Hex("0000000210"), Hex("00002B730C000002")}}, "28.47500", "10 GHz CW"},
      {"Yaesu 990", {{Hex("0000000210"), Hex("002B730C00000002")}}, "28.47500", "10 GHz CW"},
      {"Yaesu 1000 D", {{Hex("0000000210"), Hex("002B730C00000002")}}, "28.47500", "10 GHz CW"},
      // The 920 has 6 m too: 50125000 Hz is 02FCD8C8 in hex; 1 is CW here.
      {"Yaesu 920", {{Hex("0000000210"), Hex("0002FCD8C8000001")}}, "50.12500", "50 MHz CW"},
      // 144200000 Hz is 08985140 in hex.
      {"Ten Tec Fnt Pnl", {{Hex("3F410D"), Hex("41089851400D")}, {Hex("3F4D0D"), Hex("4D33330D")}},
       "144.20000", "144 MHz CW"},
  };
}

TEST_F(RigPollLoop, EachFamilysAnswersMoveTheMainWindowToTheRigsBandAndMode) {
  for (const FamilyCase& c : FamilyCases()) {
    SCOPED_TRACE(c.rig);
    platform::UnloadIfLoaded<RigControlfrm>();  // a fresh window: nothing held from the last rig
    rig().Forget();
    for (const auto& [request, reply] : c.answers) rig().Answer(request, reply);
    LogOn("10 G", "PH");
    RigControlfrm& w = OpenWindow();
    Start(w, c.rig);
    EXPECT_TRUE(QTest::qWaitFor([&] { return MainShows() == c.mainShows && w.lblMode.Caption() == "CW"; }, kBoundMs))
        << MainShows().toStdString() << " / " << w.lblFreq.Caption().toStdString();
    EXPECT_EQ(w.lblFreq.Caption(), c.frequencyShown);
    EXPECT_TRUE(main().mnuCW.Checked());
  }
  EXPECT_TRUE(dialogs.MessageBoxes().empty());
}

TEST_F(RigPollLoop, AHiddenWindowStillHandsTheRigOnButItsLabelsKeepTheirText) {
  rig().Answer("FA;", "FA00144200000;");
  rig().Answer("MD;", "MD3;");
  RigControlfrm& w = OpenWindow();
  ChooseRig(w, "Kenwood");
  Click(w.optComm(kRigPort - 1));
  Click(w.optPollFast);
  Click(w.cmdDone);  // starts polling and hides the window
  ASSERT_FALSE(w.Visible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return MainShows() == "144 MHz CW"; }, kBoundMs)) << MainShows().toStdString();
  EXPECT_EQ(w.lblFreq.Caption(), "No Response");
  EXPECT_EQ(w.lblMode.Caption(), "No Response");
}

TEST_F(RigPollLoop, DontUseStopsTheModeAndAnUncheckedUseFrequencyTheBand) {
  rig().Answer("FA;", "FA00144200000;");
  rig().Answer("MD;", "MD3;");
  RigControlfrm& w = OpenWindow();
  {
    SCOPED_TRACE("mode not used");
    Click(w.OptDont);
    Start(w, "Kenwood");
    EXPECT_TRUE(QTest::qWaitFor([&] { return MainShows() == "144 MHz PH"; }, kBoundMs)) << MainShows().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.lblMode.Caption() == "CW"; }, kBoundMs));
    w.tmrGetData.SetEnabled(false);
  }
  {
    SCOPED_TRACE("frequency not used");
    LogOn("10 G", "PH");
    Click(w.OptRig);
    Click(w.chkFrequency);
    ASSERT_EQ(w.chkFrequency.Value(), 0);
    Start(w, "Kenwood");
    EXPECT_TRUE(QTest::qWaitFor([&] { return MainShows() == "10 GHz CW"; }, kBoundMs)) << MainShows().toStdString();
    // Many more polls, and the band stays.
    const int seen = rig().Received().count("FA;");
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig().Received().count("FA;") > seen + 3; }, kBoundMs));
    EXPECT_EQ(MainShows(), "10 GHz CW");
    EXPECT_EQ(w.lblFreq.Caption(), "144.20000");
  }
}

TEST_F(RigPollLoop, A757InAmShowsAmAndLeavesTheLogsMode) {
  rig().Answer(Hex("0000000010"), Hex("0000000000" "00758402" "04"));
  LogOn("10 G", "CW");
  RigControlfrm& w = OpenWindow();
  Start(w, "Yaesu 757 GX II");
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.lblMode.Caption() == "AM"; }, kBoundMs));
  EXPECT_EQ(w.lblFreq.Caption(), "28.47500");
  EXPECT_EQ(MainShows(), "10 GHz CW");
}

// The whole transcript of an opening and two send ticks: the wake-up, if the rig has one, then
// exactly the polls, so a command too short to go out is seen not to.
TEST_F(RigPollLoop, EachSendTickWritesWhatItsRigFamilyPolls) {
  const QByteArray yaesuWakeUp(5, '\0');
  const struct {
    const char* rig;
    const char* frequencyCommand;  // nullptr: the rig's own
    const char* modeCommand;
    QByteArray sent;
  } cases[] = {
      {"Kenwood", nullptr, nullptr, "FA;MD;FA;MD;"},
      {"Kenwood 2", nullptr, nullptr, "IF;IF;"},
      {"Ten Tec Orion", nullptr, "", "X\r?AF\r?AF\r"},
      {"Ten Tec Orion", nullptr, nullptr, "X\r?AF\r?RMM\r?AF\r?RMM\r"},
      {"Yaesu FTdx9000", nullptr, nullptr, "FA;MD0;"},
      // Two characters go out; one does not, but takes its turn.
      {"Yaesu FTdx9000", "FA", "M", "FA"},
      {"Yaesu FTdx9000", "F", "MD0;", "MD0;"},
      {"Icom", nullptr, nullptr, Hex("FEFE64E003FD" "FEFE64E004FD")},
      // Lower-case pairs count; a command of 16 characters is never sent but takes its turn.
      {"Icom", "fe fe 64 e0 03 f", "fe fe 64 e0 04 fd", Hex("FEFE64E004FD")},
      {"Icom", "FE FE 64 E0 03 FD", "FE FE 64 E0 04 F", Hex("FEFE64E003FD")},
      {"Ten Tec Omni VI", nullptr, nullptr, Hex("FEFE04E003FD" "FEFE04E004FD")},
      {"Ten Tec Fnt Pnl", nullptr, nullptr, Hex("3F410D" "3F4D0D")},
      // Seven characters hold three pairs, the last of one digit; six are too short.
      {"Ten Tec Fnt Pnl", "3F 41 0", "3F 4D ", Hex("3F4100")},
      {"Ten Tec Fnt Pnl", "3F 41 ", "3F 4D 0D", Hex("3F4D0D")},
      {"Yaesu 890", nullptr, nullptr, yaesuWakeUp + Hex("0000000210" "0000000210")},
      {"Yaesu 890", "00 00 00 02 1", nullptr, yaesuWakeUp},  // 13 characters: no poll at all
      {"Yaesu", nullptr, nullptr, yaesuWakeUp + Hex("0000000003" "0000000003")},
      {"Other", "FA;", "MD;", "FA;MD;FA;MD;"},
  };
  char marker = 'a';
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rig) + " " + c.sent.toHex(' ').toStdString());
    platform::UnloadIfLoaded<RigControlfrm>();
    RigControlfrm& w = OpenWindow();
    ChooseRig(w, c.rig);
    if (c.frequencyCommand) TypeCommand(w.txtFreq, c.frequencyCommand);
    if (c.modeCommand) TypeCommand(w.txtMode, c.modeCommand);
    const qsizetype before = rig().Received().size();
    PollByTicks(w);
    for (int tick = 0; tick < 3; ++tick) Tick(w);
    EXPECT_EQ(w.AwaitingReply, 0);
    ++marker;
    w.comComm1.SetOutput(QString(QChar(marker)));
    QByteArray received;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (received = rig().Received().mid(before)).endsWith(marker); }, kBoundMs))
        << received.toHex(' ').toStdString();
    received.chop(1);
    EXPECT_EQ(received.toHex(' '), c.sent.toHex(' '));
  }
}

TEST_F(RigPollLoop, OtherRigsHexCommandsGoAsBytesAndACommandThatIsNotHexIsNotSent) {
  RigControlfrm& w = OpenWindow();
  ChooseRig(w, "Other");
  Click(w.chkConvToHex);
  TypeCommand(w.txtFreq, "zz 01");
  TypeCommand(w.txtMode, "fe 0a");
  PollByTicks(w);
  for (int tick = 0; tick < 3; ++tick) Tick(w);
  EXPECT_EQ(ReceivedOnce(4).toHex(' '), "fe 0a fe 0a");
  EXPECT_EQ(w.AwaitingReply, 0);
}

TEST_F(RigPollLoop, EachReadTickParsesTheAnswerToTheCommandSentJustBefore) {
  // A rig that answers its mode poll with a frequency frame: never taken as the frequency.
  rig().Answer(Hex("FEFE64E004FD"), Hex("FEFEE06403" "0000104332" "FD" "FEFEE0640403" "01FD"));
  RigControlfrm& w = OpenWindow();
  StartTicking(w, "Icom");
  ASSERT_EQ(w.PollModeNext, 1);  // the frequency command went out, unanswered
  Tick(w);
  Tick(w);
  EXPECT_EQ(w.PollModeNext, 0);
  ReadTickAfter(w, 15);
  EXPECT_EQ(w.lblMode.Caption(), "CW");
  EXPECT_EQ(w.lblFreq.Caption(), "No Response");
  EXPECT_EQ(MainShows(), "10 GHz CW");
}

TEST_F(RigPollLoop, TheReadingAsShownBelowOneMegahertzAboveOneGigahertzAndInHex) {
  rig().Answer("FA;", "FA00000500000;");
  RigControlfrm& w = OpenWindow();
  StartTicking(w, "Kenwood");
  ReadTickAfter(w, 14);
  EXPECT_EQ(w.lblFreq.Caption(), ".50000");
  EXPECT_EQ(w.lblUnProcess.Caption(), "FA00000500000;");

  rig().Answer(Hex("FEFE64E003FD"), Hex("FEFE64E003FD" "FEFEE06403" "0000109612" "FD"));
  ChooseRig(w, "Icom");
  if (w.ChkConvHex.Value() == 0) Click(w.ChkConvHex);
  PollByTicks(w);
  ReadTickAfter(w, 17);
  EXPECT_EQ(w.lblFreq.Caption(), "1296.10000");
  EXPECT_EQ(w.lblUnProcess.Caption(), "FE FE 64 E0 03 FD FE FE E0 64 03 00 00 10 96 12 FD ");
  EXPECT_EQ(MainShows(), "1.3 GHz PH");
}

TEST_F(RigPollLoop, AMicrowaveFrequencyIsReadBackToTheHertz) {
  RigControlfrm& w = OpenWindow();
  const struct {
    const char* reply;
    double megahertz;
    const char* shown;
  } cases[] = {{"FA10368100000;", 10368.1, "10368.10000"},
               {"FA10368123456;", 10368.123456, "10368.12346"},
               {"FA00144200001;", 144.200001, "144.20000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    rig().Answer("FA;", c.reply);
    StartTicking(w, "Kenwood");
    ReadTickAfter(w, 14);
    EXPECT_EQ(w.RigFrequency, c.megahertz);
    EXPECT_EQ(w.lblFreq.Caption(), c.shown);
  }
}

TEST_F(RigPollLoop, AReplySplitAcrossTwoReadTicksIsTakenWhenWhole) {
  rig().Answer("FA;", QList<QByteArray>{"FA0001442", "0000;FA00144200000;"});
  rig().Answer("MD;", "MD3;");
  RigControlfrm& w = OpenWindow();
  StartTicking(w, "Kenwood");
  ReadTickAfter(w, 13);
  EXPECT_EQ(w.lblFreq.Caption(), "No Response");  // a cut frequency is not read
  EXPECT_EQ(w.lblMode.Caption(), "CW");
  EXPECT_EQ(MainShows(), "10 GHz CW");
  Tick(w);
  ReadTickAfter(w, 23);
  EXPECT_EQ(w.lblFreq.Caption(), "144.20000");
  EXPECT_EQ(MainShows(), "144 MHz CW");
}

TEST_F(RigPollLoop, ASilentRigLeavesTheLabelsAndHandsNothingOn) {
  UseFakeClock();  // the values stay for as long as a loss takes to notice
  rig().Answer("FA;", "FA00144200000;");
  RigControlfrm& w = OpenWindow();
  StartTicking(w, "Kenwood");
  ReadTickAfter(w, 14);
  ASSERT_EQ(w.lblFreq.Caption(), "144.20000");
  ASSERT_EQ(MainShows(), "144 MHz PH");
  rig().Forget();
  LogOn("10 G", "PH");
  const int before = rig().Received().size();
  Tick(w);
  ReceivedOnce(before + 6);  // the poll went out, and no answer comes
  Tick(w);
  EXPECT_EQ(w.AwaitingReply, 0);
  EXPECT_EQ(w.lblFreq.Caption(), "144.20000");
  EXPECT_EQ(w.lblUnProcess.Caption(), "FA00144200000;");
  EXPECT_EQ(MainShows(), "10 GHz PH");
  EXPECT_EQ(w.Label2.Caption(), "Polling Rig") << "a silent rig is still polled";
  EXPECT_TRUE(dialogs.MessageBoxes().empty());
}

// What a Kenwood's poll may find on the line that tells nothing: the answers to "FA;" and "MD;".
struct NothingThatReads {
  const char* what;
  QByteArray frequencyReply;  // empty: no answer
  QByteArray modeReply;
};
const NothingThatReads kNoise{"noise", Hex("1397A500FF3B"), Hex("E44D44")};
const NothingThatReads kAnswersOfOtherRigs[] = {
    kNoise,
    {"a cut answer", "FA0001442", "MD"},
    {"the FTdx9000's answers", "FA50125000;", "MD03;"},
    {"an Icom's answers", Hex("FEFEE06403" "0025120500" "FD"), Hex("FEFEE0640403" "01FD")},
};

TEST_F(RigPollLoop, AnAnswerThatTellsNothingIsShownUnprocessedAndHandsNothingOnNorDoesTestAgain) {
  UseFakeClock();  // the values stay for as long as a loss takes to notice
  for (const NothingThatReads& c : kAnswersOfOtherRigs) {
    SCOPED_TRACE(c.what);
    platform::UnloadIfLoaded<RigControlfrm>();
    rig().Answer("FA;", "FA00144200000;");
    rig().Answer("MD;", "MD1;");
    RigControlfrm& w = OpenWindow();
    StartTicking(w, "Kenwood");
    ReadTickAfter(w, 18);
    ASSERT_EQ(MainShows(), "144 MHz PH");
    LogOn("10 G", "CW");  // the operator goes on by hand
    rig().Answer("FA;", c.frequencyReply);
    rig().Answer("MD;", c.modeReply);
    Tick(w);
    ReadTickAfter(w, static_cast<int>(c.frequencyReply.size() + c.modeReply.size()));
    EXPECT_EQ(w.lblUnProcess.Caption(), QString::fromLatin1(c.frequencyReply + c.modeReply));
    EXPECT_EQ(w.lblFreq.Caption(), "144.20000");
    EXPECT_EQ(MainShows(), "10 GHz CW");

    Click(w.Command2);
    Click(w.Command1);  // Test again: nothing from the last run is taken as the rig's answer
    w.tmrGetData.SetEnabled(false);
    ReadTickAfter(w, static_cast<int>(c.frequencyReply.size() + c.modeReply.size()));
    EXPECT_EQ(w.lblFreq.Caption(), "No Response");
    EXPECT_EQ(w.lblMode.Caption(), "No Response");
    EXPECT_EQ(MainShows(), "10 GHz CW");
  }
}

// The binary families have no markers: a device that sends zeros, or a Kenwood's text, must not
// read as a frequency or a mode.
TEST_F(RigPollLoop, ABinaryRigsAnswerThatTellsNothingLeavesTheReadingAndTheMainWindow) {
  UseFakeClock();  // the values stay for as long as a loss takes to notice
  const struct {
    const char* rig;
    QByteArray poll;
    QByteArray answer;  // in CW
    const char* shown;
    QByteArray nothing;
  } cases[] = {
      {"Yaesu", Hex("0000000003"), Hex("1442000002"), "144.20000", Hex("0000000000")},
      {"Yaesu", Hex("0000000003"), Hex("1442000002"), "144.20000", "FA00014250000;"},
      {"Yaesu 757 GX II", Hex("0000000010"), Hex("0000000000" "00758402" "02"), "28.47500", "FA00144200000;MD3;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rig) + " " + c.nothing.toHex(' ').toStdString());
    platform::UnloadIfLoaded<RigControlfrm>();
    rig().Forget();
    RigControlfrm& w = OpenWindow();
    StartAnswered(w, c.rig, {{c.poll, c.answer}});
    PollAnswered(w, {{c.poll, c.answer}});  // a new frequency is taken once two answers agree
    ASSERT_EQ(w.lblFreq.Caption(), c.shown);
    ASSERT_EQ(MainShows().right(2), "CW");
    LogOn("10 G", "CW");
    rig().Answer(c.poll, c.nothing);
    Tick(w);
    ReadTickAfter(w, static_cast<int>(c.nothing.size()));
    EXPECT_EQ(w.lblFreq.Caption(), c.shown);
    EXPECT_EQ(w.lblMode.Caption(), "CW");
    EXPECT_EQ(MainShows(), "10 GHz CW");
  }
}

TEST_F(RigPollLoop, CommandsStillWaitingToGoOutAreNotJoinedByAPoll) {
  RigControlfrm& w = OpenWindow();
  StartTicking(w, "Kenwood");
  Tick(w);
  const QByteArray backlog(256 * 1024, 'x');
  const int before = ReceivedOnce(6).size();
  rig().Hold();
  w.comComm1.SetOutput(QString::fromLatin1(backlog));
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.comComm1.OutBufferCount() > 0; }, kBoundMs));
  Tick(w);  // a send tick with the buffer busy
  EXPECT_EQ(w.AwaitingReply, 1);
  rig().Release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.comComm1.OutBufferCount() == 0; }, kBoundMs));
  Tick(w);
  Tick(w);  // the next send tick finds the buffer empty
  const QByteArray received = ReceivedOnce(before + backlog.size() + 6).mid(before);
  EXPECT_EQ(received, backlog + "FA;MD;");
}

// The rig's adapter pulled out mid-poll and plugged in again on the same path, the rig then on
// another band.
class RigPulledOut : public RigPollLoop {
 protected:
  static constexpr const char* kLost = "Rig Lost, Retrying";

  // Polled by the window's own timer until the main window follows the rig on 144.2 MHz.
  RigControlfrm& PollFollowed() {
    rig().Answer("FA;", "FA00144200000;");
    RigControlfrm& w = Instance<RigControlfrm>();
    Start(w, "Kenwood");
    EXPECT_TRUE(QTest::qWaitFor([&] { return MainShows() == "144 MHz PH"; }, kBoundMs)) << MainShows().toStdString();
    return w;
  }
  // Pulls the rig out and waits for the window to say so, in its status and one box more.
  void PullOutAndWaitForTheBox(const RigControlfrm& w) {
    const std::size_t boxes = dialogs.MessageBoxes().size();
    rig().PullOut();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w.Label2.Caption() == kLost && dialogs.MessageBoxes().size() == boxes + 1; }, kBoundMs))
        << w.Label2.Caption().toStdString() << ", boxes " << dialogs.MessageBoxes().size();
  }
  // Plugs the rig in again, now on 50.125 MHz; what it received starts afresh.
  void PlugInOnSixMetres() {
    rig().PlugIn();
    rig().Answer("FA;", "FA00050125000;");
  }
  bool FollowedOnSixMetres(const RigControlfrm& w) {
    return MainShows() == "50 MHz PH" && w.lblFreq.Caption() == "50.12500" && w.Label2.Caption() == "Polling Rig";
  }
};

TEST_F(RigPulledOut, TheWindowSaysSoOnceWithTheReasonAndPollsAgainByItselfOnceTheRigIsBack) {
  const struct {
    const char* when;
    bool triedWhileAway;
  } cases[] = {{"back before the first retry", false}, {"back after a retry found nothing", true}};
  OpenWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    LogOn("10 G", "PH");
    RigControlfrm& w = PollFollowed();
    const int beeps = dialogs.Beeps();
    const std::size_t boxes = dialogs.MessageBoxes().size();
    PullOutAndWaitForTheBox(w);
    ASSERT_EQ(dialogs.MessageBoxes().size(), boxes + 1);
    const platform::MessageBoxShown box = dialogs.MessageBoxes().back();
    EXPECT_EQ(box.title, "Invalid Comm Settings.");
    EXPECT_EQ(box.style, platform::MsgBoxStyle::OKOnly | platform::MsgBoxStyle::Information);
    EXPECT_TRUE(box.prompt.startsWith(QString(kInvalidCommSettings) + "\r\n\r\n")) << box.prompt.toStdString();
    EXPECT_TRUE(box.prompt.contains("the device of serial port 3, failed: Input/output error"))
        << box.prompt.toStdString();
    EXPECT_EQ(dialogs.Beeps(), beeps + 1);
    // No frequency or mode is shown as if it were current.
    EXPECT_TRUE(w.Label2.Visible());
    EXPECT_EQ(w.lblFreq.Caption(), "No Response");
    EXPECT_EQ(w.lblMode.Caption(), "No Response");
    EXPECT_TRUE(w.Command2.Enabled());
    LogOn("10 G", "PH");
    if (c.triedWhileAway) {
      w.tmrReopenPort.Tick();
      EXPECT_EQ(w.Label2.Caption(), kLost);
    }

    PlugInOnSixMetres();
    EXPECT_TRUE(QTest::qWaitFor([&] { return FollowedOnSixMetres(w); }, kBoundMs))
        << MainShows().toStdString() << ", " << w.Label2.Caption().toStdString();
    EXPECT_TRUE(Polling(w));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig().Received().count("FA;MD;") >= 2; }, kBoundMs))
        << rig().Received().toStdString();
    EXPECT_EQ(dialogs.MessageBoxes().size(), boxes + 1) << "one box each time the rig goes";
  }
}

TEST_F(RigPulledOut, TestWhileTheRigIsGoneIsRefusedAndStopsTheRetriesAndDoneOnceItIsBackPollsAtOnce) {
  OpenWindow();
  RigControlfrm& w = PollFollowed();
  PullOutAndWaitForTheBox(w);
  Click(w.Command1);
  ASSERT_EQ(dialogs.MessageBoxes().size(), 2u);
  EXPECT_EQ(dialogs.MessageBoxes().back().prompt, kInvalidCommSettings);
  EXPECT_FALSE(Polling(w));
  EXPECT_FALSE(w.Label2.Visible());
  EXPECT_FALSE(w.tmrReopenPort.Enabled());

  PlugInOnSixMetres();
  Click(w.cmdDone);  // which hides the window: its displays rest
  EXPECT_TRUE(Polling(w));
  EXPECT_EQ(w.Label2.Caption(), "Polling Rig");
  EXPECT_TRUE(QTest::qWaitFor([&] { return MainShows() == "50 MHz PH"; }, kBoundMs)) << MainShows().toStdString();
  EXPECT_EQ(dialogs.MessageBoxes().size(), 2u);
}

// A device back on the rig's port that answers nothing that reads, or nothing at all: nothing
// from before the loss is shown as current and the main window keeps what the operator chose
// meanwhile, until the rig's first valid answer.
TEST_F(RigPulledOut, BackAnsweringNothingThatReadsTheWindowShowsNoResponseUntilTheFirstValidAnswer) {
  std::vector<NothingThatReads> cases(std::begin(kAnswersOfOtherRigs), std::end(kAnswersOfOtherRigs));
  cases.push_back({"silence", "", ""});
  OpenWindow();
  for (const NothingThatReads& c : cases) {
    SCOPED_TRACE(c.what);
    LogOn("10 G", "PH");
    RigControlfrm& w = PollFollowed();
    PullOutAndWaitForTheBox(w);
    LogOn("10 G", "CW");
    rig().PlugIn();
    if (!c.frequencyReply.isEmpty()) rig().Answer("FA;", c.frequencyReply);
    if (!c.modeReply.isEmpty()) rig().Answer("MD;", c.modeReply);
    w.tmrReopenPort.Tick();  // the retry comes without its few seconds' wait
    const QString shown = QString::fromLatin1(c.frequencyReply);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return rig().Received().count("FA;MD;") >= 4 && w.lblUnProcess.Caption().startsWith(shown); }, kBoundMs))
        << rig().Received().toStdString() << " / " << w.lblUnProcess.Caption().toStdString();
    EXPECT_EQ(w.lblFreq.Caption(), "No Response");
    EXPECT_EQ(w.lblMode.Caption(), "No Response");
    EXPECT_EQ(w.Label2.Caption(), kLost);
    EXPECT_EQ(MainShows(), "10 GHz CW");

    rig().Answer("FA;", "FA00050125000;");
    rig().Answer("MD;", "MD1;");
    EXPECT_TRUE(QTest::qWaitFor([&] { return FollowedOnSixMetres(w); }, kBoundMs))
        << MainShows().toStdString() << ", " << w.Label2.Caption().toStdString();
  }
}

// The binary Yaesus answer their poll with a block that carries no marker and no check, each
// model in a layout of its own.
struct YaesuModel {
  const char* rig;
  QByteArray poll;
  QByteArray (*block)(double megahertz, std::uint8_t modeByte);
  std::uint8_t cw;
  std::uint8_t phone;
  QList<std::uint8_t> noModes;  // mode bytes that are none of the rig's
  QList<double> untunable;      // frequencies its block holds that the rig does not tune
  // A Kenwood's "FA00014250000;" reads as a 1000's block on 12.45955 MHz, in PH: only its not
  // agreeing with the next block keeps it out.
  bool refusesAKenwoodsFrequency;
};

qint64 UnitsOf(double megahertz, double unitsPerMegahertz) { return qRound64(megahertz * unitsPerMegahertz); }
QByteArray Zeros(int count) { return QByteArray(count, '\0'); }
QByteArray BigEndian(qint64 value, int bytes) {
  return QByteArray::fromHex(QByteArray::number(value, 16).rightJustified(2 * bytes, '0'));
}
QByteArray Bcd10Hz(double megahertz) {
  return QByteArray::fromHex(QByteArray::number(UnitsOf(megahertz, 1e5)).rightJustified(8, '0'));
}

QByteArray FiveByteAnswer(double megahertz, std::uint8_t mode) { return Bcd10Hz(megahertz) + static_cast<char>(mode); }
QByteArray Block757(double megahertz, std::uint8_t mode) {
  QByteArray bcd = Bcd10Hz(megahertz);
  std::reverse(bcd.begin(), bcd.end());
  return Zeros(5) + bcd + static_cast<char>(mode);
}
QByteArray Block890(double megahertz, std::uint8_t mode) {
  return Zeros(2) + BigEndian(UnitsOf(megahertz, 1e5), 3) + Zeros(2) + static_cast<char>(mode) + Zeros(2);
}
QByteArray Block990(double megahertz, std::uint8_t mode) {
  return Zeros(1) + BigEndian(UnitsOf(megahertz, 1e5), 3) + Zeros(3) + static_cast<char>(mode) + Zeros(2);
}
// The 1000's field starts with the low digit of byte 2.
QByteArray Block1000(double megahertz, std::uint8_t mode) {
  const QByteArray field = QByteArray::number(UnitsOf(megahertz, 1e5), 16).rightJustified(6, '0');
  return QByteArray::fromHex("000" + field + "00000" + QByteArray(1, static_cast<char>(mode)).toHex() + "0000");
}
QByteArray Block920(double megahertz, std::uint8_t mode) {
  return Zeros(1) + BigEndian(UnitsOf(megahertz, 1e6), 4) + Zeros(2) + static_cast<char>(mode) + Zeros(2);
}

QList<YaesuModel> YaesuModels() {
  const QByteArray statusPoll = Hex("0000000210");
  // The HF rigs' field holds up to 167.77215 MHz; a text's "000" reads as 31.58064 MHz.
  const QList<double> beyondHf = {31.58064, 144.2, 163.18269};
  return {
      {"Yaesu", Hex("0000000003"), FiveByteAnswer, 0x02, 0x01, {0x05, 0x10}, {0.05}, true},
      {"Yaesu 757 GX II", Hex("0000000010"), Block757, 0x02, 0x01, {0x06}, {144.2, 432.1}, true},
      {"Yaesu 890", statusPoll, Block890, 0x02, 0x01, {0x08, 0x0A}, beyondHf, true},
      {"Yaesu 990", statusPoll, Block990, 0x02, 0x01, {0x08, 0x0A}, beyondHf, true},
      {"Yaesu 1000 D", statusPoll, Block990, 0x02, 0x01, {0x08, 0x0A}, beyondHf, true},
      {"Yaesu 1000", statusPoll, Block1000, 0x02, 0x01, {0x08, 0x0A}, {50.125, 144.2, 161.8}, false},
      // The 920 takes any mode digit but 1 as "PH".
      {"Yaesu 920", statusPoll, Block920, 0x01, 0x02, {}, {56.5, 617.0, 1296.1, 4068.0}, true},
  };
}

class YaesuBlockRig : public RigPollLoop {
 protected:
  static Answers Answering(const YaesuModel& model, const QByteArray& reply) { return {{model.poll, reply}}; }
  // Whether the rig window and the main window show the rig on `shown` MHz in `mode`.
  static bool Follows(const RigControlfrm& w, const char* shown, const char* mode) {
    return w.lblFreq.Caption() == shown && w.lblMode.Caption() == mode && MainShows() == QString("10 GHz ") + mode;
  }
  // A fresh window polling the rig fast, which follows it on 14.235 MHz in CW.
  RigControlfrm& FollowedOn14(const YaesuModel& model) {
    platform::UnloadIfLoaded<RigControlfrm>();
    rig().Forget();
    LogOn("10 G", "PH");
    RigControlfrm& w = OpenWindow();
    Click(w.optPollFast);
    const Answers on14 = Answering(model, model.block(14.235, model.cw));
    StartAnswered(w, model.rig, on14);
    PollAnswered(w, on14);
    EXPECT_TRUE(Follows(w, "14.23500", "CW"));
    return w;
  }
};

TEST_F(YaesuBlockRig, OneBlockOfANewFrequencyMovesNothingAndTwoAgreeingBlocksDo) {
  UseFakeClock();
  for (const YaesuModel& model : YaesuModels()) {
    SCOPED_TRACE(model.rig);
    platform::UnloadIfLoaded<RigControlfrm>();
    rig().Forget();
    LogOn("10 G", "PH");
    const Answers on14 = Answering(model, model.block(14.235, model.cw));
    const Answers on28 = Answering(model, model.block(28.475, model.phone));
    RigControlfrm& w = OpenWindow();
    StartAnswered(w, model.rig, on14);
    EXPECT_EQ(w.lblFreq.Caption(), "No Response") << "the first block awaits the next one too";
    EXPECT_EQ(MainShows(), "10 GHz PH");
    PollAnswered(w, on14);
    EXPECT_TRUE(Follows(w, "14.23500", "CW"));

    for (const Answers& block : {on28, on14, on28}) {  // a glitch between good blocks, twice
      PollAnswered(w, block);
      EXPECT_TRUE(Follows(w, "14.23500", "CW")) << block[0].second.toHex(' ').toStdString();
    }
    PollAnswered(w, on28);
    EXPECT_TRUE(Follows(w, "28.47500", "PH"));
    PollAnswered(w, Answering(model, model.block(28.475, model.cw)));
    EXPECT_TRUE(Follows(w, "28.47500", "CW")) << "a new mode on the held frequency is taken at once";
    EXPECT_EQ(w.Label2.Caption(), "Polling Rig");
  }
}

// What the tester's line carried with a binary Yaesu chosen: nothing of it reads as the rig, even
// when it comes again and again. The blocks of frequencies the rig cannot tune would move the
// main window's band (50 and 144 MHz, 1.3 GHz) or show far off the rig's range.
TEST_F(YaesuBlockRig, AnotherFamilysAnswersAndLineNoiseLeaveTheReadingAndTheMainWindow) {
  UseFakeClock();
  std::mt19937 random(890);
  for (const YaesuModel& model : YaesuModels()) {
    SCOPED_TRACE(model.rig);
    RigControlfrm& w = FollowedOn14(model);
    QList<QByteArray> noise = {"FA00014250000;"};
    if (model.refusesAKenwoodsFrequency) noise << "FA00014250000;" << "FA00014250000;MD3;" << "FA00014250000;MD3;";
    noise << "IF00014250000" + QByteArray(16, '0') + "30" + "0000;" << Hex("0000F8FF3D000001")
          << model.block(7.0, model.phone);  // a block in the rig's range, once
    for (const std::uint8_t mode : model.noModes) noise << model.block(28.475, mode) << model.block(28.475, mode);
    for (const double megahertz : model.untunable) {
      noise << model.block(megahertz, model.phone) << model.block(megahertz, model.phone);
    }
    for (int k = 0; k < 12; ++k) {
      QByteArray bytes(static_cast<int>(random() % 24) + 1, '\0');
      for (char& byte : bytes) byte = static_cast<char>(random());
      noise << bytes;
    }
    for (const QByteArray& reply : noise) {
      PollAnswered(w, Answering(model, reply));
      EXPECT_TRUE(Follows(w, "14.23500", "CW")) << reply.toHex(' ').toStdString() << ": " << MainShows().toStdString()
                                                << " / " << w.lblFreq.Caption().toStdString();
    }
  }
}

// Blocks in the rig's range that never agree are no answer: the rig window shows No Response
// after as many polls as when the rig falls silent, and nothing of them reaches the main window.
// Two agreeing blocks are then followed again.
TEST_F(YaesuBlockRig, BlocksThatNeverAgreeShowNoResponseAfterAsManyPollsAsSilence) {
  constexpr int kPollMs = 500;
  constexpr int kMostPolls = 20;
  UseFakeClock();
  for (const YaesuModel& model : YaesuModels()) {
    SCOPED_TRACE(model.rig);
    const auto pollsUntilNoResponse = [&](RigControlfrm& w, const std::function<QByteArray(int)>& replyOfPoll) {
      for (int poll = 1; poll <= kMostPolls; ++poll) {
        platform::Clock::Advance(kPollMs);
        PollAnswered(w, Answering(model, replyOfPoll(poll)));
        EXPECT_EQ(MainShows(), "10 GHz CW");
        if (w.lblFreq.Caption() == "No Response") return poll;
      }
      return kMostPolls + 1;
    };
    const int silent = pollsUntilNoResponse(FollowedOn14(model), [](int) { return QByteArray(); });
    EXPECT_LE(silent, kMostPolls);

    RigControlfrm& w = FollowedOn14(model);
    const int changing = pollsUntilNoResponse(w, [&](int poll) { return model.block(7.0 + poll * 0.01, model.phone); });
    EXPECT_EQ(changing, silent);
    EXPECT_EQ(w.lblMode.Caption(), "No Response");
    EXPECT_EQ(w.Label2.Caption(), "Polling Rig");

    const Answers on28 = Answering(model, model.block(28.475, model.phone));
    PollAnswered(w, on28);
    PollAnswered(w, on28);
    EXPECT_EQ(w.lblFreq.Caption(), "28.47500");
    EXPECT_EQ(MainShows(), "10 GHz PH");
  }
}

// A rig that stays on its port but answers nothing valid: silence, noise, another rig's answers.
// Once a loss would have been noticed, nothing it told before is shown as current; its first
// valid answer is followed again.
TEST_F(RigPollLoop, ARigAnsweringNothingValidShowsNoResponseOnceALossWouldBeNoticed) {
  const Answers kenwoodOn2m = {{"FA;", "FA00144200000;"}, {"MD;", "MD3;"}};
  const QByteArray hfBlock = Hex("00002B730C00000201");  // an 890's 28.475 MHz, CW
  const struct {
    const char* what;
    const char* rig;
    platform::OptionButton RigControlfrm::*rate;
    int limitMs;  // polled at the rate, the time a loss takes to notice
    Answers valid;
    int pollsToFollow;
    const char* shown;
    Answers nothing;
  } cases[] = {
      {"a Kenwood sending noise", "Kenwood", &RigControlfrm::optPollFast, 3000, kenwoodOn2m, 1, "144.20000",
       {{"FA;", kNoise.frequencyReply}, {"MD;", kNoise.modeReply}}},
      {"a Kenwood gone silent", "Kenwood", &RigControlfrm::optPollMed, 3000, kenwoodOn2m, 1, "144.20000",
       {{"FA;", ""}, {"MD;", ""}}},
      {"a Kenwood polled every 10 s, sending another rig's answers", "Kenwood", &RigControlfrm::optReallySlow,
       30000, kenwoodOn2m, 1, "144.20000", {{"FA;", "FA50125000;"}, {"MD;", "MD03;"}}},
      {"an 890 sending a Kenwood's answer", "Yaesu 890", &RigControlfrm::optPollFast, 3000,
       {{Hex("0000000210"), hfBlock}}, 2, "28.47500", {{Hex("0000000210"), "FA00014250000;"}}},
      {"an 890 gone silent", "Yaesu 890", &RigControlfrm::optPollSlow, 6000, {{Hex("0000000210"), hfBlock}}, 2,
       "28.47500", {{Hex("0000000210"), ""}}},
  };
  UseFakeClock();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::UnloadIfLoaded<RigControlfrm>();
    rig().Forget();
    LogOn("10 G", "PH");
    RigControlfrm& w = OpenWindow();
    Click(w.*c.rate);
    StartAnswered(w, c.rig, c.valid);
    for (int poll = 1; poll < c.pollsToFollow; ++poll) PollAnswered(w, c.valid);
    ASSERT_EQ(w.lblFreq.Caption(), c.shown);
    LogOn("10 G", "PH");  // the operator goes on by hand

    PollAnswered(w, c.nothing);
    platform::Clock::Advance(c.limitMs / 2);
    PollAnswered(w, c.nothing);
    EXPECT_EQ(w.lblFreq.Caption(), c.shown) << "within the time a loss takes to notice";
    EXPECT_EQ(w.lblMode.Caption(), "CW");
    platform::Clock::Advance(c.limitMs);
    PollAnswered(w, c.nothing);
    EXPECT_EQ(w.lblFreq.Caption(), "No Response");
    EXPECT_EQ(w.lblMode.Caption(), "No Response");
    EXPECT_EQ(w.Label2.Caption(), "Polling Rig");
    EXPECT_EQ(MainShows(), "10 GHz PH");
    platform::Clock::Advance(c.limitMs);
    PollAnswered(w, c.nothing);
    EXPECT_EQ(MainShows(), "10 GHz PH") << "nothing held is handed on meanwhile";

    for (int poll = 0; poll < c.pollsToFollow; ++poll) PollAnswered(w, c.valid);
    EXPECT_EQ(w.lblFreq.Caption(), c.shown);
    EXPECT_EQ(w.lblMode.Caption(), "CW");
    EXPECT_EQ(MainShows().right(2), "CW");
  }
  EXPECT_TRUE(dialogs.MessageBoxes().empty());
}

// The rig is not asked while it is tuned, and its late answer is dropped: the time a change takes
// is no time it left unanswered, or every step of a scan would blank the display.
TEST_F(RigPollLoop, ATuningIsNoTimeTheRigLeftUnanswered) {
  UseFakeClock();
  RigControlfrm& w = OpenWindow();
  StartAnswered(w, "Kenwood", {{"FA;", "FA00144200000;"}, {"MD;", "MD3;"}});
  ASSERT_EQ(w.lblFreq.Caption(), "144.20000");
  w.tmrGetData.SetInterval(0);  // polled, its ticks still the test's
  w.tmrGetData.SetEnabled(true);
  platform::Clock::Advance(2500);
  w.ChangeFrequency(144.3);
  platform::Clock::Advance(1000);
  PollAnswered(w, {{"FA;", ""}, {"MD;", ""}});
  EXPECT_EQ(w.lblFreq.Caption(), "144.20000");
  EXPECT_EQ(w.lblMode.Caption(), "CW");
}

TEST_F(RigPollLoop, ModeFromTheFrequencyOfTheSubBandsStrictlyInside) {
  RigControlfrm& w = Instance<RigControlfrm>();
  const struct {
    float megahertz;
    const char* mode;
  } cases[] = {{14.0f, "held"}, {14.15f, "held"}, {3.6f, "held"}, {14.1f, "CW"}, {14.2f, "PH"},
               {432.1f, "held"}, {144.05f, "CW"}, {144.2f, "PH"}, {3.4f, "held"}, {0.0f, "held"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.megahertz);
    w.RigFrequency = c.megahertz;
    w.RigMode = "held";
    w.ModeFromFrequency();
    EXPECT_EQ(w.RigMode, c.mode);
  }
}

TEST_F(RigPollLoop, ModeByFrequencyOverridesTheRigsMode) {
  rig().Answer("FA;", "FA00144050000;");
  rig().Answer("MD;", "MD1;");
  RigControlfrm& w = OpenWindow();
  Click(w.OptFreq);
  StartTicking(w, "Kenwood");
  ReadTickAfter(w, 18);
  EXPECT_EQ(w.lblMode.Caption(), "CW");
  EXPECT_EQ(MainShows(), "144 MHz CW");
}

// The Pegasus is read from its exchange file on every read tick; it has no port.
class PegasusPolling : public RigPollLoop {
 protected:
  void SetUp() override {
    RigPollLoop::SetUp();
    qputenv("CORVANE_PEGASUS_DIR", QFile::encodeName(exchange.path()));
  }
  void TearDown() override {
    qunsetenv("CORVANE_PEGASUS_DIR");
    RigPollLoop::TearDown();
  }
  void WriteOut(const QByteArray& content) { ASSERT_TRUE(WriteFile(OutPath(), content)); }
  static bool WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
  }
  // Whatever stands at PEGASUS.OUT taken away.
  void RemoveOut() const {
    const QFileInfo out(OutPath());
    if (out.isDir() && !out.isSymLink()) {
      ASSERT_TRUE(QDir().rmdir(OutPath()));
    } else {
      QFile::remove(OutPath());
    }
  }
  QString OutPath() const { return exchange.filePath("PEGASUS.OUT"); }
  QString InPath() const { return exchange.filePath("PEGASUS.IN"); }

  // The Pegasus polled, its reads then made by the test alone; the window still counts as polling,
  // so it tunes the rig.
  static RigControlfrm& StartPegasus() {
    RigControlfrm& w = OpenWindow();
    ChooseRig(w, "Ten Tec Pegasus");
    Click(w.Command1);  // which runs the first send tick
    w.tmrGetData.SetInterval(0);
    return w;
  }
  // One read of the exchange file, as a read tick makes it.
  static void ReadExchange(RigControlfrm& w) {
    if (w.AwaitingReply == 0) Tick(w);
    Tick(w);
  }
  // Reads the file and waits for the count of boxes shown, then gives the event loop a few more
  // reads to show more.
  void ExpectBoxesNamingTheFile(RigControlfrm& w, std::size_t count) {
    ReadExchange(w);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs.MessageBoxes().size() >= count; }, kBoundMs));
    for (int read = 0; read < 3; ++read) {
      ReadExchange(w);
      QCoreApplication::processEvents();
    }
    ASSERT_EQ(dialogs.MessageBoxes().size(), count);
    const platform::MessageBoxShown& box = dialogs.MessageBoxes().back();
    EXPECT_TRUE(box.prompt.startsWith("The rig's exchange file could not be read: ")) << box.prompt.toStdString();
    EXPECT_TRUE(box.prompt.endsWith("  " + OutPath())) << box.prompt.toStdString();
    EXPECT_EQ(box.title, "Error Reading Frequency");
  }
  // A frequency change from the tune panel or a spot: what reaches PEGASUS.IN.
  QByteArray TunedTo(RigControlfrm& w, double megahertz) {
    QFile::remove(InPath());
    w.ChangeFrequency(megahertz);
    EXPECT_TRUE(Polling(w));
    QFile in(InPath());
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(not written)");
  }

  QTemporaryDir exchange;
};

TEST_F(PegasusPolling, TheExchangeFilesModeReachesTheMainWindow) {
  const struct {
    const char* content;  // nullptr: no file
    const char* modeShown;
    const char* mainShows;
  } cases[] = {
      {"144.2,\"CW\"\r\n", "CW", "144 MHz CW"},
      {"144.2,\"cw\"\r\n", "PH", "144 MHz PH"},
      {"14.25,\"\"\r\n", "", "10 GHz CW"},
      {nullptr, "No Response", "10 GHz CW"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content ? c.content : "no file");
    platform::UnloadIfLoaded<RigControlfrm>();
    RemoveOut();
    if (c.content) WriteOut(c.content);
    LogOn("10 G", "CW");
    RigControlfrm& w = OpenWindow();
    StartTicking(w, "Ten Tec Pegasus");
    EXPECT_FALSE(w.comComm1.PortOpen());
    EXPECT_EQ(w.AwaitingReply, 1);
    Tick(w);
    EXPECT_EQ(w.AwaitingReply, 0);
    EXPECT_EQ(w.lblMode.Caption(), c.modeShown);
    EXPECT_EQ(MainShows(), c.mainShows);
  }
}

// What stands at PEGASUS.OUT but is no exchange file: the operator is told once which file it is,
// the rig window shows no reading, and nothing read from it reaches the main window or PEGASUS.IN.
TEST_F(PegasusPolling, AnExchangeFileThatCannotBeTakenIsNamedOnceAndNothingIsTakenOrWrittenFromIt) {
  const auto file = [](const QByteArray& content) {
    return [content](const QString& path) { return WriteFile(path, content); };
  };
  const struct {
    const char* what;
    std::function<bool(const QString&)> make;
  } cases[] = {
      {"a FIFO", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0; }},
      {"a link to /dev/zero", [](const QString& path) { return QFile::link("/dev/zero", path); }},
      {"a folder", [](const QString& path) { return QDir().mkdir(path); }},
      {"a file longer than an exchange file", file("144.2,\"CW\"\r\n" + QByteArray(2048, ' '))},
      {"a huge file", file(QByteArray(5 * 1024 * 1024, '1'))},
      {"an empty file", file("")},
      {"a file cut before the mode", file("144.2")},
      {"a file cut within the mode", file("144.2,\"C")},
      {"a file of noise", file(Hex("1397A500FF3B"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::UnloadIfLoaded<RigControlfrm>();
    RemoveOut();
    ASSERT_TRUE(c.make(OutPath()));
    LogOn("10 G", "PH");
    const std::size_t boxes = dialogs.MessageBoxes().size();
    RigControlfrm& w = StartPegasus();
    ExpectBoxesNamingTheFile(w, boxes + 1);
    EXPECT_EQ(w.lblFreq.Caption(), "No Response");
    EXPECT_EQ(w.lblMode.Caption(), "No Response");
    EXPECT_EQ(MainShows(), "10 GHz PH");
    EXPECT_EQ(TunedTo(w, 14.25), "(not written)");
  }
}

// A file that appears after Test is followed; one replaced by a FIFO mid-session is named again
// each time it goes bad after reading well, and the rig window forgets what it read before.
TEST_F(PegasusPolling, AFileThatAppearsLaterIsFollowedAndOneReplacedByAFifoIsNamedEachTimeItGoesBad) {
  LogOn("10 G", "PH");
  RigControlfrm& w = StartPegasus();
  ReadExchange(w);
  EXPECT_EQ(w.lblFreq.Caption(), "No Response");
  WriteOut("144.2,\"CW\"\r\n");
  ReadExchange(w);
  EXPECT_EQ(w.lblFreq.Caption(), "144.20000");
  EXPECT_EQ(MainShows(), "144 MHz CW");
  for (std::size_t time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    RemoveOut();
    ASSERT_EQ(::mkfifo(QFile::encodeName(OutPath()).constData(), 0644), 0);
    LogOn("10 G", "PH");
    ExpectBoxesNamingTheFile(w, time);
    EXPECT_EQ(w.lblFreq.Caption(), "No Response");
    EXPECT_EQ(w.lblMode.Caption(), "No Response");
    EXPECT_EQ(MainShows(), "10 GHz PH");
    EXPECT_EQ(TunedTo(w, 14.25), "(not written)");

    RemoveOut();
    WriteOut("50.125,\"CW\"\r\n");
    ReadExchange(w);
    EXPECT_EQ(w.lblFreq.Caption(), "50.12500");
    EXPECT_EQ(MainShows(), "50 MHz CW");
  }
  EXPECT_EQ(TunedTo(w, 14.25), "14.25\r\nCW\r\n");
  EXPECT_EQ(dialogs.MessageBoxes().size(), 2u);
}

// Runs the event loop until every action of the platform clock due by now has run.
void RunWhatIsDue(const RigControlfrm& w) {
  bool reached = false;
  platform::AtClockTime(w.Widget(), platform::Now(), [&reached] { reached = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return reached; }, kBoundMs));
}

// The control program rewrites PEGASUS.OUT in place: a read may meet it empty or cut. Such a read
// tells nothing, and the file is read again shortly; the operator is told only of one that stays
// so, once.
TEST_F(PegasusPolling, AnExchangeFileCaughtMidRewriteIsReadAgainAndNamedOnlyWhenItStaysCut) {
  const struct {
    const char* what;
    QByteArray caught;
    const char* then;  // nullptr: it stays as caught
  } cases[] = {
      {"truncated, then written", "", "432.1,\"CW\"\r\n"},
      {"cut within the frequency", "43", "432.1,\"CW\"\r\n"},
      {"cut after the frequency's point", ".", ".5,\"CW\"\r\n"},
      {"cut within the mode", "432.1,\"C", "432.1,\"CW\"\r\n"},
      {"left empty", "", nullptr},
      {"left cut", "432.1,\"C", nullptr},
  };
  UseFakeClock();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::UnloadIfLoaded<RigControlfrm>();
    RemoveOut();
    WriteOut("144.2,\"PH\"\r\n");
    LogOn("10 G", "PH");
    const std::size_t boxes = dialogs.MessageBoxes().size();
    RigControlfrm& w = StartPegasus();
    ReadExchange(w);
    ASSERT_EQ(w.lblFreq.Caption(), "144.20000");

    WriteOut(c.caught);
    ReadExchange(w);
    RunWhatIsDue(w);
    EXPECT_EQ(dialogs.MessageBoxes().size(), boxes);
    EXPECT_EQ(w.lblFreq.Caption(), "144.20000");
    EXPECT_EQ(MainShows(), "144 MHz PH");

    if (c.then) WriteOut(c.then);
    platform::Clock::Advance(1000);
    RunWhatIsDue(w);
    if (c.then) {
      ReadExchange(w);
      EXPECT_EQ(w.lblMode.Caption(), "CW");
      EXPECT_EQ(MainShows().right(2), "CW");
      EXPECT_EQ(dialogs.MessageBoxes().size(), boxes);
    } else {
      ExpectBoxesNamingTheFile(w, boxes + 1);
      EXPECT_EQ(w.lblFreq.Caption(), "No Response");
      EXPECT_EQ(MainShows(), "144 MHz PH");
    }
  }
}

// Nothing to wait for: what is no regular file is named at the read that meets it.
TEST_F(PegasusPolling, AFifoOrAFolderInPlaceOfTheFileIsNamedWithoutWaiting) {
  UseFakeClock();
  const std::function<bool(const QString&)> makes[] = {
      [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0; },
      [](const QString& path) { return QDir().mkdir(path); }};
  for (const auto& make : makes) {
    platform::UnloadIfLoaded<RigControlfrm>();
    RemoveOut();
    ASSERT_TRUE(make(OutPath()));
    const std::size_t boxes = dialogs.MessageBoxes().size();
    RigControlfrm& w = StartPegasus();
    ReadExchange(w);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs.MessageBoxes().size() == boxes + 1; }, kBoundMs));
  }
}

}  // namespace
