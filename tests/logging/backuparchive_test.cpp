// The two copies of the log that leave the program: the backup file written every 16th refresh
// tick, and the archive copy of the log database made from the File menu.

#include "app/form1.h"
#include "app/globals.h"
#include "logdatabasefixture.h"
#include "logging/globals.h"
#include "logging/logstore.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/instances.h"
#include "platform/paths.h"

#include "anotherpc.h"
#include "damagedfiles.h"
#include "formtesting.h"
#include "filecallfaults.h"
#include "mainwindowonfreshlog.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using logging::LogCount;

// Builds one log row in the nine-field order the table and the backup use: call, received report,
// received grid, sent report, own grid, date, time, band, mode. Only the call and the time vary,
// so rows made here are always dated 2024/03/02 on 144 M phone.
QStringList Contact(const QString& call, const QString& time = QStringLiteral("12:00:00")) {
  return {call, "59", "FN20", "57", "FN31", "2024/03/02", time, "144 M", "PH"};
}

// The main window of a fixed station W1AB/P in FN31 on 144 M phone, on a shared log, at 20:30
// local time on 2 March 2024, five hours behind UTC.
class LogCopiesTest : public LogDatabaseTest {
 protected:
  // The base SetUp runs first because it provides dir_ and path_, which the module values below
  // point at. The program folder receives the backup file, and the BACKUP folder under the data
  // folder is where the archive save dialog starts. Both folders must exist before the form is
  // shown.
  void SetUp() override {
    LogDatabaseTest::SetUp();
    SetFixedStationInFN31OnTwoMetrePhone();
    app::ContestType = 1;
    app::OwnCall = QStringLiteral("W1AB/P");
    app::LogFilePath = path_;
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("program")));
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("Corvane/BACKUP")));
    app::ProgramDir = dir_.filePath(QStringLiteral("program"));
    app::DataFolder = dir_.filePath(QStringLiteral("Corvane"));
    ShowActive(form);
    form.txtCall.SetFocus();
  }

  // Types the four entry boxes with real key clicks and presses Return in the sent report box,
  // which commits the contact as an operator would. The own grid, date, time, band and mode come
  // from the station set up and the fixed clock. 20:30 local plus five hours gives a stored stamp
  // of 2024/03/03 01:30:00.
  void TypeAndLog(const QString& call) {
    QTest::keyClicks(form.txtCall.Widget(), call);
    QTest::keyClicks(form.txtRSTR.Widget(), "59");
    QTest::keyClicks(form.txtSec.Widget(), "FN20");
    QTest::keyClicks(form.txtRSTS.Widget(), "57");
    QTest::keyClick(form.txtRSTS.Widget(), Qt::Key_Return);
  }
  // Drives the refresh timer by hand. The backup tests tick in multiples of 16 because one backup
  // is written on each 16th tick.
  void Ticks(int count) {
    for (int tick = 0; tick < count; ++tick) form.Timer3.Tick();
  }
  // The in-memory log arrays are 1-based and filled from slot 1 to LogCount. The result is empty
  // when LogCount is 0.
  QStringList CallsInMemory() const {
    QStringList calls;
    for (std::int32_t slot = 1; slot <= LogCount; ++slot) calls << logging::LogCalls[slot];
    return calls;
  }

  // Both paths are built from dir_ so that they match the folders SetUp creates. The archive name
  // joins the part of the own call before the slash with the local date.
  QString BackupPath() const { return dir_.filePath(QStringLiteral("program/BckUpLog.dat")); }
  QString ArchivePath() const { return dir_.filePath(QStringLiteral("Corvane/BACKUP/W1AB2024-03-02.mdb")); }

  // Records every message box, beep and file dialog instead of showing it. An answer such as a
  // chosen file or Cancel is queued before the action that asks for it.
  platform::ScriptedDialogs dialogs;
  app::Form1& form = platform::InstanceWithoutLoad<app::Form1>();
};

// ---- Backup file

TEST_F(LogCopiesTest, TheBackupHoldsEveryContactOfTheLogHeldOneLineOfNineQuotedValuesEach) {
  // The second row keeps its short time, 11:59, and the expected backup repeats it as stored. The
  // backup therefore copies values without reformatting them.
  InsertFromAnotherPc(path_, Contact("K2XY", "12:01:00"));
  InsertFromAnotherPc(path_, {"K1AB", "55", "FN42", "59", "FN31", "2024/03/02", "11:59", "1.3 G", "CW"});
  // WorkList brings the two rows stored by the other PC into memory, so after the local commit the
  // in-memory log holds three contacts.
  form.WorkList();
  TypeAndLog("W1AW");
  ASSERT_EQ(LogCount, 3);

  // Exactly one backup.
  Ticks(16);

  // Each contact is one line of nine values, each value quoted, separated by commas and ended by
  // CR LF. The locally logged contact carries its UTC date, the day after the other two.
  EXPECT_EQ(FileContents(BackupPath()),
            "\"K1AB\",\"55\",\"FN42\",\"59\",\"FN31\",\"2024/03/02\",\"11:59\",\"1.3 G\",\"CW\"\r\n"
            "\"K2XY\",\"59\",\"FN20\",\"57\",\"FN31\",\"2024/03/02\",\"12:01:00\",\"144 M\",\"PH\"\r\n"
            "\"W1AW\",\"59\",\"FN20\",\"57\",\"FN31\",\"2024/03/03\",\"01:30:00\",\"144 M\",\"PH\"\r\n");

  // Empties the table behind this PC's back. The next 16 ticks reload the log (LogCount becomes 0)
  // and rewrite the backup as an empty file rather than removing it.
  ExecuteFromAnotherPc(path_, "delete from tbllog");
  Ticks(16);
  EXPECT_EQ(LogCount, 0);
  EXPECT_TRUE(QFile::exists(BackupPath()));
  EXPECT_EQ(FileContents(BackupPath()), "") << "an empty log gives an empty file";
  // The contact logged on this PC is now missing from the file, and across all 16 ticks this
  // yields exactly one message box.
  ASSERT_EQ(dialogs.MessageBoxes().size(), 1u) << "W1AW, logged here, is named";
  EXPECT_EQ(dialogs.MessageBoxes()[0].title, "Contacts Missing From Log");
}

// The first BackupLog leaves a known good backup to compare against. The log then grows to 14001
// contacts, so the next backup is far larger than the space the disk fault allows and fails
// partway through.
TEST_F(LogCopiesTest, ABackupThatFailsPartWayLeavesTheLastBackupWholeAndIsSaidOnceASession) {
  InsertFromAnotherPc(path_, Contact("K2XY"));
  form.WorkList();
  form.BackupLog();
  const QByteArray lastBackup = FileContents(BackupPath());
  ASSERT_FALSE(lastBackup.isEmpty());
  FillLog(path_, 14000);
  form.WorkList();
  ASSERT_EQ(LogCount, 14001);

  {
    // Inside this block every write beyond 64 KB fails. Leaving the block lifts the fault before
    // the direct BackupLog below.
    const FullDisk diskFull(64 * 1024);  // the full log takes about 900 KB
    Ticks(16 * 3);                       // three backups
  }

  EXPECT_EQ(FileContents(BackupPath()), lastBackup);
  // Only the backup itself is left in the program folder: a failed backup leaves no partial or
  // temporary file next to it.
  EXPECT_EQ(QDir(app::ProgramDir).entryList(QDir::Files), QStringList{"BckUpLog.dat"}) << "nothing left beside it";
  ASSERT_EQ(dialogs.MessageBoxes().size(), 1u) << "said once, not at every backup";
  // The prompt is the system's error text, two spaces, then the backup file path.
  EXPECT_EQ(dialogs.MessageBoxes()[0].prompt,
            "The backup file could not be written: No space left on device  " + BackupPath());
  EXPECT_EQ(dialogs.MessageBoxes()[0].title, "Error Backing Up Log");
  EXPECT_EQ(dialogs.MessageBoxes()[0].style, platform::MsgBoxStyle::OKOnly);
  // With space back, a direct backup writes all 14001 lines. The error was already shown this
  // session, so no further box appears.
  form.BackupLog();
  EXPECT_EQ(FileContents(BackupPath()).count("\r\n"), 14001);
  EXPECT_EQ(dialogs.MessageBoxes().size(), 1u);
}

// ---- Archive copy

const QString ArchiveInformation = QStringLiteral(
    "This function is designed to create a permanent copy of your currently open log file following the contest.  "
    "It can only be run if this is the only PC connected to the log file.  If others are also connected, you will "
    "receive a 'Permission Denied' error.\r\n\r\n"
    "This program also creates a backup of your log file automatically every 15 minutes during the contest.\r\n\r\n"
    "To open your log file at a later date, click File > Combine or Restore from Backup.");

class ArchiveTest : public LogCopiesTest {
 protected:
  // Triggers the File menu action just as a click would, including the information box that always
  // comes first.
  void Archive() { form.mnuArchive.Action()->trigger(); }

  // What the operator sees of logging afterwards: the next contact is stored and the poll
  // brings other PCs' contacts.
  void ExpectLoggingWorks(const QString& nextCall) {
    // Checks that the archive left the program in its normal logging state. The connection is
    // open, the poll timer runs, and the current directory is back at the program folder. A local
    // commit must add exactly one row on file, and a single poll tick must bring in a row another
    // PC stored.
    EXPECT_TRUE(logging::LogConnection.IsOpen());
    EXPECT_TRUE(form.Timer3.Enabled());
    EXPECT_EQ(platform::CurDir(), platform::NativePath(app::ProgramDir));
    const qsizetype rowsBefore = RowsOnFile(path_).size();
    TypeAndLog(nextCall);
    EXPECT_EQ(RowsOnFile(path_).size(), rowsBefore + 1);
    InsertFromAnotherPc(path_, Contact("K9EL", "23:00:00"));
    form.Timer3.Tick();
    EXPECT_TRUE(CallsInMemory().contains("K9EL"));
  }
};

TEST_F(ArchiveTest, ExplainsItselfThenOffersTheCallsStemAndTodaysDateInTheBackupFolder) {
  // Cancel is queued before the archive runs, so the save dialog returns without a file.
  dialogs.CancelFileDialog();
  Archive();

  ASSERT_EQ(dialogs.MessageBoxes().size(), 1u) << "Cancel shows nothing more";
  EXPECT_EQ(dialogs.MessageBoxes()[0].prompt, ArchiveInformation);
  EXPECT_EQ(dialogs.MessageBoxes()[0].title, "Archive Information");
  EXPECT_EQ(dialogs.MessageBoxes()[0].style, platform::MsgBoxStyle::OKOnly);
  ASSERT_EQ(dialogs.CommonDialogs().size(), 1u);
  const platform::CommonDialogShown& save = dialogs.CommonDialogs()[0];
  EXPECT_EQ(save.kind, platform::CommonDialogKind::Save);
  // The offered name is the BACKUP folder, the call's stem and the local date, joined with
  // backslashes. For this station that is W1AB plus 2024-03-02 plus .mdb.
  EXPECT_EQ(save.fileName, app::DataFolder + "\\BACKUP\\W1AB2024-03-02.mdb");
  EXPECT_EQ(save.initDir, app::DataFolder + "\\BACKUP");
  EXPECT_EQ(save.filter, "Log Files (*.mdb) | *.mdb");
  EXPECT_EQ(save.filterIndex, 1);
  EXPECT_EQ(save.flags, platform::CommonDialogFlags::OverwritePrompt);
  // Cancel writes nothing into the folder.
  EXPECT_TRUE(QDir(app::DataFolder + "/BACKUP").isEmpty());
}

// Another PC logging as fast as any station ever could, on a connection and a thread of its own:
// contacts T1, T2, ... a few milliseconds apart. The pause lets readers in: a writer that never
// lets go of the file starves every other PC's reads, whatever they are.
class BusyWriter {
 public:
  // The thread starts inside the constructor and runs Run on the encoded file name, which it
  // captures by value. The atomics it reads are declared before thread_, so they already exist
  // when it starts.
  explicit BusyWriter(const QString& path) : thread_([this, name = QFile::encodeName(path)] { Run(name); }) {}
  // Stopping in the destructor joins the thread, so it never outlives the flags it uses.
  ~BusyWriter() { Stop(); }
  BusyWriter(const BusyWriter&) = delete;
  BusyWriter& operator=(const BusyWriter&) = delete;

  // Sets the flag before joining so the loop can end. The joinable check lets an explicit Stop be
  // followed safely by the destructor's Stop.
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  int Stored() const { return stored_; }
  bool Failed() const { return failed_; }
  // Waits, with a bound, until the writer has stored more than count contacts.
  bool WaitBeyond(int count) const {
    // The wait is bounded to one minute. It returns false when the writer failed or the minute ran
    // out before the count was passed.
    const QDeadlineTimer deadline(std::chrono::minutes(1));
    while (stored_ <= count && !failed_ && !deadline.hasExpired()) std::this_thread::yield();
    return stored_ > count;
  }

 private:
  // Opens the existing log for reading and writing without creating it. The 30-second busy timeout
  // makes each insert wait out locks held by other connections, including the archive, instead of
  // failing at once. One prepared insert is reused for T1, T2, and so on: bind, step, reset.
  void Run(const QByteArray& name) {
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(db, 30000);
      sqlite3_prepare_v2(db, "insert into tbllog values (?, '59', 'FN20', '57', 'FN31', '2024/03/02', '12:00:00', "
                             "'144 M', 'PH')", -1, &insert, nullptr);
    }
    // If the open or the prepare failed, insert stays null and the loop never runs, which leaves
    // failed_ set.
    for (int n = 1; insert != nullptr && !stop_; ++n) {
      const QByteArray call = "T" + QByteArray::number(n);
      // SQLITE_TRANSIENT makes SQLite copy the text, because call is destroyed at the end of each
      // iteration.
      const bool stored = sqlite3_bind_text(insert, 1, call.constData(), int(call.size()), SQLITE_TRANSIENT) ==
                              SQLITE_OK &&
                          sqlite3_step(insert) == SQLITE_DONE;
      // The reset happens before the success check so the statement is left reusable whichever way
      // the step went.
      sqlite3_reset(insert);
      if (!stored) break;
      ++stored_;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Any end of the loop that Stop did not ask for, such as a failed bind or step, counts as
    // failure.
    failed_ = !stop_;
    // sqlite3_finalize and sqlite3_close_v2 both accept null, so cleanup also covers a failed
    // open.
    sqlite3_finalize(insert);
    sqlite3_close_v2(db);
  }

  std::atomic<bool> stop_{false};
  std::atomic<bool> failed_{false};
  std::atomic<int> stored_{0};
  std::thread thread_;  // last: it starts once the values it uses exist
};

TEST_F(ArchiveTest, TheCopyIsTheWholeLogAsItStoodAtOneMomentWhileAnotherPcWrites) {
  // FillLog stores 14000 contacts whose calls begin with K; the copy is checked for all of them
  // below.
  FillLog(path_, 14000);
  form.WorkList();
  BusyWriter otherPc(path_);
  // The writer is seen storing contacts before the archive starts, so the copy is made while
  // writes are running.
  ASSERT_TRUE(otherPc.WaitBeyond(20));
  const int storedBefore = otherPc.Stored();
  dialogs.ChooseFile(ArchivePath());

  Archive();

  const int storedAfter = otherPc.Stored();
  // The writer must still store contacts after the archive, which shows the archive released its
  // hold on the file.
  EXPECT_TRUE(otherPc.WaitBeyond(storedAfter)) << "the other PC logs on after the archive";
  otherPc.Stop();
  EXPECT_FALSE(otherPc.Failed());
  // The only box expected is the archive information. The stream shows the last prompt if any
  // other box appears.
  ASSERT_EQ(dialogs.MessageBoxes().size(), 1u) << dialogs.MessageBoxes().back().prompt.toStdString();

  platform::Connection copy;
  ASSERT_NO_THROW(copy.Open(ArchivePath()));
  platform::Recordset rows;
  rows.Open(QStringLiteral("pragma integrity_check"), copy);
  EXPECT_EQ(rows.Fields(0), "ok");
  rows.Close();
  rows.Open(QStringLiteral("select count(*) from tbllog where calls like 'K%'"), copy);
  EXPECT_EQ(rows.Fields(0), "14000");
  rows.Close();
  // The other PC's contacts are T1 to Tn without a gap: a copy of one moment.
  rows.Open(QStringLiteral("select count(*), min(cast(substr(calls, 2) as integer)), "
                           "max(cast(substr(calls, 2) as integer)) from tbllog where calls like 'T%'"),
            copy);
  // The T rows in the copy must run from T1 to T-copied with no gap, and copied must lie between
  // the counts taken before and after. For example, with 25 stored before and 40 after, the copy
  // holds T1 to Tk for a single k from 25 to 40.
  const int copied = rows.Fields(0).toInt();
  EXPECT_GE(copied, storedBefore);
  EXPECT_LE(copied, storedAfter);
  EXPECT_EQ(rows.Fields(1), "1");
  EXPECT_EQ(rows.Fields(2).toInt(), copied);
  rows.Close();
  ExpectLoggingWorks("W1AW");
}

TEST_F(ArchiveTest, CancelOrACopyThatFailsLeavesLoggingWorking) {
  // Each case gives a different answer to the save dialog, says whether an error box is expected,
  // and names the next call. The next calls differ so that the second round's check commit does
  // not repeat the first round's contact.
  const struct {
    const char* name;
    std::function<void()> answer;
    bool reported;
    const char* nextCall;
  } cases[] = {
      {"Cancel", [&] { dialogs.CancelFileDialog(); }, false, "W1AW"},
      {"a folder that does not exist", [&] { dialogs.ChooseFile(dir_.filePath(QStringLiteral("gone/W1AB.mdb"))); },
       true, "W2AW"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The dialog record is not cleared between cases, so each case counts only the boxes added
    // after this point.
    const std::size_t shownBefore = dialogs.MessageBoxes().size();
    c.answer();

    Archive();

    // One box is the information shown on every archive, and a reported failure adds the error
    // box.
    ASSERT_EQ(dialogs.MessageBoxes().size(), shownBefore + (c.reported ? 2 : 1));
    if (c.reported) {
      EXPECT_EQ(dialogs.MessageBoxes().back().prompt, "Path not found");
      EXPECT_EQ(dialogs.MessageBoxes().back().title, "Error Archiving Log");
      EXPECT_EQ(dialogs.MessageBoxes().back().style, platform::MsgBoxStyle::OKOnly);
    }
    ExpectLoggingWorks(c.nextCall);
  }
}

// The log stays lost meanwhile: once it is back, the next poll opens it and logging goes on.
TEST_F(ArchiveTest, ALogThatCannotBeOpenedAgainIsReportedAndThePollRunsOnToReportItUntilItIsBack) {
  // Moves the file away so the archive cannot reopen the log afterwards, even though Cancel was
  // chosen.
  ASSERT_TRUE(QFile::rename(path_, path_ + ".moved"));  // the PC holding the log went away
  dialogs.CancelFileDialog();

  Archive();

  // The boxes are the information, then the error from the failed reopen.
  ASSERT_EQ(dialogs.MessageBoxes().size(), 2u);
  EXPECT_EQ(dialogs.MessageBoxes()[1].title, "Error Archiving Log");
  EXPECT_TRUE(dialogs.MessageBoxes()[1].prompt.contains("does not exist"));
  EXPECT_FALSE(logging::LogConnection.IsOpen());
  EXPECT_TRUE(form.Timer3.Enabled());
  // While the log is still missing, each poll tick reports that it could not open the file.
  form.Timer3.Tick();
  ASSERT_EQ(dialogs.MessageBoxes().size(), 3u);
  EXPECT_EQ(dialogs.MessageBoxes()[2].prompt, "Error opening file.");

  // Once the file is back, one poll tick reopens it without a further box.
  ASSERT_TRUE(QFile::rename(path_ + ".moved", path_));
  form.Timer3.Tick();
  EXPECT_EQ(dialogs.MessageBoxes().size(), 3u);
  ExpectLoggingWorks("W1AW");
}

}  // namespace
