#pragma once

#include "platform/errors.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <sys/types.h>
#include <time.h>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// A log database file refused for what it holds, not for failing to reach it: damaged, no database
// at all, or without the table the program needs. The description names the file and says what is
// wrong with it; opening it again changes nothing until the file itself is replaced.
class UnusableLogFile : public RuntimeError {
 public:
  using RuntimeError::RuntimeError;
};

// Makes a new, empty log database file holding tbllog (see logschema.h). Refuses a path where a
// file already is, so an operator's log is never overwritten. The program itself never creates
// its log; test fixtures make theirs with this.
void CreateLogDatabase(const QString& path);

// Copies a log database file whole while other PCs may be writing to it: SQLite's online backup
// reads the file under one read lock, so the copy is the log as it stood at one moment, never a
// page caught half-written. It opens connections of its own. The copy is written through an
// AsideFile, so a failure leaves a file already there as it was. Throws RuntimeError when the
// source is refused as Connection::Open refuses a file, when the destination is the source
// itself, or when the copy cannot be written.
void CopyLogDatabase(const QString& sourcePath, const QString& destinationPath);

// One open log database file, shared by several PCs. Each statement is its own transaction unless
// a write transaction is open (BeginWrite); a statement that meets another PC's lock waits up to
// the busy timeout and then fails.
// Values reach SQL only as bound parameters ("?"): a QString binds as text, a whole number as an
// integer, a real number as a real, a null QVariant as NULL. A value SQLite refuses (one over its
// length limit) fails the statement before it runs.
// A statement that meets a damaged file throws UnusableLogFile carrying SQLite's code
// (SQLITE_CORRUPT or SQLITE_NOTADB) and a description saying the file is damaged.
// A statement that meets the file itself failing, as on a share whose server went away (an I/O
// error, a file or journal that cannot be opened, a file turned read-only or replaced under the
// connection), throws RuntimeError carrying SQLite's code and leaves the connection Lost: the
// handle it holds may be one the server no longer knows, so only a fresh Open reaches the file
// once it works again. Until then the handle stays for what it can still do (a read-only file
// is still read). A damaged file is never taken for a failing one.
// SQLite keeps the pages it read while the file's header says nothing changed, and a file written
// over in place (a copy over a shared folder) may say just that. Before each statement the file's
// state (its identity, size and times, and the header's change counter, page count and free pages)
// is compared with the state this connection left it in; a file changed by anything else is opened
// afresh (its cache and statements dropped, no check of the whole file), so a statement never
// reads, nor writes back, pages of the file as it was. A file changed so that it holds no tbllog
// any more (emptied in place, or other bytes written over it) throws UnusableLogFile as Open
// refuses it, and leaves the connection lost: the next user opens it afresh and is refused until
// a log stands there again.
// Statements may call text_as_read(value): the value as a Recordset reads it (bytes that are not
// UTF-8 as U+FFFD, NULL as NULL), so a row is found by the values the program holds of it even
// where another program stored other bytes.
// A statement is prepared once per SQL text and kept while the connection stays open: after each
// run it is reset, so it holds no lock on the shared file, and its values are cleared.
class Connection {
 public:
  Connection() = default;
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens an existing log database; never creates one. A missing file or a folder throws
  // RuntimeError; a file that is not a database, a database without tbllog or a damaged one
  // (SQLite's quick check) throws UnusableLogFile. Either leaves it closed.
  // A file without any write permission bit is opened read-only, so writes fail even for root.
  // Opening clears Lost only when it succeeds, so a file that still fails stays lost.
  void Open(const QString& path);
  void Close();
  // Closes the file and leaves the connection lost, naming it, as a statement that found it failing
  // does: the next user opens it afresh. For a file refused after its opening (a reopened log whose
  // table cannot be used), and for a path that now leads to another file.
  void Abandon();
  bool IsOpen() const { return db_ != nullptr; }
  // Whether the path no longer leads to the file opened: another file was put in its place, or none
  // is there now (or the folder cannot be read). SQLite keeps reading the file it opened, which is no
  // longer the log; only a fresh Open reaches the one there now.
  bool FileReplaced() const;
  // Reads the whole file through SQLite's quick check, as every opening does: a file damaged since
  // throws UnusableLogFile; one that fails to read leaves the connection lost and throws.
  void CheckWholeFile();
  // When the whole file was last checked (platform::FineMilliseconds), by an opening or by
  // CheckWholeFile, whatever the check found.
  double WholeFileCheckedAt() const { return wholeFileCheckedAt_; }
  // How often, since the opening, a statement found the file changed by another PC or program (and
  // opened it afresh first): a user that keeps what it read knows when to read again.
  std::uint64_t ChangesElsewhere() const { return changesElsewhere_; }
  const QString& Path() const { return path_; }
  // Whether a statement found the file failing since it was last opened or closed; LostPath is
  // then the file to open afresh. A failed Open leaves the connection closed, still lost.
  bool Lost() const { return !lostPath_.isEmpty(); }
  const QString& LostPath() const { return lostPath_; }

  // Runs one statement; returns the number of rows it inserted, changed or deleted.
  int Execute(const QString& sql, const QVariantList& params = {});
  // The statements from BeginWrite to EndWrite are one transaction holding the file's write lock
  // from its start: what they read stays true until their write, since another PC's write waits
  // for the end (its busy timeout) while its reads go on. BeginWrite waits up to the busy timeout
  // for another PC's write to end, then throws. EndWrite commits (keep) or rolls back what the
  // transaction wrote; with none open it does nothing, as after a statement that failed, whose
  // failure rolls the whole transaction back (each statement after that is its own transaction).
  // A file changed by anything but SQLite while a transaction holds it is opened afresh as always,
  // which rolls the transaction back, and the statement throws. No event may run in between:
  // another handler's statements would join the transaction.
  void BeginWrite();
  // Throws only when a commit fails: that rolls the transaction back, keeping nothing.
  void EndWrite(bool keep);
  // The row id of the row this connection inserted last.
  std::int64_t LastInsertRowId() const;

  void SetBusyTimeout(int milliseconds);
  // Lowers SQLite's limit on the length of one value, so tests can pass a refused one cheaply.
  void SetLengthLimitForTesting(int bytes);

 private:
  friend class Recordset;
  friend void CopyLogDatabase(const QString& sourcePath, const QString& destinationPath);
  class Statement;
  // What tells a change of the file: see the class comment. The header is read before a statement
  // only, so a share that fails under it fails the statement; after this connection's own write it
  // is taken as the next statement finds it, while the rest is unchanged.
  struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    mode_t mode = 0;
    struct timespec modified {}, changed {};
    std::optional<std::array<unsigned char, 16>> header;
    // Whether now, read later, shows no change since this state.
    bool Holds(const FileState& now) const;
  };
  // The file at the path while it is still the file opened, none otherwise; its header left unread.
  std::optional<FileState> StateNow() const;
  // Opens the file afresh when something else changed it since this connection's last statement,
  // read-only when it has no write permission bit now, as Open opens it. Throws as a statement that
  // finds the file failing does when its header cannot be read.
  void FollowChangesElsewhere();
  // The state a statement that may write left the file in.
  void NoteStateLeft(sqlite3_stmt* statement);
  // Throws UnusableLogFile when the file opened holds no tbllog, naming an empty file as such.
  void RefuseWithoutLogTable();
  // The SQLite handle on the file opened, set up as every statement expects it. Throws; leaves
  // the connection without a handle.
  void OpenHandle();
  // The statement for sql with params bound, kept from an earlier run or prepared now.
  Statement Prepare(const QString& sql, const QVariantList& params);
  sqlite3_stmt* PrepareNew(const QString& sql);
  // A statement back from its run: reset, its values cleared, and kept for the next run of sql.
  void GiveBack(const QString& sql, sqlite3_stmt* statement) noexcept;
  void FinalizeKeptStatements();
  // Closes the file; Lost stays as it was.
  void Release();
  [[noreturn]] void Fail(const QString& what);

  sqlite3* db_ = nullptr;
  QString path_;
  QString lostPath_;
  // The file opened, as the system knows it: its path as it was resolved then (a relative path
  // does not follow the current folder), its device and its inode.
  QByteArray nativeName_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  int openFlags_ = 0;
  int busyTimeoutMs_ = 0;
  std::optional<int> lengthLimit_;
  // The file as this connection's last statement left it; none when it could not be read then.
  std::optional<FileState> stateLeft_;
  std::uint64_t changesElsewhere_ = 0;
  double wholeFileCheckedAt_ = 0;
  // Prepared statements by their SQL text. A statement that is running is out of the map, so
  // the same SQL asked for meanwhile (a statement run from within another) gets one of its own.
  QHash<QString, sqlite3_stmt*> kept_;
};

// BeginWrite ... EndWrite as a scope: rolled back at its end unless committed.
class WriteTransaction {
 public:
  explicit WriteTransaction(Connection& connection) : connection_(connection) { connection_.BeginWrite(); }
  ~WriteTransaction() { connection_.EndWrite(false); }
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;
  void Commit() { connection_.EndWrite(true); }

 private:
  Connection& connection_;
};

// The rows of one query, read in full when it opens (a static cursor), so no read lock is left
// on the shared file while the rows are walked.
class Recordset {
 public:
  // Throws RuntimeError 3705 while the record set is open: its user must Close it first.
  void Open(const QString& sql, Connection& connection, const QVariantList& params = {});
  void Close();
  bool IsOpen() const { return open_; }

  // EOF is a C library macro, hence the spelling.
  bool Eof() const { return current_ >= RowCount(); }
  void MoveNext();
  void MoveFirst() { current_ = 0; }
  int FieldCount() const { return static_cast<int>(names_.size()); }
  // The current row's value as text: NULL reads as "", numbers as their decimal text.
  QString Fields(int position) const;
  QString Fields(const QString& name) const;
  // Whether the current row's value is NULL, which Fields reads as "".
  bool IsNull(int position) const;
  bool IsNull(const QString& name) const;
  // The current row's value as a whole number (a row id): one stored as such, else its text read
  // as one, 0 for none.
  std::int64_t WholeNumber(int position) const;

 private:
  std::size_t RowCount() const { return names_.empty() ? 0 : cells_.size() / names_.size(); }
  int Position(const QString& name) const;

  bool open_ = false;
  std::vector<QString> names_;
  // A value as read: whole numbers stay numbers until they are read as text, so a column of row
  // ids costs no allocation per row.
  struct Cell {
    enum Kind : std::uint8_t { Text, Null, Whole };
    QString text;
    std::int64_t whole = 0;
    Kind kind = Text;
  };
  const Cell& CurrentCell(int position) const;

  std::vector<Cell> cells_;  // row after row
  std::size_t current_ = 0;
};

}  // namespace platform
