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
#include "platform/database.h"
#include "logtools/appendlog.h"
#include "logtools/frmeditcon.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/endprogram.h"
#include "platform/instances.h"
#include "platform/paths.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "anotherpc.h"
#include "damagedfiles.h"
#include "editwindowtesting.h"
#include "filecallfaults.h"
#include "mainwindowonfreshlog.h"
#include "stationviews.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>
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

  // The copy takes the log file's header counters (its change counter, size in pages and free
  // pages), as a copy may happen to have them: SQLite then takes it for the file it keeps pages of.
  static void GiveCountersOf(const QString& log, const QString& copy) {
    QByteArray bytes = FileContents(copy);
    const QByteArray own = FileContents(log);
    ASSERT_EQ(bytes.size(), own.size());
    bytes.replace(24, 16, own.mid(24, 16));
    bytes.replace(92, 4, own.mid(92, 4));  // the change counter the size is valid for
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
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
  // The files of missing contacts the program folder holds.
  QStringList ProgramFolderFiles() const {
    return QDir(dir_.path()).entryList({"*Missing*"}, QDir::Files, QDir::Name);
  }
  // The contacts as the backup's format writes them.
  static QByteArray BackupText(const QList<QStringList>& rows) {
    QByteArray text;
    for (const QStringList& row : rows) text += "\"" + row.join("\",\"").toUtf8() + "\"\r\n";
    return text;
  }
  // The box naming contacts the file lacks, saved in the file at path.
  static QString MissingBoxText(const QList<QStringList>& rows, const QString& path) {
    QStringList named;
    for (const QStringList& row : rows) named << row[0] + " " + row[7] + " " + row[5] + " " + row[6];
    return QStringLiteral("The log file no longer holds %1 shown here:\r\n\r\n%2\r\n\r\nSaved in %3\r\nTo log %4 "
                          "again, click File > Combine or Restore from Backup.")
        .arg(rows.size() == 1 ? QStringLiteral("1 contact") : QStringLiteral("%1 contacts").arg(rows.size()),
             named.join("\r\n"), path, rows.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
  }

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
        ReturnCase{"an empty log", {}, {"W1AW", "K2XY", "N3ZZ"}},
        ReturnCase{"another log whose first row is the same call at another time",
                   {Row("W1AW", "FN42", "05"), Row("G4BB", "IO92", "06"), Row("G4CC", "IO93", "07")},
                   {"W1AW", "K2XY", "N3ZZ"}}));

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

// ---- Where the contacts a file lacks are kept

struct BackupFolderCase {
  const char* name;
  std::function<void(const QString& documents)> make;  // the backup folder's way, in the documents folder
  bool full;                                           // the backup folder on a full disk
  bool inBackupFolder;                                 // else in the program folder
};

void PrintTo(const BackupFolderCase& c, std::ostream* os) { *os << c.name; }

class BackupFolderTest : public LogFileReturnTest, public ::testing::WithParamInterface<BackupFolderCase> {};

// A backup folder that takes no file sends it to the program folder; past ten the contacts are
// counted, and the file holds them all.
TEST_P(BackupFolderTest, ContactsTheBackupFolderCannotTakeAreSavedInTheProgramFolder) {
  const BackupFolderCase& c = GetParam();
  FillLog(path_, 12);
  ASSERT_TRUE(form.WorkList());
  const QString empty = LogFileHolding("empty.MDB", {});
  ShareComesBackWith([&] { WriteOver(empty); });
  c.make(documents_.path());
  std::optional<FullDisk> fullDisk;
  if (c.full) fullDisk.emplace(16, documents_.filePath("BACKUP").toStdString());

  form.Timer3.Tick();
  fullDisk.reset();

  const QString name = "W1ABMissing2024-03-02-203000.dat";
  const QString saved = c.inBackupFolder ? BackupFile(name) : dir_.filePath(name);
  QList<QStringList> twelve;
  for (int contact = 1; contact <= 12; ++contact) {
    twelve << QStringList{QStringLiteral("K%1").arg(contact), "59", QStringLiteral("FN%1").arg(10 + contact % 90), "57",
                          "FN31", "2024/03/02", "12:00:00", "144 M", "PH"};
  }
  EXPECT_EQ(FileContents(saved), BackupText(twelve));
  ASSERT_EQ(dialogs.MessageBoxes().size(), 1u);
  QStringList named;
  for (int contact = 1; contact <= 10; ++contact) named << QStringLiteral("K%1 144 M 2024/03/02 12:00:00").arg(contact);
  EXPECT_EQ(dialogs.MessageBoxes()[0].prompt,
            QStringLiteral("The log file no longer holds 12 contacts shown here:\r\n\r\n%1\r\nand 2 more\r\n\r\n"
                           "Saved in %2\r\nTo log them again, click File > Combine or Restore from Backup.")
                .arg(named.join("\r\n"), saved));
  EXPECT_EQ(LogCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, BackupFolderTest,
    ::testing::Values(
        BackupFolderCase{"missing, and made", [](const QString&) {}, false, true},
        BackupFolderCase{"on a full disk",
                         [](const QString& documents) { ASSERT_TRUE(QDir(documents).mkdir("BACKUP")); }, true, false},
        BackupFolderCase{"a file, not a folder",
                         [](const QString& documents) {
                           QFile file(documents + "/BACKUP");
                           ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                         },
                         false, false},
        BackupFolderCase{"every fresh name taken",
                         [](const QString& documents) {
                           ASSERT_TRUE(QDir(documents).mkdir("BACKUP"));
                           for (int number = 1; number <= 100; ++number) {
                             QFile file(documents + "/BACKUP/W1ABMissing2024-03-02-203000" +
                                        (number == 1 ? QString() : QStringLiteral("-%1").arg(number)) + ".dat");
                             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                           }
                         },
                         false, false},
        BackupFolderCase{"on a stick removed with the data folder",
                         [](const QString& documents) { app::DataFolder = documents + "/removed/Corvane"; }, false,
                         false},
        // Root writes where the permission bits say no; a user does not.
        BackupFolderCase{"not writable by the user",
                         [](const QString& documents) {
                           ASSERT_TRUE(QDir(documents).mkdir("BACKUP"));
                           ASSERT_TRUE(QFile::setPermissions(documents + "/BACKUP",
                                                             QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                                 QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
                         },
                         false, geteuid() == 0},
        BackupFolderCase{"a link to a shared sticky folder",
                         [](const QString& documents) {
                           ASSERT_TRUE(QDir(documents).mkdir("shared"));
                           ASSERT_EQ(chmod(QFile::encodeName(documents + "/shared").constData(), 01777), 0);
                           ASSERT_TRUE(QFile::link(documents + "/shared", documents + "/BACKUP"));
                         },
                         false, true}));

// Where no folder takes them, the window keeps every contact it showed and says so once; each poll
// tries again, and once a folder takes them the window shows the file and names them as ever.
TEST_F(LogFileReturnTest, ContactsThatCannotBeSavedAnywhereStayInTheWindowUntilTheyAre) {
  LogOwnContacts();
  const QString older = LogFileHolding("older.MDB", {OwnContacts[0]});
  WriteOver(older);
  {
    QFile file(documents_.filePath("BACKUP"));  // the backup folder's name taken by a file
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  {
    FullDisk programFolderFull(16, dir_.path().toStdString());
    form.Timer3.Tick();
    form.Timer3.Tick();
  }

  ASSERT_EQ(dialogs.MessageBoxes().size(), 1u) << "said once";
  const QString prompt = dialogs.MessageBoxes()[0].prompt;
  EXPECT_EQ(dialogs.MessageBoxes()[0].title, "Contacts Missing From Log");
  EXPECT_TRUE(prompt.startsWith("The log file no longer holds 2 contacts shown here:\r\n\r\n"
                                "K2XY 144 M 2024/03/03 01:32:00\r\nN3ZZ 144 M 2024/03/03 01:33:00\r\n\r\n"
                                "They could not be saved:\r\n"))
      << prompt.toStdString();
  EXPECT_TRUE(prompt.contains(documents_.filePath("BACKUP/W1ABMissing2024-03-02-203300.dat") + "\r\n"))
      << prompt.toStdString();
  EXPECT_TRUE(prompt.endsWith("No space left on device  " + dir_.filePath("W1ABMissing2024-03-02-203300.dat") +
                              "\r\n\r\nThe list keeps them and the program tries again at its next check of the log."))
      << prompt.toStdString();
  EXPECT_EQ(HeldCalls(), CallsOf(OwnContacts));
  EXPECT_EQ(TotalContacts(), "3");
  EXPECT_TRUE(ProgramFolderFiles().isEmpty());
  form.BackupLog();
  EXPECT_EQ(FileContents(dir_.filePath("BckUpLog.dat")), BackupText(OwnContacts)) << "the backup keeps them";

  form.Timer3.Tick();

  ASSERT_EQ(dialogs.MessageBoxes().size(), 2u);
  const QString saved = dir_.filePath("W1ABMissing2024-03-02-203300.dat");
  EXPECT_EQ(dialogs.MessageBoxes()[1].prompt, MissingBoxText({OwnContacts[1], OwnContacts[2]}, saved));
  EXPECT_EQ(FileContents(saved), BackupText({OwnContacts[1], OwnContacts[2]}));
  EXPECT_EQ(HeldCalls(), QStringList{"W1AW"});
  EXPECT_EQ(TotalContacts(), "1");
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

  form.Timer3.Tick();
  Log("K4AA", "FN23");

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
// log stays lost and the window shows either the log it held or the file's, kept apart; the next
// commit once the share is back opens the file, and logs the contact once, the missing contacts
// named once.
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
    // A failure keeps the window's contacts apart at once, beside the file of those missing.
    EXPECT_EQ(BackupFiles().size(), failed ? 2 : 1);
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
// changed, even where the count stayed, and names nothing. The contacts they delete are kept
// quietly, all in one file of the session, named apart from the files the operator is told of;
// deleting the first and the last row at once is still deleting, not another file.
TEST_F(LogFileReturnTest, ThePollFollowsOtherPcsWithoutABoxAndKeepsWhatTheyDeleteQuietly) {
  InsertFromAnotherPc(path_, Row("VE3AA", "FN03", "20"));
  for (const QStringList& row : OwnContacts) Log(row[0], row[2]);
  InsertFromAnotherPc(path_, Row("VE3BB", "FN04", "40"));
  form.Timer3.Tick();
  ASSERT_EQ(HeldCalls(), QStringList({"VE3AA", "W1AW", "K2XY", "N3ZZ", "VE3BB"}));
  const struct {
    const char* name;
    const char* statements;
    QStringList held;
    QList<QStringList> kept;  // added to the session's file
  } cases[] = {
      {"the last row edited", "update tbllog set gridr = 'FN05' where calls = 'VE3BB'",
       {"VE3AA", "W1AW", "K2XY", "N3ZZ", "VE3BB"},
       {}},
      {"rows added",
       "insert into tbllog values ('VE3CC', '59', 'FN05', '57', 'FN31', '2024/03/03', '01:41:00', '144 M', 'PH'); "
       "insert into tbllog values ('VE3DD', '59', 'FN06', '57', 'FN31', '2024/03/03', '01:42:00', '144 M', 'PH')",
       {"VE3AA", "W1AW", "K2XY", "N3ZZ", "VE3BB", "VE3CC", "VE3DD"},
       {}},
      {"the first and the last row deleted", "delete from tbllog where calls in ('VE3AA', 'VE3DD')",
       {"W1AW", "K2XY", "N3ZZ", "VE3BB", "VE3CC"},
       {Row("VE3AA", "FN03", "20"), Row("VE3DD", "FN06", "42")}},
      {"the last row deleted and another logged",
       "delete from tbllog where calls = 'VE3CC'; insert into tbllog values ('VE3EE', '59', 'FN07', '57', 'FN31', "
       "'2024/03/03', '01:43:00', '144 M', 'PH')",
       {"W1AW", "K2XY", "N3ZZ", "VE3BB", "VE3EE"},
       {Row("VE3CC", "FN05", "41")}},
      {"every contact of other PCs deleted", "delete from tbllog where calls like 'VE3%'",
       {"W1AW", "K2XY", "N3ZZ"},
       {Row("VE3BB", "FN05", "40"), Row("VE3EE", "FN07", "43")}},
  };
  QList<QStringList> kept;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& statement : QString::fromLatin1(c.statements).split("; ")) {
      ExecuteFromAnotherPc(path_, statement.toLatin1().constData());
    }
    platform::Clock::Advance(60 * 1000);
    form.Timer3.Tick();
    EXPECT_EQ(HeldCalls(), c.held);
    EXPECT_TRUE(dialogs.MessageBoxes().empty());
    EXPECT_FALSE(logging::LogConnection.Lost());
    kept += c.kept;
    if (kept.isEmpty()) {
      EXPECT_TRUE(BackupFiles().isEmpty());
    } else {
      ASSERT_EQ(BackupFiles(), QStringList{"W1ABDeletedByOtherPCs2024-03-02-203600.dat"});
      EXPECT_EQ(FileContents(BackupFile(BackupFiles()[0])), BackupText(kept));
    }
  }
  EXPECT_TRUE(ProgramFolderFiles().isEmpty());

  // The operator has moved the file away: the next deletion starts another.
  ASSERT_TRUE(QFile::rename(BackupFile(BackupFiles()[0]), documents_.filePath("combined.dat")));
  InsertFromAnotherPc(path_, Row("VE3FF", "FN08", "44"));
  form.Timer3.Tick();
  ExecuteFromAnotherPc(path_, "delete from tbllog where calls = 'VE3FF'");
  platform::Clock::Advance(60 * 1000);
  form.Timer3.Tick();
  ASSERT_EQ(BackupFiles(), QStringList{"W1ABDeletedByOtherPCs2024-03-02-203900.dat"});
  EXPECT_EQ(FileContents(BackupFile(BackupFiles()[0])), BackupText({Row("VE3FF", "FN08", "44")}));
  EXPECT_TRUE(dialogs.MessageBoxes().empty());
}

// A contact this PC logged never leaves the window without a word, whoever deletes it: the box
// names it and its file holds it alone; a contact of another PC deleted with it is kept quietly.
TEST_F(LogFileReturnTest, AContactThisPcLoggedThatAnotherPcDeletesIsNamedAndSaved) {
  InsertFromAnotherPc(path_, Row("VE3AA", "FN03", "20"));
  for (const QStringList& row : OwnContacts) Log(row[0], row[2]);
  form.Timer3.Tick();
  ExecuteFromAnotherPc(path_, "delete from tbllog where calls in ('VE3AA', 'K2XY')");

  form.Timer3.Tick();

  EXPECT_EQ(HeldCalls(), QStringList({"W1AW", "N3ZZ"}));
  ASSERT_EQ(BackupFiles(),
            QStringList({"W1ABDeletedByOtherPCs2024-03-02-203300.dat", "W1ABMissing2024-03-02-203300.dat"}));
  EXPECT_EQ(FileContents(BackupFile("W1ABDeletedByOtherPCs2024-03-02-203300.dat")),
            BackupText({Row("VE3AA", "FN03", "20")}));
  const QString saved = BackupFile("W1ABMissing2024-03-02-203300.dat");
  EXPECT_EQ(FileContents(saved), BackupText({OwnContacts[1]}));
  ASSERT_EQ(dialogs.MessageBoxes().size(), 1u);
  EXPECT_EQ(dialogs.MessageBoxes()[0].title, "Contacts Missing From Log");
  EXPECT_EQ(dialogs.MessageBoxes()[0].prompt, MissingBoxText({OwnContacts[1]}, saved));

  form.Timer3.Tick();
  EXPECT_EQ(dialogs.MessageBoxes().size(), 1u) << "once";
}

// Another PC corrects the time of contacts this PC logged, once with the band: each row keeps its
// id and call, so the window takes the edit without a word, and nothing is saved to log again.
TEST_F(LogFileReturnTest, AContactWhoseTimeAnotherPcCorrectsIsTakenAsAnEditNotAsMissing) {
  LogOwnContacts();
  ExecuteFromAnotherPc(path_, "update tbllog set fldtime = '01:30:30' where calls = 'K2XY'");
  form.Timer3.Tick();
  ExecuteFromAnotherPc(path_, "update tbllog set fldtime = '01:34:30', uband = '432 M' where calls = 'N3ZZ'");
  form.Timer3.Tick();

  EXPECT_EQ(HeldCalls(), QStringList({"K2XY", "W1AW", "N3ZZ"}));
  EXPECT_EQ(logging::LogBand[3], "432 M");
  EXPECT_TRUE(dialogs.MessageBoxes().empty());
  EXPECT_TRUE(BackupFiles().isEmpty());
  EXPECT_TRUE(ProgramFolderFiles().isEmpty());
}

// ---- A file written over in place, without a loss

struct CopyCase {
  const char* name;
  QList<QStringList> copy;
  QList<QStringList> missing;
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class CopyInPlaceTest : public LogFileReturnTest, public ::testing::WithParamInterface<CopyCase> {};

// A copy of the log written over it in place, as a copy over a shared folder writes it: the poll
// names the contacts this PC logged that an older copy lacks, as when the share brings it back. A
// newer copy brings only more contacts.
TEST_P(CopyInPlaceTest, ACopyWrittenOverTheLogInPlaceIsFollowedAndWhatItLacksNamed) {
  const CopyCase& c = GetParam();
  LogOwnContacts();

  WriteOver(LogFileHolding("copy.MDB", c.copy));
  form.Timer3.Tick();

  EXPECT_EQ(HeldCalls(), CallsOf(c.copy));
  EXPECT_EQ(TotalContacts(), QString::number(c.copy.size()));
  if (c.missing.isEmpty()) {
    EXPECT_TRUE(dialogs.MessageBoxes().empty());
    EXPECT_TRUE(BackupFiles().isEmpty());
    return;
  }
  ASSERT_EQ(BackupFiles(), QStringList{"W1ABMissing2024-03-02-203300.dat"});
  const QString saved = BackupFile(BackupFiles()[0]);
  EXPECT_EQ(FileContents(saved), BackupText(c.missing));
  ASSERT_EQ(dialogs.MessageBoxes().size(), 1u);
  EXPECT_EQ(dialogs.MessageBoxes()[0].prompt, MissingBoxText(c.missing, saved));
}

INSTANTIATE_TEST_SUITE_P(
    Copies, CopyInPlaceTest,
    ::testing::Values(CopyCase{"an older copy", {OwnContacts[0]}, {OwnContacts[1], OwnContacts[2]}},
                      CopyCase{"a newer copy",
                               OwnContacts + QList<QStringList>{Row("VE3AA", "FN03", "35"), Row("VE3BB", "FN04", "36")},
                               {}}));

class SameCountersInPlaceTest : public LogFileReturnTest, public ::testing::WithParamInterface<bool> {};

// Another log of as many rows written over the log in place, its header's counters those of the
// log's: SQLite would go on reading the pages it keeps and write them back over the file at the
// next commit. The poll, or the commit that comes first, reads the file as it is: the window shows
// the other log and names its own contacts, and the other log's rows stay with the new contact.
TEST_P(SameCountersInPlaceTest, AnotherLogOfAsManyRowsWrittenInPlaceIsNoticedAndNeverWrittenOver) {
  const bool pollFirst = GetParam();
  const QList<QStringList> other = {Row("G4AA", "IO91", "01"), Row("G4BB", "IO92", "02"), Row("G4CC", "IO93", "03")};
  LogOwnContacts();
  const QString otherLog = LogFileHolding("other.MDB", other);
  GiveCountersOf(path_, otherLog);

  WriteOver(otherLog);
  if (pollFirst) {
    form.Timer3.Tick();
    EXPECT_EQ(HeldCalls(), CallsOf(other));
  }
  Log("K4AA", "FN23");

  EXPECT_EQ(RowsOnFile(path_), other + QList<QStringList>{Row("K4AA", "FN23", "34")});
  EXPECT_EQ(HeldCalls(), CallsOf(other) + QStringList{"K4AA"});
  EXPECT_EQ(TotalContacts(), "4");
  ASSERT_EQ(TitlesSince(0), QStringList{"Contacts Missing From Log"});
  ASSERT_EQ(BackupFiles().size(), 1);
  EXPECT_EQ(FileContents(BackupFile(BackupFiles()[0])), BackupText(OwnContacts));
}

INSTANTIATE_TEST_SUITE_P(FirstToMeetIt, SameCountersInPlaceTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "ThePoll" : "TheCommit");
                         });

// ---- The log file's own ways: nothing lost

// A copy of the log numbered afresh (a log rebuilt from its rows) without one of two contacts
// another PC logged in the same second, which the share brings back: the one gone is named and
// saved, and Combine brings it back alone.
TEST_F(LogFileReturnTest, ACopyNumberedAfreshIsComparedByItsContactsNotByItsRowIds) {
  LogOwnContacts();
  const QStringList k8bbb = Row("K8BBB", "EN81", "35");
  const QStringList k9ccc = Row("K9CCC", "EN91", "35");
  InsertFromAnotherPc(path_, k8bbb);
  InsertFromAnotherPc(path_, k9ccc);
  form.Timer3.Tick();
  ASSERT_EQ(LogCount, 5);
  const QString rebuilt = LogFileHolding("rebuilt.MDB", OwnContacts + QList<QStringList>{k9ccc});

  ShareComesBackWith([&] { WriteOver(rebuilt); });
  form.Timer3.Tick();

  ASSERT_EQ(BackupFiles(), QStringList{"W1ABMissing2024-03-02-203300.dat"});
  const QString saved = BackupFile(BackupFiles()[0]);
  EXPECT_EQ(FileContents(saved), BackupText({k8bbb}));
  ASSERT_EQ(dialogs.MessageBoxes().size(), 1u);
  EXPECT_EQ(dialogs.MessageBoxes()[0].prompt, MissingBoxText({k8bbb}, saved));
  logtools::AppendLogFile(saved, true);
  EXPECT_EQ(RowsOnFile(path_), (OwnContacts + QList<QStringList>{k9ccc, k8bbb}));
}

class OwnActionTest;

struct OwnActionCase {
  const char* name;
  std::function<void(OwnActionTest&)> act;
  QStringList held;
};

void PrintTo(const OwnActionCase& c, std::ostream* os) { *os << c.name; }

class OwnActionTest : public LogFileReturnTest, public ::testing::WithParamInterface<OwnActionCase> {
 public:  // to the operator's actions in the table
  platform::ScriptedDialogs& Dialogs() { return dialogs; }
  app::Form1& Form() { return form; }
  QString OtherLog() { return LogFileHolding("other.MDB", {Row("G4AA", "IO91", "01")}); }
};

// What this PC does to its log itself (a delete from the list, an edit, an erase, another log
// opened in its place) drops nothing the window must keep: no box, no file.
TEST_P(OwnActionTest, ThisPcsOwnDeleteEditEraseAndOpeningNameNothing) {
  logging::OpenLogDatabase(path_);
  form.WorkList();
  LogOwnContacts();

  GetParam().act(*this);
  form.WorkList();
  form.Timer3.Tick();

  EXPECT_EQ(HeldCalls(), GetParam().held);
  EXPECT_FALSE(TitlesSince(0).contains("Contacts Missing From Log")) << TitlesSince(0).join(", ").toStdString();
  EXPECT_TRUE(BackupFiles().isEmpty());
  EXPECT_TRUE(ProgramFolderFiles().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Actions, OwnActionTest,
    ::testing::Values(
        OwnActionCase{"a contact deleted from the list",
                      [](OwnActionTest& own) {
                        ClickContactRow(2);  // K2XY: the list is newest first
                        own.Dialogs().AnswerMessageBox(platform::MsgBoxResult::Yes);
                        QTest::mouseClick(own.Form().cmdDelete.Widget(), Qt::LeftButton);
                      },
                      {"W1AW", "N3ZZ"}},
        OwnActionCase{"a contact's time edited",
                      [](OwnActionTest& own) {
                        ClickContactRow(1);  // N3ZZ
                        OperateModalWindowOnceShown<logtools::frmEditCon>([](logtools::frmEditCon& edit) {
                          edit.txtEditTime.SetFocus();
                          edit.txtEditTime.SetSelStart(0);
                          edit.txtEditTime.SetSelLength(static_cast<int>(edit.txtEditTime.Text().size()));
                          QTest::keyClicks(edit.txtEditTime.Widget(), "00:10:00");
                          QTest::keyClick(edit.txtEditTime.Widget(), Qt::Key_Return);
                        });
                        QTest::mouseClick(own.Form().cmdEdit.Widget(), Qt::LeftButton);
                      },
                      {"N3ZZ", "W1AW", "K2XY"}},
        OwnActionCase{"the log erased",
                      [](OwnActionTest& own) {
                        own.Dialogs().AnswerInputBox("YES");
                        own.Form().mnuNew.Action()->trigger();
                      },
                      {}},
        OwnActionCase{"another log opened in its place",
                      [](OwnActionTest& own) { logging::OpenLogDatabase(own.OtherLog()); },
                      {"G4AA"}}));

// ---- The whole file's check

class WholeFileCheckTest : public LogFileReturnTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Other PCs delete most rows, which leaves free pages, and the file's list of them is damaged:
  // only the whole file's check reads it.
  void DamageTheListOfFreePages() {
    ExecuteFromAnotherPc(path_, "delete from tbllog where rowid > 1000");
    QByteArray bytes = FileContents(path_);
    const auto number = [&bytes](int offset) {
      return static_cast<quint32>(static_cast<quint8>(bytes[offset])) << 24 |
             static_cast<quint32>(static_cast<quint8>(bytes[offset + 1])) << 16 |
             static_cast<quint32>(static_cast<quint8>(bytes[offset + 2])) << 8 |
             static_cast<quint32>(static_cast<quint8>(bytes[offset + 3]));
    };
    const qint64 pageSize = number(16) >> 16;
    const qint64 firstFreeListPage = number(32);
    ASSERT_GT(firstFreeListPage, 0);
    bytes.replace((firstFreeListPage - 1) * pageSize + 4, 4, QByteArray(4, '\xFF'));  // its count of pages
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
  int DamagedFileBoxes() const { return TitlesSince(0).count("Log File Error"); }
};

// The poll checks the whole file at most once a minute, an opening's check counting as one: a
// fault only that check meets is called damaged at the first poll a minute after the last check,
// however often the poll runs meanwhile.
TEST_P(WholeFileCheckTest, TheWholeFileIsCheckedOnceAMinuteAndAnOpeningsCheckCounts) {
  FillLog(path_, 3000);
  form.WorkList();
  platform::Clock::Advance(61 * 1000);
  form.Timer3.Tick();  // the poll's check
  if (GetParam()) {
    platform::Clock::Advance(50 * 1000);
    RenameOver(LogFileHolding("copy.MDB", {}));
    FillLog(path_, 3000);
    form.Timer3.Tick();  // the reopen's check, the last
  }
  ASSERT_EQ(LogCount, 3000);

  DamageTheListOfFreePages();
  form.Timer3.Tick();
  ASSERT_EQ(LogCount, 1000) << "the rows other PCs left";
  platform::Clock::Advance(30 * 1000);
  form.Timer3.Tick();
  EXPECT_EQ(DamagedFileBoxes(), 0);

  platform::Clock::Advance(31 * 1000);
  form.Timer3.Tick();
  ASSERT_EQ(DamagedFileBoxes(), 1);
  EXPECT_EQ(dialogs.MessageBoxes().back().prompt, QStringLiteral("The log database file \"%1\" is damaged.").arg(path_));
}

INSTANTIATE_TEST_SUITE_P(Openings, WholeFileCheckTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Reopened" : "OpenedBefore");
                         });

// ---- A log file that cannot be read

struct UnreadableCase {
  const char* name;
  std::function<void(const QString& path)> change;  // what is done to the log file in place, if anything
  bool shareAway;                                     // the share goes away and stays away
  const char* pollText;                               // the poll's box; %1: the log file's path
  const char* commitText;                             // the commit's box
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class UnreadableFileTest : public LogFileReturnTest, public ::testing::WithParamInterface<UnreadableCase> {
 protected:
  // The file becomes unreadable; its bytes as they stand then.
  QByteArray MakeUnreadable() {
    if (GetParam().change) GetParam().change(path_);
    const QByteArray bytes = FileContents(path_);
    if (GetParam().shareAway) share_.GoAway();
    return bytes;
  }
  QString PollText() const { return QString::fromLatin1(GetParam().pollText).arg(path_); }
  QString BackupLogPath() const { return dir_.filePath("BckUpLog.dat"); }
  void EraseCall() {
    while (!form.txtCall.Text().isEmpty()) QTest::keyClick(form.txtCall.Widget(), Qt::Key_Backspace);
  }
};

// The contacts the window holds are kept in a file of their own at the first poll that cannot read
// the log, while a call is typed too, and only once while they stay the same. The poll's box waits
// for the empty call box, the commit names the file's state, nothing is written into the file, the
// backup keeps its last good copy, and Exit names the file the contacts are in.
TEST_P(UnreadableFileTest, TheWindowsContactsAreKeptAtOnceTheBackupStaysAndExitSaysWhere) {
  LogOwnContacts();
  form.BackupLog();
  const QByteArray lastGoodBackup = FileContents(BackupLogPath());
  Log("K4AA", "FN23");
  const QList<QStringList> held = OwnContacts + QList<QStringList>{Row("K4AA", "FN23", "34")};
  const QByteArray bytes = MakeUnreadable();

  QTest::keyClicks(form.txtCall.Widget(), "N");
  form.Timer3.Tick();

  const QString kept = BackupFile("W1ABMissing2024-03-02-203400.dat");
  ASSERT_EQ(BackupFiles(), QStringList{"W1ABMissing2024-03-02-203400.dat"});
  EXPECT_EQ(FileContents(kept), BackupText(held));
  EXPECT_TRUE(dialogs.MessageBoxes().empty()) << "no box while a call is typed";
  EXPECT_EQ(HeldCalls(), CallsOf(held));

  EraseCall();
  form.Timer3.Tick();
  ASSERT_EQ(dialogs.MessageBoxes().size(), 1u);
  EXPECT_EQ(dialogs.MessageBoxes()[0].prompt, PollText());

  Log("K5AA", "FN24");
  ASSERT_EQ(dialogs.MessageBoxes().size(), 2u);
  EXPECT_EQ(dialogs.MessageBoxes()[1].prompt, QString::fromLatin1(GetParam().commitText).arg(path_));
  EXPECT_EQ(form.txtCall.Text(), "K5AA") << "nothing is logged";

  EraseCall();
  for (int tick = 1; tick <= 16; ++tick) form.Timer3.Tick();  // the backup's tick among them
  EXPECT_EQ(BackupFiles(), QStringList{"W1ABMissing2024-03-02-203400.dat"}) << "kept once";
  EXPECT_EQ(HeldCalls(), CallsOf(held));

  platform::ScriptedEndProgram end;
  form.mnuExit.Action()->trigger();
  EXPECT_EQ(end.Calls(), 1);
  EXPECT_EQ(dialogs.MessageBoxes().back().title, "Log File Cannot Be Read");
  EXPECT_EQ(dialogs.MessageBoxes().back().prompt,
            "The log file cannot be read. The 4 contacts shown are saved in\r\n" + kept +
                "\r\n\r\nTo log them again, click File > Combine or Restore from Backup.");

  share_.ComeBack();
  EXPECT_EQ(FileContents(path_), bytes) << "nothing is written into the file";
  EXPECT_EQ(FileContents(BackupLogPath()), lastGoodBackup) << "the log held may be older than the file";
}

// Once a readable log is back the window is the file's again and Exit has nothing to say; the
// contacts logged into it afterwards are kept at its next loss, in a file of their own beside the
// first.
TEST_P(UnreadableFileTest, ContactsLoggedAfterTheFileIsBackAreKeptAtItsNextLoss) {
  LogOwnContacts();
  MakeUnreadable();
  form.Timer3.Tick();
  ASSERT_EQ(BackupFiles(), QStringList{"W1ABMissing2024-03-02-203300.dat"});
  share_.ComeBack();
  RenameOver(LogFileHolding("good.MDB", {OwnContacts[0]}));
  form.Timer3.Tick();
  ASSERT_EQ(HeldCalls(), QStringList{"W1AW"});
  const std::size_t shown = dialogs.MessageBoxes().size();
  {
    platform::ScriptedEndProgram end;
    form.mnuExit.Action()->trigger();
  }
  EXPECT_EQ(dialogs.MessageBoxes().size(), shown) << "the window's contacts are the file's";

  Log("K6AA", "FN26");
  MakeUnreadable();
  form.Timer3.Tick();

  const QStringList files = BackupFiles();
  ASSERT_EQ(files.size(), 3) << files.join(", ").toStdString();  // the first keep, the reload's, this one
  EXPECT_EQ(FileContents(BackupFile("W1ABMissing2024-03-02-203400.dat")),
            BackupText({OwnContacts[0], Row("K6AA", "FN26", "34")}));
}

INSTANTIATE_TEST_SUITE_P(
    Losses, UnreadableFileTest,
    ::testing::Values(
        UnreadableCase{"emptied in place", [](const QString& path) { ASSERT_TRUE(QFile::resize(path, 0)); }, false,
                       "The log database file \"%1\" is empty.", "The log database file \"%1\" is empty."},
        UnreadableCase{"its header written over",
                       [](const QString& path) {
                         QFile file(path);
                         ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                         ASSERT_EQ(file.write(QByteArray(100, 'x')), 100);
                       },
                       false, "\"%1\" is not a log database file.", "\"%1\" is not a log database file."},
        UnreadableCase{"on a share gone away", nullptr, true, "Error opening file.",
                       "Network Error, please try again."}));

// Where no folder takes the window's contacts, the close box says they could not be saved, and why,
// and the window closes.
TEST_F(LogFileReturnTest, TheCloseBoxSaysWhyTheContactsOfAnUnreadableLogCouldNotBeSaved) {
  LogOwnContacts();
  ASSERT_TRUE(QFile::resize(path_, 0));
  {
    QFile file(documents_.filePath("BACKUP"));  // the backup folder's name taken by a file
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  FullDisk programFolderFull(16, dir_.path().toStdString());
  form.Timer3.Tick();
  ASSERT_EQ(dialogs.MessageBoxes().size(), 1u) << "the poll's alone";

  form.Widget()->close();
  platform::DoEvents();

  ASSERT_EQ(dialogs.MessageBoxes().size(), 2u);
  EXPECT_EQ(dialogs.MessageBoxes()[1].title, "Log File Cannot Be Read");
  const QString prompt = dialogs.MessageBoxes()[1].prompt;
  EXPECT_TRUE(prompt.startsWith("The log file cannot be read, and the 3 contacts shown could not be saved:\r\n"))
      << prompt.toStdString();
  EXPECT_TRUE(prompt.endsWith("No space left on device  " + dir_.filePath("W1ABMissing2024-03-02-203300.dat")))
      << prompt.toStdString();
  EXPECT_FALSE(platform::IsLoaded<app::Form1>());
  EXPECT_TRUE(ProgramFolderFiles().isEmpty());
}

// ---- A call being typed

class CallTypedTest : public LogFileReturnTest, public ::testing::WithParamInterface<bool> {};

// Keys typed for a call never answer a box: another file met while a call is typed is neither
// loaded nor named until the call box is empty, and the poll after that loads it and names what it
// lacks.
TEST_P(CallTypedTest, AnotherFileMetWhileACallIsTypedIsLoadedAndNamedOnceTheCallBoxIsEmpty) {
  LogOwnContacts();
  const QString older = LogFileHolding("older.MDB", {OwnContacts[0]});
  QTest::keyClicks(form.txtCall.Widget(), "K2X");
  if (GetParam()) {
    RenameOver(older);
  } else {
    ShareComesBackWith([&] { WriteOver(older); });
  }

  form.Timer3.Tick();
  form.Timer3.Tick();
  EXPECT_TRUE(dialogs.MessageBoxes().empty());
  EXPECT_EQ(HeldCalls(), CallsOf(OwnContacts));
  EXPECT_EQ(form.txtCall.Text(), "K2X");
  EXPECT_TRUE(BackupFiles().isEmpty()) << "the file can be read: nothing is kept apart";

  while (!form.txtCall.Text().isEmpty()) QTest::keyClick(form.txtCall.Widget(), Qt::Key_Backspace);
  form.Timer3.Tick();

  ASSERT_EQ(TitlesSince(0), QStringList{"Contacts Missing From Log"});
  EXPECT_EQ(HeldCalls(), QStringList{"W1AW"});
}

INSTANTIATE_TEST_SUITE_P(Files, CallTypedTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "RenamedOver" : "TheShareBackWithIt");
});

// ---- Contacts that could not be kept

// Contacts the file lacks that no folder takes stop an export, the summary and Combine every time, and each
// time the box says why, though the poll says it once.
TEST_F(LogFileReturnTest, AnExportOrTheSummaryStoppedByContactsNotSavedSaysWhyEachTime) {
  LogOwnContacts();
  WriteOver(LogFileHolding("older.MDB", {OwnContacts[0]}));
  {
    QFile file(documents_.filePath("BACKUP"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  FullDisk programFolderFull(16, dir_.path().toStdString());
  form.Timer3.Tick();
  form.Timer3.Tick();
  ASSERT_EQ(dialogs.MessageBoxes().size(), 1u);
  const QString why = dialogs.MessageBoxes()[0].prompt;
  ASSERT_TRUE(why.contains("could not be saved")) << why.toStdString();

  const struct {
    const char* name;
    platform::Menu& item;
  } commands[] = {{"ADIF export", form.mnuExportADIF},
                  {"LogExp.txt export", form.mnuQuellbookExport},
                  {"summary", form.mnuWriteSumm},
                  {"combine", form.mnuCombine},
                  {"ADIF export again", form.mnuExportADIF}};
  for (const auto& command : commands) {
    SCOPED_TRACE(command.name);
    const std::size_t shown = dialogs.MessageBoxes().size();
    command.item.Action()->trigger();
    ASSERT_EQ(TitlesSince(shown), QStringList{"Contacts Missing From Log"});
    EXPECT_EQ(dialogs.MessageBoxes().back().prompt, why);
  }
  EXPECT_TRUE(dialogs.InputBoxes().empty()) << "the ADIF export asks nothing";
  EXPECT_FALSE(QFile::exists(dir_.filePath("LogExp.txt")));
  EXPECT_EQ(HeldCalls(), CallsOf(OwnContacts));

  const std::size_t shown = dialogs.MessageBoxes().size();
  form.Timer3.Tick();
  EXPECT_EQ(dialogs.MessageBoxes().size(), shown) << "the poll has said it";
}

}  // namespace
