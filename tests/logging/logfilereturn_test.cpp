// The log on a share that goes away and comes back holding another file than the one the window
// showed: an older or a newer copy, another log, an empty or a damaged one. The operator goes on
// typing contacts into the main window; what the list, Total Contacts, the dupe check and the file
// then hold is checked, and where the window's contacts went.

#include "app/form1.h"
#include "app/globals.h"
#include "logging/contactlist.h"
#include "logging/globals.h"
#include "logging/logstore.h"
#include "logging/logtable.h"
#include "logtools/appendlog.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "anotherpc.h"
#include "damagedfiles.h"
#include "filecallfaults.h"
#include "mainwindowonfreshlog.h"
#include "stationviews.h"

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

namespace {

using logging::LogCount;

// A contact as the station stores it from FN31 on 144 M phone, at a UTC minute of 3 March 2024.
QStringList Row(const QString& call, const QString& grid, const QString& minute) {
  return {call, "59", grid, "57", "FN31", "2024/03/03", "01:" + minute + ":00", "144 M", "PH"};
}

// This PC's own three contacts, as the window shows them before the share goes away.
const QList<QStringList> OwnContacts = {Row("W1AW", "FN20", "31"), Row("K2XY", "FN21", "32"),
                                        Row("N3ZZ", "FN22", "33")};

class LogFileReturnTest : public MainWindowOnFreshLog {
 protected:
  void SetUp() override {
    MainWindowOnFreshLog::SetUp();
    ASSERT_TRUE(documents_.isValid());
    app::DataFolder = documents_.path();
    app::OwnCall = QStringLiteral("W1AB");
    logging::CreateContactListColumns(form);
  }

  // The station's clock at a minute of 20:00 local time, 01:00 UTC.
  static void ClockAtMinute(int minute) {
    platform::Clock::SetFake(QDateTime(QDate(2024, 3, 2), QTime(20, minute)), -5.0);
  }

  // The operator types a contact and presses Enter, a minute after the last one.
  void Log(const QString& call, const QString& grid) {
    platform::Clock::Advance(60 * 1000);
    QTest::keyClicks(form.txtCall.Widget(), call);
    QTest::keyClicks(form.txtRSTR.Widget(), "59");
    QTest::keyClicks(form.txtSec.Widget(), grid);
    QTest::keyClicks(form.txtRSTS.Widget(), "57");
    QTest::keyClick(form.txtRSTS.Widget(), Qt::Key_Return);
  }
  void LogOwnContacts() {
    for (const QStringList& row : OwnContacts) Log(row[0], row[2]);
    ASSERT_EQ(RowsOnFile(path_), OwnContacts);
  }

  // SQLite keeps the pages it read while the change counter in the file's header stays: a file
  // written over the log in place shows as long as its counter differs, as it nearly always does.
  // Here it surely does.
  static void MoveChangeCounterPast(const QString& path, const QString& log) {
    const auto counter = [](const QString& file) { return FileContents(file).mid(24, 4); };
    for (int write = 1; counter(path) <= counter(log); ++write) {
      ExecuteFromAnotherPc(path, QStringLiteral("pragma user_version = %1").arg(write).toLatin1().constData());
    }
  }

  // A log file beside the live one holding these rows.
  QString LogFileHolding(const QString& name, const QList<QStringList>& rows) {
    const QString path = dir_.filePath(name);
    QFile::remove(path);
    platform::CreateLogDatabase(path);
    for (const QStringList& row : rows) InsertFromAnotherPc(path, row);
    return path;
  }
  // The log file's bytes become those of another file, the file itself staying (an in-place copy).
  void WriteOver(const QString& source) {
    const QByteArray bytes = FileContents(source);
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(bytes), bytes.size());
    ASSERT_TRUE(file.resize(bytes.size()));
  }
  // Another file takes the log file's name, as a copy renamed over it.
  void RenameOver(const QString& source) {
    ASSERT_EQ(std::rename(QFile::encodeName(source).constData(), QFile::encodeName(path_).constData()), 0);
  }

  // The share goes away under the open log and comes back holding what put gives it.
  void ShareComesBackWith(const std::function<void()>& put) {
    share_.GoAway();
    share_.ComeBack();
    put();
  }

  QString TotalContacts() const { return form.lblTotCon.Caption(); }
  QStringList CallsOf(const QList<QStringList>& rows) const {
    QStringList calls;
    for (const QStringList& row : rows) calls << row[0];
    return calls;
  }
  QStringList HeldCalls() const {
    QStringList calls;
    for (std::int32_t slot = 1; slot <= LogCount; ++slot) calls << logging::LogCalls[slot];
    return calls;
  }

  // The files the backup folder holds.
  QStringList BackupFiles() const {
    return QDir(documents_.filePath("BACKUP")).entryList(QDir::Files, QDir::Name);
  }
  QString BackupFile(const QString& name) const { return documents_.filePath("BACKUP/" + name); }

  // The boxes shown since the given count, by title.
  QStringList TitlesSince(std::size_t shown) const {
    QStringList titles;
    for (std::size_t box = shown; box < dialogs.MessageBoxes().size(); ++box) {
      titles << dialogs.MessageBoxes()[box].title;
    }
    return titles;
  }

  QTemporaryDir documents_;
  FailingShare share_{dir_.path().toStdString()};
};

// ---- What the share comes back with

struct ReturnCase {
  const char* name;
  QList<QStringList> onFile;  // the log file's rows once the share is back
  QStringList missing;        // the window's contacts the file lacks
};

void PrintTo(const ReturnCase& c, std::ostream* os) { *os << c.name; }

class ShareBackWithTest : public LogFileReturnTest, public ::testing::WithParamInterface<ReturnCase> {};

// The next contact is checked against the file and stored in it; the window then shows the file and
// the new contact, and the contacts it showed that the file lacks are named, saved and restorable.
TEST_P(ShareBackWithTest, TheNextContactMeetsTheFileAndContactsTheFileLacksAreNamedAndSaved) {
  const ReturnCase& c = GetParam();
  LogOwnContacts();
  const QString other = LogFileHolding("other.MDB", c.onFile);
  ShareComesBackWith([&] { WriteOver(other); });

  Log("K4AA", "FN23");

  const QList<QStringList> stored = c.onFile + QList<QStringList>{Row("K4AA", "FN23", "34")};
  EXPECT_EQ(RowsOnFile(path_), stored);
  EXPECT_EQ(HeldCalls(), CallsOf(stored));
  EXPECT_EQ(ListedCalls().size(), stored.size());
  EXPECT_EQ(TotalContacts(), QString::number(stored.size()));
  EXPECT_EQ(logging::BandQsoCount[1], stored.size());
  EXPECT_TRUE(form.txtCall.Text().isEmpty()) << "the contact is logged";
  EXPECT_FALSE(logging::LogConnection.Lost());

  if (c.missing.isEmpty()) {
    EXPECT_TRUE(dialogs.MessageBoxes().empty());
    EXPECT_TRUE(BackupFiles().isEmpty());
    return;
  }
  ASSERT_EQ(dialogs.MessageBoxes().size(), 1u);
  const platform::MessageBoxShown& box = dialogs.MessageBoxes()[0];
  EXPECT_EQ(box.title, "Contacts Missing From Log");
  ASSERT_EQ(BackupFiles(), QStringList{"W1ABMissing2024-03-02-203400.dat"});
  const QString saved = BackupFile(BackupFiles()[0]);
  QStringList named;
  for (const QStringList& row : OwnContacts) {
    if (c.missing.contains(row[0])) named << row[0] + " 144 M 2024/03/03 " + row[6];
  }
  EXPECT_EQ(box.prompt, QStringLiteral("The log file no longer holds %1 contacts shown here:\r\n\r\n%2\r\n\r\n"
                                       "Saved in %3\r\nTo log them again, click File > Combine or Restore from "
                                       "Backup.")
                            .arg(c.missing.size())
                            .arg(named.join("\r\n"), saved));

  // Combine or Restore from Backup takes them back.
  logtools::AppendLogFile(saved, true);
  QList<QStringList> restored = stored;
  for (const QStringList& row : OwnContacts) {
    if (c.missing.contains(row[0])) restored << row;
  }
  EXPECT_EQ(RowsOnFile(path_), restored);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ShareBackWithTest,
    ::testing::Values(
        ReturnCase{"an older copy", {OwnContacts[0]}, {"K2XY", "N3ZZ"}},
        ReturnCase{"a newer copy, with two contacts of another PC",
                   OwnContacts + QList<QStringList>{Row("VE3AA", "FN03", "35"), Row("VE3BB", "FN04", "36")},
                   {}},
        ReturnCase{"another log of as many contacts",
                   {Row("G4AA", "IO91", "01"), Row("G4BB", "IO92", "02"), Row("G4CC", "IO93", "03")},
                   {"W1AW", "K2XY", "N3ZZ"}},
        ReturnCase{"another log of more contacts",
                   {Row("G4AA", "IO91", "01"), Row("G4BB", "IO92", "02"), Row("G4CC", "IO93", "03"),
                    Row("G4DD", "IO94", "04"), Row("G4EE", "IO95", "05")},
                   {"W1AW", "K2XY", "N3ZZ"}},
        ReturnCase{"an empty log", {}, {"W1AW", "K2XY", "N3ZZ"}}));

// The contacts the older copy lacks are no dupes, nor are their grids worked: typed again, each is
// logged again, and a grid only they had counts as new.
TEST_F(LogFileReturnTest, AContactAnOlderCopyLacksTypedAgainIsNoDupeAndIsLogged) {
  LogOwnContacts();
  const QString older = LogFileHolding("older.MDB", {OwnContacts[0]});
  ShareComesBackWith([&] { WriteOver(older); });

  Log("K4AA", "FN22");  // N3ZZ's grid, typed while the window still showed N3ZZ
  ASSERT_EQ(dialogs.MessageBoxes().size(), 1u);
  EXPECT_EQ(ItemsOf(form.List2), QStringList({"FN20", "FN22"})) << "the grid map's band list is the file's";
  EXPECT_EQ(logging::BandGridCount[1], 2);

  platform::Clock::Advance(60 * 1000);
  QTest::keyClicks(form.txtCall.Widget(), "K2XY");
  QTest::keyClick(form.txtCall.Widget(), Qt::Key_Space);  // on to the report, which warns of a dupe
  QTest::keyClicks(form.txtRSTR.Widget(), "59");
  QTest::keyClicks(form.txtSec.Widget(), "FN21");
  EXPECT_TRUE(form.Label3.Visible()) << "a grid new on the band";
  EXPECT_FALSE(form.lblDialog.Caption().contains("Dup")) << form.lblDialog.Caption().toStdString();
  QTest::keyClicks(form.txtRSTS.Widget(), "57");
  QTest::keyClick(form.txtRSTS.Widget(), Qt::Key_Return);

  EXPECT_EQ(RowsOnFile(path_),
            QList<QStringList>({OwnContacts[0], Row("K4AA", "FN22", "34"), Row("K2XY", "FN21", "35")}));
  EXPECT_EQ(TotalContacts(), "3");
  EXPECT_EQ(ItemsOf(form.List2), QStringList({"FN20", "FN22", "FN21"}));
  EXPECT_EQ(dialogs.MessageBoxes().size(), 1u);
}

// A second loss names and saves again, beside the first file, which stays as it was.
TEST_F(LogFileReturnTest, EveryLossSavesItsContactsUnderANameOfItsOwn) {
  LogOwnContacts();
  const QString older = LogFileHolding("older.MDB", {OwnContacts[0]});
  ShareComesBackWith([&] { WriteOver(older); });
  Log("K4AA", "FN23");
  ASSERT_EQ(BackupFiles(), QStringList{"W1ABMissing2024-03-02-203400.dat"});
  const QByteArray first = FileContents(BackupFile(BackupFiles()[0]));
  // A file the operator keeps under the next name, and a link, which is not written through.
  QFile taken(BackupFile("W1ABMissing2024-03-02-203400-2.dat"));
  ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  taken.write("kept\r\n");
  taken.close();
  ASSERT_TRUE(QFile::link(documents_.filePath("elsewhere.dat"), BackupFile("W1ABMissing2024-03-02-203400-3.dat")));

  const QString empty = LogFileHolding("empty.MDB", {});
  ShareComesBackWith([&] { WriteOver(empty); });
  form.Timer3.Tick();

  ASSERT_EQ(dialogs.MessageBoxes().size(), 2u);
  EXPECT_TRUE(dialogs.MessageBoxes()[1].prompt.contains(BackupFile("W1ABMissing2024-03-02-203400-4.dat")))
      << dialogs.MessageBoxes()[1].prompt.toStdString();
  EXPECT_EQ(FileContents(BackupFile("W1ABMissing2024-03-02-203400.dat")), first);
  EXPECT_EQ(FileContents(BackupFile("W1ABMissing2024-03-02-203400-2.dat")), "kept\r\n");
  EXPECT_FALSE(QFile::exists(documents_.filePath("elsewhere.dat")));
  EXPECT_EQ(FileContents(BackupFile("W1ABMissing2024-03-02-203400-4.dat")),
            "\"W1AW\",\"59\",\"FN20\",\"57\",\"FN31\",\"2024/03/03\",\"01:31:00\",\"144 M\",\"PH\"\r\n"
            "\"K4AA\",\"59\",\"FN23\",\"57\",\"FN31\",\"2024/03/03\",\"01:34:00\",\"144 M\",\"PH\"\r\n");
  EXPECT_EQ(LogCount, 0);
  EXPECT_EQ(TotalContacts(), "0");
}

// Past ten the contacts are counted, and where they cannot be saved the box says why.
TEST_F(LogFileReturnTest, ManyContactsThatCannotBeSavedAreNamedAndCountedWithTheReason) {
  FillLog(path_, 12);
  ASSERT_TRUE(form.WorkList());
  const QString empty = LogFileHolding("empty.MDB", {});
  ShareComesBackWith([&] { WriteOver(empty); });
  FullDisk fullDisk(16, documents_.path().toStdString());

  form.Timer3.Tick();

  ASSERT_EQ(dialogs.MessageBoxes().size(), 1u);
  QStringList named;
  for (int contact = 1; contact <= 10; ++contact) named << QStringLiteral("K%1 144 M 2024/03/02 12:00:00").arg(contact);
  EXPECT_EQ(dialogs.MessageBoxes()[0].prompt,
            QStringLiteral("The log file no longer holds 12 contacts shown here:\r\n\r\n%1\r\nand 2 more\r\n\r\n"
                           "They could not be saved: No space left on device  %2")
                .arg(named.join("\r\n"), BackupFile("W1ABMissing2024-03-02-203000.dat")));
  EXPECT_TRUE(BackupFiles().isEmpty());
  EXPECT_EQ(LogCount, 0);
}

// ---- A file the program cannot use

struct UnusableCase {
  const char* name;
  std::function<void(const QString&)> make;
  QString text;  // %1: the log file's path
};

void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.name; }

class UnusableFileBackTest : public LogFileReturnTest, public ::testing::WithParamInterface<UnusableCase> {};

// Nothing is written into it, each commit and poll says what is wrong with it, and once a good log
// stands there again the next contact is logged into it.
TEST_P(UnusableFileBackTest, EachCommitAndPollSaysWhatIsWrongUntilAGoodLogIsBack) {
  LogOwnContacts();
  const QString unusable = dir_.filePath("unusable.MDB");
  GetParam().make(unusable);
  ShareComesBackWith([&] { WriteOver(unusable); });
  const QByteArray bytes = FileContents(path_);
  const QString text = GetParam().text.arg(path_);

  Log("K4AA", "FN23");
  form.Timer3.Tick();

  ASSERT_EQ(dialogs.MessageBoxes().size(), 2u);
  for (const platform::MessageBoxShown& box : dialogs.MessageBoxes()) {
    EXPECT_EQ(box.prompt, text);
    EXPECT_EQ(box.title, "Log File Error");
  }
  EXPECT_EQ(FileContents(path_), bytes);
  EXPECT_EQ(form.txtCall.Text(), "K4AA") << "nothing is logged";
  EXPECT_EQ(HeldCalls(), CallsOf(OwnContacts)) << "the window keeps what it showed";
  EXPECT_EQ(TotalContacts(), "3");
  EXPECT_TRUE(logging::LogConnection.Lost()) << "tried again";

  const QString older = LogFileHolding("older.MDB", {OwnContacts[0]});
  RenameOver(older);
  QTest::keyClick(form.txtCall.Widget(), Qt::Key_Return);

  EXPECT_EQ(RowsOnFile(path_), QList<QStringList>({OwnContacts[0], Row("K4AA", "FN23", "34")}));
  EXPECT_EQ(TotalContacts(), "2");
  ASSERT_EQ(dialogs.MessageBoxes().size(), 3u);
  EXPECT_EQ(dialogs.MessageBoxes()[2].title, "Contacts Missing From Log");
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableFileBackTest,
    ::testing::Values(
        UnusableCase{"a damaged log",
                     [](const QString& path) {
                       platform::CreateLogDatabase(path);
                       FillLog(path, 3000);
                       DamagePages(path, 20, 2);
                     },
                     "The log database file \"%1\" is damaged."},
        UnusableCase{"a file that is no database",
                     [](const QString& path) {
                       QFile file(path);
                       ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                       file.write("calls,rstr,gridr\r\nW1AW,59,FN20\r\n" + QByteArray(600, 'x'));
                     },
                     "\"%1\" is not a log database file."},
        UnusableCase{"a database without the log's table",
                     [](const QString& path) {
                       QFile(path).open(QIODevice::WriteOnly);
                       ExecuteFromAnotherPc(path, "create table contacts (calls text)");
                     },
                     "The log database file \"%1\" holds no table tbllog."},
        UnusableCase{"a log table without row ids",
                     [](const QString& path) {
                       QFile(path).open(QIODevice::WriteOnly);
                       ExecuteFromAnotherPc(path, "create table tbllog (calls text primary key, rstr text, gridr text, "
                                                  "rsts text, grids text, flddate text, fldtime text, uband text, "
                                                  "umode text) without rowid");
                     },
                     "The table tbllog of the log database file \"%1\" has no column rowid."}));

// Damaged in place under the open log, with no loss: the next poll says so, though none of its
// own reads meets the damage, and no contact is written into the file.
TEST_F(LogFileReturnTest, AFileDamagedUnderTheOpenLogIsCalledDamagedByThePollAndNotWrittenInto) {
  FillLog(path_, 3000);
  ASSERT_TRUE(form.WorkList());
  DamagePages(path_, 20, 2);
  const QByteArray damaged = FileContents(path_);
  const QString text = QStringLiteral("The log database file \"%1\" is damaged.").arg(path_);

  form.Timer3.Tick();
  Log("K4AA", "FN23");

  ASSERT_EQ(dialogs.MessageBoxes().size(), 2u);
  for (const platform::MessageBoxShown& box : dialogs.MessageBoxes()) {
    EXPECT_EQ(box.prompt, text);
    EXPECT_EQ(box.title, "Log File Error");
  }
  EXPECT_EQ(FileContents(path_), damaged);
  EXPECT_EQ(LogCount, 3000);

  RenameOver(LogFileHolding("good.MDB", {OwnContacts[0]}));
  QTest::keyClick(form.txtCall.Widget(), Qt::Key_Return);
  EXPECT_EQ(RowsOnFile(path_), QList<QStringList>({OwnContacts[0], Row("K4AA", "FN23", "31")}));
  ASSERT_EQ(dialogs.MessageBoxes().size(), 3u);
  EXPECT_EQ(dialogs.MessageBoxes()[2].title, "Contacts Missing From Log") << "the 3000 contacts the window held";
}

// ---- A share that fails again on the way back

// The share goes away again at each read in turn of the commit that meets the file back: in the
// reopen, its check of the table, the reload, or after. Each time the contact is not logged, the
// log stays lost and the window shows either the log it held or the file's; the next commit once
// the share is back opens the file, and logs the contact once, the missing contacts named once.
TEST_F(LogFileReturnTest, AShareThatFailsAgainAnywhereOnTheWayBackIsTriedAgainUntilItWorks) {
  LogOwnContacts();
  const QByteArray own = FileContents(path_);
  const QString older = LogFileHolding("older.MDB", {OwnContacts[0]});
  bool failed = true;
  for (int read = 1; failed && read < 1000; ++read) {
    SCOPED_TRACE("away at read " + std::to_string(read));
    ClockAtMinute(33);
    // The window as it stood, on its own three contacts.
    logging::LogConnection.Close();
    QFile::remove(path_);
    {
      QFile file(path_);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(own);
    }
    logging::LogConnection.Open(path_);
    ASSERT_TRUE(form.WorkList());
    for (const QString& name : BackupFiles()) QFile::remove(BackupFile(name));
    const std::size_t shown = dialogs.MessageBoxes().size();
    ShareComesBackWith([&] { WriteOver(older); });

    share_.GoAwayAtRead(read);
    Log("K4AA", "FN23");
    failed = share_.Away();
    share_.ComeBack();
    if (failed) {
      EXPECT_TRUE(TitlesSince(shown).endsWith("Network Error!")) << TitlesSince(shown).join(", ").toStdString();
      EXPECT_EQ(form.txtCall.Text(), "K4AA");
      EXPECT_TRUE(logging::LogConnection.Lost());
      EXPECT_TRUE(HeldCalls() == CallsOf(OwnContacts) || HeldCalls() == QStringList{"W1AW"})
          << HeldCalls().join(", ").toStdString();
      EXPECT_EQ(TotalContacts(), QString::number(LogCount));
      QTest::keyClick(form.txtCall.Widget(), Qt::Key_Return);
    }

    EXPECT_EQ(RowsOnFile(path_), QList<QStringList>({OwnContacts[0], Row("K4AA", "FN23", "34")}));
    EXPECT_EQ(HeldCalls(), QStringList({"W1AW", "K4AA"}));
    EXPECT_EQ(TotalContacts(), "2");
    EXPECT_EQ(TitlesSince(shown).count("Contacts Missing From Log"), 1) << TitlesSince(shown).join(", ").toStdString();
    EXPECT_EQ(BackupFiles().size(), 1);
  }
  EXPECT_FALSE(failed);
}

// ---- The poll

// Without the share going away, another file put in the log's place is noticed by the poll: by the
// file's identity, or by the rows at its ends when it is written over the log in place.
TEST_F(LogFileReturnTest, ThePollNoticesAnotherLogPutInPlaceOfTheFileAndNamesWhatItLacks) {
  const struct {
    const char* name;
    std::function<void(const QString&)> put;
  } cases[] = {{"renamed over it", [this](const QString& source) { RenameOver(source); }},
               {"written over it", [this](const QString& source) { WriteOver(source); }}};
  const QList<QStringList> other = {Row("G4AA", "IO91", "01"), Row("G4BB", "IO92", "02"), Row("G4CC", "IO93", "03")};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClockAtMinute(30);
    ExecuteFromAnotherPc(path_, "delete from tbllog");
    form.WorkList();
    LogOwnContacts();
    const std::size_t shown = dialogs.MessageBoxes().size();
    const QString otherLog = LogFileHolding("other.MDB", other);
    MoveChangeCounterPast(otherLog, path_);
    c.put(otherLog);

    form.Timer3.Tick();

    EXPECT_EQ(HeldCalls(), CallsOf(other));
    EXPECT_EQ(ListedCalls().size(), 3);
    EXPECT_EQ(TitlesSince(shown), QStringList{"Contacts Missing From Log"});
    Log("K4AA", "FN23");
    EXPECT_EQ(RowsOnFile(path_), other + QList<QStringList>{Row("K4AA", "FN23", "34")});
    EXPECT_EQ(TotalContacts(), "4");
  }
}

// What other PCs do to the file is followed without a word: the poll reloads when the last row
// changed, even where the count stayed, and names nothing.
TEST_F(LogFileReturnTest, ThePollFollowsOtherPcsWithoutCallingAnythingMissing) {
  LogOwnContacts();
  const struct {
    const char* name;
    const char* statement;
    QStringList held;
  } cases[] = {
      {"the last row deleted and another logged",
       "delete from tbllog where calls = 'N3ZZ'; insert into tbllog values ('VE3AA', '59', 'FN03', '57', 'FN31', "
       "'2024/03/03', '01:40:00', '144 M', 'PH')",
       {"W1AW", "K2XY", "VE3AA"}},
      {"the first row deleted", "delete from tbllog where calls = 'W1AW'", {"K2XY", "VE3AA"}},
      {"the time of the last row changed", "update tbllog set fldtime = '01:20:00' where calls = 'VE3AA'",
       {"VE3AA", "K2XY"}},
      {"rows added", "insert into tbllog values ('VE3BB', '59', 'FN04', '57', 'FN31', '2024/03/03', '01:41:00', "
                     "'144 M', 'PH')",
       {"VE3AA", "K2XY", "VE3BB"}},
      {"every row deleted", "delete from tbllog", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& statement : QString::fromLatin1(c.statement).split("; ")) {
      ExecuteFromAnotherPc(path_, statement.toLatin1().constData());
    }
    form.Timer3.Tick();
    EXPECT_EQ(HeldCalls(), c.held);
    EXPECT_TRUE(dialogs.MessageBoxes().empty());
    EXPECT_FALSE(logging::LogConnection.Lost());
  }
  EXPECT_TRUE(BackupFiles().isEmpty());
}

}  // namespace
