/*
 * Drives the log database layer (Connection, Recordset, WriteTransaction, CreateLogDatabase and
 * CopyLogDatabase) against real SQLite files in a temporary folder. Each test starts from an empty
 * log that the fixture creates at path_. The test works on it through the platform API, then
 * checks the outcome through the same connection, through a second Connection, or through raw
 * sqlite3 handles that play another PC. Helpers from the test headers damage pages, fill logs and
 * make file calls fail, so the tests can check the error type: UnusableLogFile for a file that is
 * no log or is damaged, and a plain RuntimeError with the Lost/LostPath state for a file that only
 * fails to be reached.
 */
#include "platform/database.h"
#include "platform/errors.h"

#include "damagedfiles.h"
#include "filecallfaults.h"
#include "keptcurrentfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <thread>

namespace {

using platform::Connection;
using platform::Recordset;
using platform::RuntimeError;

// Binds three values in order: calls, gridr, uband. Binding fewer values than placeholders is
// expected to throw.
const QString InsertRow = QStringLiteral("insert into tbllog (calls, gridr, uband) values (?, ?, ?)");

// Each test gets a fresh temporary folder holding an empty log at path_, so no test sees another's
// rows.
class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stops the test before any file is created when the temporary folder could not be made.
    ASSERT_TRUE(dir_.isValid());
    platform::CreateLogDatabase(path_);
  }

  // Gathers column 0 of every row as text. Open leaves the recordset on the first row, so the loop
  // reads until Eof; for example, count(*) on an empty log gives {"0"}.
  static QStringList Column(Connection& connection, const QString& sql, const QVariantList& params = {}) {
    Recordset rows;
    rows.Open(sql, connection, params);
    QStringList values;
    for (; !rows.Eof(); rows.MoveNext()) values << rows.Fields(0);
    return values;
  }

  // Counts through a separate Connection, so the result is what the file holds and not what a
  // tested connection has pending. first() relies on count(*) always returning one row.
  int RowCount() {
    Connection other;
    other.Open(path_);
    return Column(other, QStringLiteral("select count(*) from tbllog")).first().toInt();
  }

  // A second process's view of the file, through SQLite directly.
  sqlite3* OpenRaw() {
    sqlite3* raw = nullptr;
    // Opens without SQLITE_OPEN_CREATE, so a missing file fails instead of being made. The caller
    // owns the handle and must close it with sqlite3_close.
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path_).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    return raw;
  }

  // dir_ is declared before path_ so it is constructed first, because path_'s initializer calls
  // dir_.filePath.
  QTemporaryDir dir_;
  QString path_ = dir_.filePath(QStringLiteral("Corvane.MDB"));
};

// Five candidates are built: a missing file, a folder, a text file, a valid SQLite database
// without tbllog, and an empty path.
TEST_F(DatabaseTest, OpenRefusesAnythingButALogDatabase) {
  const QString missing = dir_.filePath(QStringLiteral("missing.mdb"));
  const QString folder = dir_.filePath(QStringLiteral("folder.mdb"));
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.mdb")));
  const QString text = dir_.filePath(QStringLiteral("notes.mdb"));
  QFile textFile(text);
  ASSERT_TRUE(textFile.open(QIODevice::WriteOnly));
  textFile.write("calls,rstr,gridr\nW1AW,59,FN31\n" + QByteArray(200, 'x'));
  textFile.close();
  const QString otherDatabase = dir_.filePath(QStringLiteral("other.mdb"));
  sqlite3* raw = nullptr;
  sqlite3_open(QFile::encodeName(otherDatabase).constData(), &raw);
  // This is a real SQLite database lacking the log table, so only its content can make it
  // unusable.
  ASSERT_EQ(sqlite3_exec(raw, "create table contacts (calls text)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);

  // A file that holds no log is refused for what it holds; a path that leads to no file is not.
  const struct {
    QString path;
    bool unusable;
  } cases[] = {{missing, false}, {folder, false}, {text, true}, {otherDatabase, true}, {QString(), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    Connection connection;
    try {
      connection.Open(c.path);
      ADD_FAILURE() << "opened";
    } catch (const RuntimeError& error) {
      EXPECT_TRUE(error.Description().contains(c.path)) << error.Description().toStdString();
      // dynamic_cast tells the subclass from its base without needing a second catch clause.
      EXPECT_EQ(dynamic_cast<const platform::UnusableLogFile*>(&error) != nullptr, c.unusable);
    }
    EXPECT_FALSE(connection.IsOpen());
  }
  // Checked after every case, so no Open on the missing path ever created it.
  EXPECT_FALSE(QFile::exists(missing)) << "opening must never create the file";
}

// 3000 contacts fill about 45 pages; page 2 is the table's root.
TEST_F(DatabaseTest, DamagedFileIsRefusedAtOpenAndLeftAsItWas) {
  const struct {
    const char* damage;
    std::function<void(const QString&)> make;
  } cases[] = {
      {"middle pages overwritten", [](const QString& path) { DamagePages(path, 20, 2); }},
      {"table root overwritten", [](const QString& path) { DamagePages(path, 2, 1); }},
      {"file cut short", [](const QString& path) { QFile::resize(path, QFileInfo(path).size() / 2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    // Each case uses a file of its own, named after its damage, so the cases share no state with
    // path_ or with each other.
    const QString path = dir_.filePath(QString::fromLatin1(c.damage) + QStringLiteral(".mdb"));
    platform::CreateLogDatabase(path);
    // 3000 rows make the table span many pages, so page 20 lies inside the table's data.
    FillLog(path, 3000);
    c.make(path);
    // The snapshot is taken after the damage, so the comparison at the end proves a refused Open
    // wrote nothing: no repair and no journal playback.
    const QByteArray damaged = FileContents(path);

    Connection connection;
    try {
      connection.Open(path);
      ADD_FAILURE() << "opened";
    } catch (const platform::UnusableLogFile& error) {
      EXPECT_EQ(error.Description(), QStringLiteral("The log database file \"%1\" is damaged.").arg(path));
      // Masking with 0xff keeps SQLite's primary result code, so an extended corruption code also
      // matches SQLITE_CORRUPT.
      EXPECT_EQ(error.Number() & 0xff, SQLITE_CORRUPT);
    }
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_EQ(FileContents(path), damaged);
  }
}

// Damage made after a successful Open can only be met by a statement that reads the damaged page.
TEST_F(DatabaseTest, DamageMetAfterOpeningFailsTheStatementWithSqlitesCode) {
  FillLog(path_, 3000);
  Connection connection;
  connection.Open(path_);
  // Page 2 is the table's root, so both the insert and the full ordered scan must read it.
  DamagePages(path_, 2, 1);

  const std::function<void()> statements[] = {
      [&] { connection.Execute(InsertRow, {"W1AW", "FN31", "50 M"}); },
      [&] { Column(connection, QStringLiteral("select * from tbllog order by flddate, fldtime")); },
  };
  for (const auto& statement : statements) {
    try {
      statement();
      ADD_FAILURE() << "the statement went on";
    } catch (const platform::UnusableLogFile& error) {
      EXPECT_EQ(error.Number() & 0xff, SQLITE_CORRUPT);
      // startsWith is used because text may follow the sentence naming the file.
      EXPECT_TRUE(error.Description().startsWith(QStringLiteral("The log database file \"%1\" is damaged.").arg(path_)))
          << error.Description().toStdString();
    }
    // Damage stays in the file, so unlike a failing share it must not put the connection in the
    // state that invites a fresh open.
    EXPECT_FALSE(connection.Lost()) << "a damaged file is not to be opened afresh as a failing share is";
  }
}

// The file on a share whose server went away fails under a statement; SQLite reports a read that
// failed with EIO as damage, which the connection tells from damage indeed by the system's error.
TEST_F(DatabaseTest, AFileFailingUnderAStatementLeavesTheConnectionLostUntilAFreshOpen) {
  const struct {
    const char* name;
    unsigned failingCalls;
    bool opensWhileAway;
  } cases[] = {
      {"reads", FailingShare::Reads, false},
      {"writes", FailingShare::Writes, true},
      {"flushes", FailingShare::Flushes, true},
  };
  // Asserts that a failure is a plain RuntimeError, neither typed nor worded as damage, because an
  // EIO read must not be taken for a corrupt file.
  const auto expectFailureNotDamage = [](const std::function<void()>& use) {
    try {
      use();
      ADD_FAILURE() << "the file was used while the share was away";
    } catch (const RuntimeError& error) {
      EXPECT_FALSE(error.Description().contains(QStringLiteral("damaged"))) << error.Description().toStdString();
      EXPECT_EQ(dynamic_cast<const platform::UnusableLogFile*>(&error), nullptr);
    }
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made inside the loop, so each case's failing calls apply to that case only.
    FailingShare share(dir_.path().toStdString(), c.failingCalls);
    Connection connection;
    connection.Open(path_);
    share.GoAway();
    expectFailureNotDamage([&] { connection.Execute(InsertRow, {"W1AW", "FN31", "50 M"}); });
    ASSERT_TRUE(connection.Lost());
    // The path is kept so the file can be opened again even though the connection holds no usable
    // handle.
    const QString lostPath = connection.LostPath();
    EXPECT_EQ(lostPath, path_);
    share.ComeBack();
    // The old handle still fails after the share is back; only a fresh Open recovers, which is why
    // Lost must be checked.
    EXPECT_THROW(connection.Execute(InsertRow, {"W1AW", "FN31", "50 M"}), RuntimeError) << "the handle died";
    // Only failing reads stop an Open, so only the reads case tries a reopen while the share is
    // still away.
    if (!c.opensWhileAway) {
      share.GoAway();
      expectFailureNotDamage([&] { connection.Open(lostPath); });
      EXPECT_FALSE(connection.IsOpen());
      // A failed reopen keeps both the Lost state and LostPath, so a later retry can still find
      // the file.
      EXPECT_TRUE(connection.Lost()) << "a file that still fails stays lost";
      share.ComeBack();
    }

    connection.Open(lostPath);
    EXPECT_FALSE(connection.Lost());
    connection.Execute(InsertRow, {"K2XY", "FN20", "50 M"});
  }
  // Each of the three cases adds one row after its fresh open; every insert tried while away must
  // have stored nothing.
  EXPECT_EQ(RowCount(), 3) << "a row from each fresh open, none from the tries while the share was away";
}

// SQLite goes on reading the file it opened, whatever now stands at its path: only the path tells.
TEST_F(DatabaseTest, APathLeadingToAnotherFileIsToldAndAnAbandonedConnectionOpensWhatIsThereNow) {
  const QString other = dir_.filePath(QStringLiteral("other.mdb"));
  const struct {
    const char* name;
    std::function<void()> change;
    bool replaced;
  } cases[] = {
      {"a row added by another PC",
       [&] {
         Connection peer;
         peer.Open(path_);
         peer.Execute(InsertRow, {"K2XY", "FN20", "50 M"});
       },
       false},
      {"another log renamed over it",
       [&] { ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path_).constData()), 0); },
       true},
      {"removed", [&] { ASSERT_TRUE(QFile::remove(path_)); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are rebuilt in every round, because the previous case may have renamed or removed
    // them.
    QFile::remove(path_);
    platform::CreateLogDatabase(path_);
    QFile::remove(other);
    platform::CreateLogDatabase(other);
    // Two rows in the other log let the final count tell which file was reopened.
    FillLog(other, 2);
    Connection connection;
    connection.Open(path_);
    connection.Execute(InsertRow, {"W1AW", "FN31", "50 M"});
    c.change();

    // Only a rename over the path or a removal counts as a replacement; the file the connection
    // opened keeps being read either way.
    EXPECT_EQ(connection.FileReplaced(), c.replaced);
    EXPECT_FALSE(connection.Lost());
    // Abandon drops the handle but records the path as lost, so the caller can open whatever file
    // now stands there.
    connection.Abandon();
    EXPECT_FALSE(connection.IsOpen());
    ASSERT_TRUE(connection.Lost());
    EXPECT_EQ(connection.LostPath(), path_);
    // After a removal nothing stands at the path, so there is nothing to reopen.
    if (!QFile::exists(path_)) continue;
    connection.Open(connection.LostPath());
    EXPECT_FALSE(connection.FileReplaced());
    EXPECT_EQ(Column(connection, QStringLiteral("select count(*) from tbllog")), QStringList{"2"})
        << "the other log's two rows, or the own row and the other PC's";
  }
}

// A copy written over the open file in place, as a copy over a shared folder writes it: the file
// stays, and its header's counters may be those of the file SQLite read (here they are made so),
// so SQLite would take the pages it keeps for the file's. The next statement reads the copy, and a
// write never puts the pages of the file as it was back into it. Each change another writer made
// is counted; this connection's own writes are not.
TEST_F(DatabaseTest, AFileWrittenOverInPlaceIsReadAfreshByTheNextStatementAndNeverWrittenBackOver) {
  // The test expects FillLog to store the calls K1, K2 and K3, as the first query asserts.
  FillLog(path_, 3);
  const QString other = dir_.filePath(QStringLiteral("other.mdb"));
  platform::CreateLogDatabase(other);
  Connection peer;
  peer.Open(other);
  // The peer also stores three rows; the two files must come out the same size for the in-place
  // overwrite below to replace every byte.
  for (const char* call : {"G4AA", "G4BB", "G4CC"}) peer.Execute(InsertRow, {call, "IO91", "50 M"});
  peer.Close();
  const QString calls = QStringLiteral("select group_concat(calls, ' ') from tbllog");
  Connection connection;
  connection.Open(path_);
  ASSERT_EQ(Column(connection, calls), QStringList{"K1 K2 K3"});
  // An insert and a delete through this connection change the file's change counter, but
  // ChangesElsewhere must stay zero for its own writes.
  connection.Execute(InsertRow, {"W1AW", "FN31", "50 M"});
  connection.Execute(QStringLiteral("delete from tbllog where calls = ?"), {"W1AW"});
  EXPECT_EQ(connection.ChangesElsewhere(), 0u) << "its own writes";

  QByteArray copy = FileContents(other);
  const QByteArray own = FileContents(path_);
  ASSERT_EQ(copy.size(), own.size());
  copy.replace(24, 16, own.mid(24, 16));  // change counter, size in pages, free pages
  copy.replace(92, 4, own.mid(92, 4));    // the change counter the size is valid for
  {
    // Scoped so the file is closed, and its write finished, before the connection reads again.
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Writes from offset 0 without truncating. Because the sizes are equal, the whole content is
    // replaced while the file itself stays.
    ASSERT_EQ(file.write(copy), copy.size());
  }
  // It is the same file at the same path, so it is not a replacement even though it now holds
  // another log.
  EXPECT_FALSE(connection.FileReplaced());

  // The header counters match the pages SQLite kept, yet the next statement must still read the
  // copy's rows.
  EXPECT_EQ(Column(connection, calls), QStringList{"G4AA G4BB G4CC"});
  // The in-place overwrite is counted as exactly one change made elsewhere.
  EXPECT_EQ(connection.ChangesElsewhere(), 1u);
  connection.Execute(InsertRow, {"K4AA", "FN23", "50 M"});
  // The own insert lands on top of the copy's three rows, not on the old K rows.
  EXPECT_EQ(Column(connection, calls), QStringList{"G4AA G4BB G4CC K4AA"});
  Connection check;
  check.Open(path_);
  // A fresh connection sees the same four rows, so the write put none of the old pages back.
  EXPECT_EQ(Column(check, calls), QStringList{"G4AA G4BB G4CC K4AA"});

  FillLog(path_, 1);  // another PC, through SQLite
  // The copy's three G4 rows, the own K4AA row and one row from FillLog make 5.
  EXPECT_EQ(Column(connection, QStringLiteral("select count(*) from tbllog")), QStringList{"5"});
  EXPECT_EQ(connection.ChangesElsewhere(), 2u);
  EXPECT_FALSE(connection.Lost());
}

// A relative path leads to the file it led to at the opening, whatever folder is current since.
TEST_F(DatabaseTest, ARelativePathIsNotTakenForAnotherFileWhenTheCurrentFolderMoves) {
  KeptCurrentFolder currentFolder;
  ASSERT_TRUE(QDir::setCurrent(dir_.path()));
  Connection connection;
  connection.Open(QStringLiteral("Corvane.MDB"));
  QTemporaryDir elsewhere;
  ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
  // The new current folder holds no such file, so resolving the name again would point elsewhere;
  // the path from the opening must be what is compared.
  EXPECT_FALSE(connection.FileReplaced());
}

// A share that goes away in the middle of an opening, at any of its reads: the whole-file check
// among them, which reports an unreadable page as it reports damage.
TEST_F(DatabaseTest, AnOpeningThatMeetsTheShareFailingLeavesTheFileLostNeverDamaged) {
  // 3000 rows make an opening perform many reads, giving the loop many points at which to fail.
  FillLog(path_, 3000);
  FailingShare share(dir_.path().toStdString());
  bool away = true;
  // Each round moves the failing read one later, until an Open completes before reaching it. The
  // cap of 999 reads bounds the loop.
  for (int read = 1; away && read < 1000; ++read) {
    SCOPED_TRACE("away at read " + std::to_string(read));
    Connection connection;
    connection.Open(path_);
    // Abandoning first makes the next Open a reopen from LostPath, as after losing a share.
    connection.Abandon();
    share.GoAwayAtRead(read);
    try {
      connection.Open(connection.LostPath());
    } catch (const RuntimeError& error) {
      // Every failure must be plain, including one met by the whole-file check.
      EXPECT_EQ(dynamic_cast<const platform::UnusableLogFile*>(&error), nullptr) << error.Description().toStdString();
      EXPECT_TRUE(connection.Lost());
    }
    // Away tells whether the failing read was reached during this Open.
    away = share.Away();
    share.ComeBack();
    // The connection is open exactly when the Open finished before the failing read.
    EXPECT_EQ(connection.IsOpen(), !away);
  }
  // The loop must end because an Open completed, not because it hit the cap.
  EXPECT_FALSE(away);
}

// The generated log must use the rollback-journal "delete" mode and exactly nine named columns in
// a fixed order.
TEST_F(DatabaseTest, GeneratedDatabaseHoldsTheNineColumnsInOrderWithARollbackJournal) {
  Connection connection;
  connection.Open(path_);
  EXPECT_TRUE(connection.IsOpen());
  EXPECT_EQ(Column(connection, QStringLiteral("pragma journal_mode")), QStringList{QStringLiteral("delete")});

  Recordset rows;
  rows.Open(QStringLiteral("select * from tbllog"), connection);
  EXPECT_EQ(rows.FieldCount(), 9);
  // On an empty table the recordset is at Eof right after opening.
  EXPECT_TRUE(rows.Eof());
  EXPECT_EQ(Column(connection, QStringLiteral("select name from pragma_table_info('tbllog') order by cid")),
            QStringList({"calls", "rstr", "gridr", "rsts", "grids", "flddate", "fldtime", "uband", "umode"}));
}

TEST_F(DatabaseTest, CreatingNeverOverwritesAnExistingLog) {
  Connection connection;
  connection.Open(path_);
  connection.Execute(InsertRow, {"W1AW", "FN31", "50 M"});
  // Creating over an existing log throws; the row counted afterwards shows the file was left as it
  // was.
  EXPECT_THROW(platform::CreateLogDatabase(path_), RuntimeError);
  EXPECT_EQ(RowCount(), 1);
}

TEST_F(DatabaseTest, ValuesAreBoundAndComeBackAsTyped) {
  Connection connection;
  connection.Open(path_);
  // Quotes, a semicolon and a comment marker only come back unchanged if values are bound as
  // parameters rather than spliced into the SQL.
  const QString hostile = QStringLiteral("W1'AB'); delete from tbllog; --\"");
  EXPECT_EQ(connection.Execute(InsertRow, {hostile, "FN'31", "50 M"}), 1);
  EXPECT_EQ(connection.Execute(InsertRow, {"K2XY", "FN20", "50 M"}), 1);

  Recordset rows;
  rows.Open(QStringLiteral("select * from tbllog where calls = ?"), connection, {hostile});
  ASSERT_FALSE(rows.Eof());
  EXPECT_EQ(rows.Fields(0), hostile);
  // Lookup by field name ignores case: GRIDR finds gridr.
  EXPECT_EQ(rows.Fields(QStringLiteral("GRIDR")), QStringLiteral("FN'31"));
  EXPECT_EQ(rows.Fields(QStringLiteral("rstr")), QString()) << "NULL reads as empty text";
  EXPECT_EQ(RowCount(), 2);
}

TEST_F(DatabaseTest, ValueSqliteRefusesFailsTheStatementAndStoresNothing) {
  Connection connection;
  connection.Open(path_);
  // Lowers SQLite's length limit so a value of 1001 characters is refused.
  connection.SetLengthLimitForTesting(1000);
  const QString tooLong(1001, QLatin1Char('W'));
  // Values that are too long are tried both in the first column and in the last.
  for (const QVariantList& values : {QVariantList{tooLong, "FN31", "50 M"}, QVariantList{"W1AW", "FN31", tooLong}}) {
    try {
      connection.Execute(InsertRow, values);
      ADD_FAILURE() << "stored";
    } catch (const RuntimeError& error) {
      // The number is compared unmasked, so it must be SQLITE_TOOBIG itself.
      EXPECT_EQ(error.Number(), SQLITE_TOOBIG);
    }
  }
  Recordset rows;
  // Binding a value that is too long also fails when opening a recordset, not only in Execute.
  EXPECT_THROW(rows.Open(QStringLiteral("select * from tbllog where calls = ?"), connection, {tooLong}), RuntimeError);
  EXPECT_EQ(RowCount(), 0);
  // A refused value leaves the connection usable for the next statement.
  EXPECT_EQ(connection.Execute(InsertRow, {"W1AW", "FN31", "50 M"}), 1) << "the connection goes on";
  EXPECT_EQ(RowCount(), 1);
}

TEST_F(DatabaseTest, NumbersAndNullReadAsText) {
  Connection connection;
  connection.Open(path_);
  Recordset rows;
  // count(*) is aliased so it can be found by name with different casing.
  rows.Open(QStringLiteral("select ? as whole, ? as real, ? as empty, count(*) as fsizeold from tbllog"), connection,
            {42, 2.5, QVariant()});
  EXPECT_EQ(rows.Fields(0), QStringLiteral("42"));
  EXPECT_EQ(rows.Fields(1), QStringLiteral("2.5"));
  EXPECT_EQ(rows.Fields(2), QString());
  EXPECT_EQ(rows.Fields(QStringLiteral("FSizeOld")), QStringLiteral("0"));
  // Only the bound NULL reports IsNull; Fields gives empty text for it, so empty text alone cannot
  // tell NULL apart.
  EXPECT_EQ(std::vector<bool>({rows.IsNull(0), rows.IsNull(1), rows.IsNull(2), rows.IsNull(3)}),
            std::vector<bool>({false, false, true, false}));
  EXPECT_EQ(rows.WholeNumber(0), 42);
}

// Each row reads its own values, however alike the rows around it are.
TEST_F(DatabaseTest, RowsAfterAlikeRowsReadTheirOwnValues) {
  Connection connection;
  connection.Open(path_);
  // Each row differs from the one before it in one way only: a non-ASCII letter, a shorter grid,
  // lower case, an empty grid, and finally a repeat of the first row.
  const QList<QStringList> stored = {{"FN31", "W1AW"}, {"FN31", QString::fromUtf8("W1\xC3\x85W")}, {"FN3", "W1AW"},
                                     {"fn31", "W1AW"}, {"", "W1AW"},  {"FN31", "W1AW"}};
  for (const QStringList& row : stored) connection.Execute(InsertRow, {row[1], row[0], "50 M"});
  // Only calls is given, so gridr is NULL and must read as empty text, not as the previous row's
  // grid.
  connection.Execute(QStringLiteral("insert into tbllog (calls) values ('W1AW')"));
  Recordset rows;
  rows.Open(QStringLiteral("select gridr, calls from tbllog order by rowid"), connection);
  QList<QStringList> read;
  for (; !rows.Eof(); rows.MoveNext()) read << QStringList{rows.Fields(0), rows.Fields(1)};
  const QList<QStringList> expected = stored + QList<QStringList>{{"", "W1AW"}};
  EXPECT_EQ(read, expected);
}

TEST_F(DatabaseTest, UnsignedNumbersBindAsIntegers) {
  Connection connection;
  connection.Open(path_);
  const struct {
    QVariant value;
    const char* type;
    const char* read;
  } cases[] = {
      {QVariant::fromValue<qulonglong>(7000000000ULL), "integer", "7000000000"},
      {QVariant::fromValue<unsigned long>(144UL), "integer", "144"},
      {QVariant::fromValue<qulonglong>(18446744073709551615ULL), "text", "18446744073709551615"},
  };
  // Unsigned values within qint64 bind as integers. The largest 64-bit unsigned value does not
  // fit, so it is expected to bind as text holding its digits.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.read);
    Recordset rows;
    // ?1 appears twice, so one bound value feeds both typeof and the value's own column.
    rows.Open(QStringLiteral("select typeof(?1), ?1"), connection, {c.value});
    EXPECT_EQ(rows.Fields(0), QString(c.type));
    EXPECT_EQ(rows.Fields(1), QString(c.read));
  }
}

TEST_F(DatabaseTest, StatementsThatChangeNoRowsReportNone) {
  Connection connection;
  connection.Open(path_);
  const struct {
    const char* sql;
    QVariantList params;
  } statements[] = {
      {"select count(*) from tbllog", {}},
      {"create index callsign on tbllog (calls)", {}},
      {"update tbllog set rstr = ? where calls = ?", {"59", "NOBODY"}},
  };
  for (const auto& statement : statements) {
    SCOPED_TRACE(statement.sql);
    // An insert runs right before each statement, so a zero proves Execute reports only its own
    // statement's changes and not the count left by the previous insert.
    EXPECT_EQ(connection.Execute(InsertRow, {"W1AW", "FN31", "50 M"}), 1);
    EXPECT_EQ(connection.Execute(QString::fromUtf8(statement.sql), statement.params), 0);
  }
}

TEST_F(DatabaseTest, TextComparisonsIgnoreCase) {
  Connection connection;
  connection.Open(path_);
  connection.Execute(InsertRow, {"W1AW", "FN31", "50 M"});
  connection.Execute(InsertRow, {"K2XY", "FN20", "144 M"});
  // Equality on text ignores case, both in a query and in a delete's where clause.
  EXPECT_EQ(Column(connection, QStringLiteral("select calls from tbllog where calls=?"), {"w1aw"}),
            QStringList{QStringLiteral("W1AW")});
  EXPECT_EQ(connection.Execute(QStringLiteral("delete from tbllog where uband = ? and gridr = ?"), {"144 m", "fn20"}), 1);
}

TEST_F(DatabaseTest, JetDeleteAllSpellingIsAccepted) {
  Connection connection;
  connection.Open(path_);
  // The "delete *" spelling is accepted with any case and extra spaces, and it reports every row
  // deleted.
  for (const QString& statement : {QStringLiteral("delete * from tbllog"), QStringLiteral("  DELETE  *  FROM tbllog")}) {
    connection.Execute(InsertRow, {"W1AW", "FN31", "50 M"});
    connection.Execute(InsertRow, {"K2XY", "FN20", "50 M"});
    EXPECT_EQ(connection.Execute(statement), 2) << statement.toStdString();
    EXPECT_EQ(RowCount(), 0);
  }
}

TEST_F(DatabaseTest, MalformedStatementsFailWithoutTouchingTheTable) {
  Connection connection;
  connection.Open(path_);
  connection.Execute(InsertRow, {"W1AW", "FN31", "50 M"});
  // A string holding two statements is refused as a whole; the delete in it must not run either.
  EXPECT_THROW(connection.Execute(QStringLiteral("delete from tbllog; drop table tbllog")), RuntimeError);
  // One value for three placeholders must fail.
  EXPECT_THROW(connection.Execute(InsertRow, {"K2XY"}), RuntimeError);
  EXPECT_THROW(connection.Execute(QStringLiteral("insert into nosuchtable values (1)")), RuntimeError);
  EXPECT_EQ(RowCount(), 1);
}

TEST_F(DatabaseTest, ReadOnlyFileRefusesWritesEvenForRoot) {
  // As root, permission bits do not stop a write; a file with no write bit at all is therefore
  // opened read-only by the connection itself.
  ASSERT_TRUE(QFile::setPermissions(path_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  Connection connection;
  // Opening a file with no write bits must still succeed, read-only.
  connection.Open(path_);
  EXPECT_EQ(Column(connection, QStringLiteral("select count(*) from tbllog")), QStringList{QStringLiteral("0")});
  EXPECT_THROW(connection.Execute(InsertRow, {"W1AW", "FN31", "50 M"}), RuntimeError);
  EXPECT_EQ(RowCount(), 0);
}

// Made read-only while open, the file is opened afresh read-only by the next statement: writes
// fail as for a file turned read-only under the connection, also for root, until it is writable
// again and opened afresh.
TEST_F(DatabaseTest, AFileMadeReadOnlyWhileOpenRefusesWritesEvenForRoot) {
  Connection connection;
  connection.Open(path_);
  connection.Execute(InsertRow, {"W1AW", "FN31", "50 M"});
  // The permissions are saved so they can be restored before the fresh open.
  const QFile::Permissions writable = QFile::permissions(path_);
  ASSERT_TRUE(QFile::setPermissions(path_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

  // The first statement after the change fails and marks the connection lost.
  EXPECT_THROW(connection.Execute(InsertRow, {"K2XY", "FN20", "50 M"}), RuntimeError);
  EXPECT_TRUE(connection.Lost());
  EXPECT_EQ(RowCount(), 1);

  ASSERT_TRUE(QFile::setPermissions(path_, writable));
  // Reopening from LostPath after restoring the permissions makes writes work again.
  connection.Open(connection.LostPath());
  connection.Execute(InsertRow, {"K2XY", "FN20", "50 M"});
  EXPECT_EQ(RowCount(), 2);
}

TEST_F(DatabaseTest, ALockHeldByAnotherPcIsWaitedForThenFails) {
  Connection connection;
  connection.Open(path_);
  sqlite3* otherPc = OpenRaw();
  // The raw handle holds an exclusive lock until it commits.
  ASSERT_EQ(sqlite3_exec(otherPc, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);

  // Waits 100 ms for the lock, then fails.
  connection.SetBusyTimeout(100);
  EXPECT_THROW(connection.Execute(InsertRow, {"W1AW", "FN31", "50 M"}), RuntimeError);

  // With the default timeout, a lock released within it only delays the statement.
  connection.SetBusyTimeout(5000);
  // The lock is released after 300 ms, well inside the 5000 ms wait.
  std::thread release([otherPc] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(otherPc, "commit", nullptr, nullptr, nullptr);
  });
  EXPECT_NO_THROW(connection.Execute(InsertRow, {"K2XY", "FN20", "50 M"}));
  release.join();
  sqlite3_close(otherPc);
  // Only K2XY is there, because the first insert failed while the lock was held.
  EXPECT_EQ(Column(connection, QStringLiteral("select calls from tbllog")), QStringList{QStringLiteral("K2XY")});
}

// From its start a write transaction keeps every other PC's write out, not its reads, and keeps
// only what it commits: a transaction left, a statement failing in it or the file changed in place
// under it (which opens the file afresh) keep nothing. Its own commit is no change elsewhere.
TEST_F(DatabaseTest, AWriteTransactionKeepsOtherPcsWritesOutUntilItsEndAndKeepsOnlyWhatItCommits) {
  const QString calls = QStringLiteral("select calls from tbllog order by rowid");
  Connection connection;
  connection.Open(path_);
  sqlite3* otherPc = OpenRaw();
  {
    platform::WriteTransaction transaction(connection);
    connection.Execute(InsertRow, {"W1AW", "FN31", "50 M"});
    // The raw handle has no busy timeout, so it gets SQLITE_BUSY at once instead of waiting.
    EXPECT_EQ(sqlite3_exec(otherPc, "insert into tbllog (calls) values ('G4AA')", nullptr, nullptr, nullptr),
              SQLITE_BUSY);
    EXPECT_EQ(sqlite3_exec(otherPc, "select count(*) from tbllog", nullptr, nullptr, nullptr), SQLITE_OK);
    transaction.Commit();
  }
  EXPECT_EQ(Column(connection, calls), QStringList{"W1AW"});
  // A commit by this connection is not counted as a change made elsewhere.
  EXPECT_EQ(connection.ChangesElsewhere(), 0u);
  // Once the commit is done another PC can write; the G4AA row is expected in every check after
  // this.
  EXPECT_EQ(sqlite3_exec(otherPc, "insert into tbllog (calls) values ('G4AA')", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(otherPc);

  const struct {
    const char* name;
    std::function<void()> inTheTransaction;
    bool commitAfterwards;
  } ends[] = {
      {"left without a commit", [] {}, false},
      {"a statement failing",
       [&] { EXPECT_THROW(connection.Execute(QStringLiteral("select nothing")), RuntimeError); }, true},
      {"the file changed in place",
       [&] {
         // The access time is left as it is and the modification time is set far back, so the file
         // looks changed in place without its contents changing.
         const struct timespec longAgo[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
         ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path_).constData(), longAgo, 0), 0);
         // The file is opened afresh under the transaction, so this insert fails.
         EXPECT_THROW(connection.Execute(InsertRow, {"K3ZZ", "FN22", "50 M"}), RuntimeError);
       },
       true},
  };
  for (const auto& end : ends) {
    SCOPED_TRACE(end.name);
    {
      platform::WriteTransaction transaction(connection);
      connection.Execute(InsertRow, {"K2XY", "FN20", "50 M"});
      end.inTheTransaction();
      if (end.commitAfterwards) {
        // Commit does not throw after a failed statement or a reopen, yet the checks below show it
        // kept nothing.
        EXPECT_NO_THROW(transaction.Commit());
      }
    }
    // After every kind of end only W1AW and G4AA remain; no K2XY row is ever kept.
    EXPECT_EQ(Column(connection, calls), QStringList({"W1AW", "G4AA"}));
    EXPECT_FALSE(connection.Lost());
  }
}

TEST_F(DatabaseTest, TwoConnectionsOnOneFileSeeEachOthersRows) {
  Connection first, second;
  first.Open(path_);
  second.Open(path_);
  first.Execute(InsertRow, {"W1AW", "FN31", "50 M"});
  // Each connection sees the other's committed rows at once.
  EXPECT_EQ(Column(second, QStringLiteral("select calls from tbllog")), QStringList{QStringLiteral("W1AW")});
  second.Execute(InsertRow, {"K2XY", "FN20", "50 M"});
  EXPECT_EQ(Column(first, QStringLiteral("select calls from tbllog order by calls")),
            QStringList({QStringLiteral("K2XY"), QStringLiteral("W1AW")}));
}

TEST_F(DatabaseTest, FileThatVanishedSinceOpeningRefusesWrites) {
  Connection connection;
  connection.Open(path_);
  // The open connection still points at the moved file, but a write through it must fail.
  ASSERT_TRUE(QFile::rename(path_, path_ + QStringLiteral(".moved")));
  EXPECT_THROW(connection.Execute(InsertRow, {"W1AW", "FN31", "50 M"}), RuntimeError);
}

TEST_F(DatabaseTest, ClosedConnectionRefusesStatements) {
  Connection connection;
  connection.Open(path_);
  connection.Close();
  EXPECT_FALSE(connection.IsOpen());
  // Execute and Recordset::Open both refuse a closed connection.
  EXPECT_THROW(connection.Execute(InsertRow, {"W1AW", "FN31", "50 M"}), RuntimeError);
  Recordset rows;
  EXPECT_THROW(rows.Open(QStringLiteral("select * from tbllog"), connection), RuntimeError);
}

TEST_F(DatabaseTest, RecordsetWalksForwardAndBackToTheFirstRow) {
  Connection connection;
  connection.Open(path_);
  connection.Execute(InsertRow, {"W1AW", "FN31", "50 M"});
  connection.Execute(InsertRow, {"K2XY", "FN20", "50 M"});

  Recordset rows;
  rows.Open(QStringLiteral("select calls from tbllog order by calls"), connection);
  EXPECT_TRUE(rows.IsOpen());
  // Ordered by calls, Open leaves the recordset on K2XY, so one MoveNext reaches W1AW.
  rows.MoveNext();
  EXPECT_EQ(rows.Fields(0), QStringLiteral("W1AW"));
  // Only one column is selected, so index 1 and a column that was not selected both throw.
  EXPECT_THROW(rows.Fields(1), RuntimeError);
  EXPECT_THROW(rows.Fields(QStringLiteral("gridr")), RuntimeError);
  rows.MoveNext();
  EXPECT_TRUE(rows.Eof());
  EXPECT_THROW(rows.Fields(0), RuntimeError);
  // Moving past Eof throws instead of staying at the end.
  EXPECT_THROW(rows.MoveNext(), RuntimeError);
  rows.MoveFirst();
  EXPECT_EQ(rows.Fields(QStringLiteral("calls")), QStringLiteral("K2XY"));
  rows.Close();
  EXPECT_FALSE(rows.IsOpen());
  EXPECT_THROW(rows.Fields(0), RuntimeError);
}

TEST_F(DatabaseTest, OpeningARecordsetThatIsBeingWalkedFailsAndKeepsItsRows) {
  Connection connection;
  connection.Open(path_);
  connection.Execute(InsertRow, {"W1AW", "FN31", "50 M"});

  Recordset rows;
  rows.Open(QStringLiteral("select calls from tbllog"), connection);
  try {
    rows.Open(QStringLiteral("select gridr from tbllog"), connection);
    ADD_FAILURE() << "a second open of a walked record set succeeded";
  } catch (const RuntimeError& error) {
    // A second Open on a recordset that is being walked throws with number 3705 and leaves its
    // rows readable.
    EXPECT_EQ(error.Number(), 3705);
  }
  EXPECT_EQ(rows.Fields(0), QStringLiteral("W1AW"));
  rows.Close();
  // After Close the same recordset object can be opened again.
  rows.Open(QStringLiteral("select gridr from tbllog"), connection);
  EXPECT_EQ(rows.Fields(0), QStringLiteral("FN31"));
}

// ---- Statements kept between runs

// Files of the process's open descriptors.
QStringList OpenFiles() {
  QStringList files;
  // Each entry in /proc/self/fd is a symlink to the file that descriptor holds open; QDir::System
  // is needed to list them.
  for (const QFileInfo& descriptor : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System)) {
    files << descriptor.symLinkTarget();
  }
  return files;
}

TEST_F(DatabaseTest, StatementsRunBeforeAReopeningRunOnTheFileOpenedNext) {
  const QString other = dir_.filePath(QStringLiteral("Other.MDB"));
  platform::CreateLogDatabase(other);
  const QString count = QStringLiteral("select count(*) from tbllog where calls = ?");
  Connection connection;
  connection.Open(path_);
  connection.Execute(InsertRow, {"W1AW", "FN31", "50 M"});
  EXPECT_EQ(Column(connection, count, {"W1AW"}), QStringList{"1"});

  // Open on an open connection moves it to the other file; statements with the same SQL must run
  // on the new file.
  connection.Open(other);
  EXPECT_EQ(Column(connection, count, {"W1AW"}), QStringList{"0"});
  connection.Execute(InsertRow, {"K2XY", "FN20", "50 M"});
  EXPECT_EQ(Column(connection, count, {"K2XY"}), QStringList{"1"});
  // RowCount reads path_, where only the W1AW row from before the reopen is stored.
  EXPECT_EQ(RowCount(), 1) << "the first file has only its own row";

  connection.Close();
  const QStringList open = OpenFiles();
  // Canonical paths are compared because the descriptor links name resolved paths.
  EXPECT_FALSE(open.contains(QFileInfo(path_).canonicalFilePath()) || open.contains(QFileInfo(other).canonicalFilePath()))
      << "a closed connection leaves no file open: " << open.join(' ').toStdString();
}

TEST_F(DatabaseTest, AStatementThatFailedRunsAgainWithNewValues) {
  Connection connection;
  connection.Open(path_);
  const qint64 overflowing = std::numeric_limits<qint64>::min();  // abs() of it fails as the statement runs
  const struct {
    const char* what;
    std::function<QString(qint64)> run;
  } cases[] = {
      {"query", [&](qint64 value) { return Column(connection, QStringLiteral("select abs(?)"), {value}).join(','); }},
      {"statement",
       [&](qint64 value) {
         connection.Execute(QStringLiteral("insert into tbllog (calls) values (abs(?))"), {value});
         return Column(connection, QStringLiteral("select calls from tbllog")).join(',');
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case first fails while the statement runs; the failed statement must still run again
    // with a new value.
    EXPECT_THROW(c.run(overflowing), RuntimeError);
    // The failed insert stored nothing, so the table holds the single row 5.
    EXPECT_EQ(c.run(-5), QStringLiteral("5"));
  }
}

// ---- Consistent copy

class CopyLogDatabaseTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // A umask of 022 makes the expected mode of a new file predictable; the saved mask is restored
    // in TearDown.
    savedMask_ = ::umask(022);
    Connection connection;
    connection.Open(path_);
    for (const char* call : {"W1AW", "K2XY", "N3ZZ"}) connection.Execute(InsertRow, {call, "FN31", "50 M"});
  }
  void TearDown() override { ::umask(savedMask_); }

  QStringList CallsIn(const QString& path) {
    Connection copy;
    copy.Open(path);  // refuses anything but a whole log database
    return Column(copy, QStringLiteral("select calls from tbllog order by rowid"));
  }
  QStringList FilesInFolder() { return QDir(dir_.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
  // Returns the permission and special bits, or -1 when stat fails.
  static int Mode(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
  }

  QString copy_ = dir_.filePath(QStringLiteral("W1AW2024-03-02.mdb"));
  mode_t savedMask_ = 0;
};

TEST_F(CopyLogDatabaseTest, TheCopyIsALogWithEveryRowMadeAsAnyNewFileIs) {
  Connection program;  // another PC still has the log open
  program.Open(path_);

  platform::CopyLogDatabase(path_, copy_);

  EXPECT_EQ(CallsIn(copy_), QStringList({"W1AW", "K2XY", "N3ZZ"}));
  // 0644 is the mode a new file gets under the 022 umask set in SetUp.
  EXPECT_EQ(Mode(copy_), 0644);
  // No temporary or journal file is left in the folder.
  EXPECT_EQ(FilesInFolder(), QStringList({"Corvane.MDB", "W1AW2024-03-02.mdb"}));
  program.Execute(InsertRow, {"AA1A", "FN20", "50 M"});
  // A row added to the log afterwards does not show in the copy.
  EXPECT_EQ(CallsIn(copy_).size(), 3) << "the copy is a file of its own";
}

TEST_F(CopyLogDatabaseTest, AnOlderArchiveIsReplacedAndKeepsItsPermissions) {
  QFile old(copy_);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("an archive of another contest");
  old.close();
  // Owner-only permissions on the old archive must survive the replacement.
  ASSERT_TRUE(QFile::setPermissions(copy_, QFile::ReadOwner | QFile::WriteOwner));

  platform::CopyLogDatabase(path_, copy_);

  EXPECT_EQ(CallsIn(copy_), QStringList({"W1AW", "K2XY", "N3ZZ"}));
  EXPECT_EQ(Mode(copy_), 0600);
}

TEST_F(CopyLogDatabaseTest, ACopyThatCannotBeMadeLeavesEveryFileAsItWas) {
  const QByteArray oldArchive = "an archive of another contest";
  QFile old(copy_);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write(oldArchive);
  old.close();
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("BACKUP")));
  ASSERT_TRUE(QFile::link(path_, dir_.filePath(QStringLiteral("link.mdb"))));
  const QByteArray log = FileContents(path_);
  const QStringList files = FilesInFolder();
  const struct {
    const char* name;
    QString destination;
    int number;  // 0: any
  } cases[] = {
      {"a folder that does not exist", dir_.filePath(QStringLiteral("missing/W1AW.mdb")), 76},
      {"a folder in the file's place", dir_.filePath(QStringLiteral("BACKUP")), 0},
      {"the log itself", path_, 0},
      {"the log itself under another name", dir_.filePath(QStringLiteral("link.mdb")), 0},
  };
  // For each destination the copy must fail, leaving the folder's file list, the log and the old
  // archive unchanged.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      platform::CopyLogDatabase(path_, c.destination);
      ADD_FAILURE() << "the copy was made";
    } catch (const RuntimeError& error) {
      if (c.number != 0) {
        // Only the missing-folder case checks a specific number.
        EXPECT_EQ(error.Number(), c.number);
      }
      EXPECT_FALSE(error.Description().isEmpty());
    }
    EXPECT_EQ(FilesInFolder(), files);
    EXPECT_EQ(FileContents(path_), log);
    EXPECT_EQ(FileContents(copy_), oldArchive);
  }

  // Damaging the table root must make the copy fail as well, with the old archive kept and nothing
  // left behind.
  DamagePages(path_, 2, 1);
  EXPECT_THROW(platform::CopyLogDatabase(path_, copy_), RuntimeError) << "a damaged log is refused";
  EXPECT_EQ(FileContents(copy_), oldArchive);
  EXPECT_EQ(FilesInFolder(), files);
}

}  // namespace
