#pragma once

#include "logging/logstore.h"
#include "platform/database.h"
#include "platform/modulevalues.h"

#include <QString>

#include <optional>
#include <vector>

namespace logging {

// Every statement contact logging sends to tbllog, each with its values bound. A failing statement
// throws platform::RuntimeError and leaves the table as it was; each caller's trap decides what
// the operator sees. Operations that end here release LogRecordset, also when they fail.

// A log database whose tbllog lacks columns that contact logging writes and reads; the
// description names them.
class MissingLogColumns : public platform::UnusableLogFile {
 public:
  using UnusableLogFile::UnusableLogFile;
};

// A row of tbllog by its id and the moment it was logged: another PC's edit keeps both, while the
// same id in another log file holds another contact.
struct RowMark {
  std::int64_t RowId = 0;
  QString Date, Time;
  bool operator==(const RowMark&) const = default;
};

// The rows of tbllog with the lowest and the highest id; none in an empty table.
struct LogTableEnds {
  std::optional<RowMark> First, Last;
};

// The ends of tbllog as this PC last knew them: read with the whole table, its own row stored, or
// the last row the poll found.
MODULE_VALUE(LogTableEnds, KnownLogEnds);

// LogConnection.ChangesElsewhere() as the poll or the load last took them in: the poll reloads when
// another PC or program changed the file since, also where its row count and last row stayed.
MODULE_VALUE(std::uint64_t, KnownChangesElsewhere, 0);

// 1 from a reopen of a lost log until the table is loaded: the file may then hold another log than
// the one held, so every contact it lacks is named, not only those this PC logged.
MODULE_VALUE(std::uint8_t, LogReopenedUnread, 0);

// The log file the log held was loaded from (its path as opened), empty before the first load. A
// load of that file compares the log held with it (HoldsLogOfOpenFile), as does a first load, of
// the contacts stored since the start; the load of a file the operator opened in its place does not.
MODULE_VALUE(QString, LogFileLoaded);

// Opens the log database on LogConnection. Besides what platform::Connection::Open refuses, a
// tbllog without one of the nine columns of a contact (or without row ids) is refused with
// MissingLogColumns before any statement of contact logging meets it. A refused file leaves the
// connection closed; a lost one stays lost, so a reopen that fails is tried again, whether the file
// failed or its table is refused.
void OpenLogDatabase(const QString& path);

// Opens the lost log's file afresh (LogConnection.LostPath()), as OpenLogDatabase does; the next
// load of the table compares it with the log held.
void ReopenLostLogDatabase();

// Whether the log held is the open file's, so a load of it compares the two.
bool HoldsLogOfOpenFile();

// Stores one contact as a new row; returns the row's id, for the contact's RowId. The row, which
// takes the highest id, is the last row known (KnownLogEnds).
std::int64_t InsertContact(const LogContact& contact);

// Opens on LogRecordset the rows whose call equals the given one regardless of case; the caller
// walks them and releases LogRecordset.
void OpenContactsOfCall(const QString& call);

// Every row of tbllog as a contact with the id of its row, oldest first (a text sort of flddate,
// then fldtime, so a late "hh:mm" comes before the same minute's "hh:mm:ss"). The in-memory log
// is not touched: a read that fails throws and leaves it as it was.
std::vector<LogContact> ReadLogTable();

// Makes rows the table read (ReadLogTable) the in-memory log, once the contacts it lacks are kept.
// When a row was read, LogRowCount becomes LogCount; KnownLogEnds and KnownChangesElsewhere become
// the table's, and the log held is the open file's (LogFileLoaded). The tallies are not touched:
// RebuildBandTallies follows.
void TakeLogTable(const std::vector<LogContact>& rows);

// The number of rows in tbllog.
double CountLogRows();

// The row of tbllog with the highest id; none in an empty table.
std::optional<RowMark> ReadLastRow();

// Whether tbllog holds another log than the one held: none of the rows the log held is there any
// more (its id logged at the same moment), while the table holds rows. The rows known at the ends
// (KnownLogEnds) are looked for first, and nearly always found; only when other PCs deleted both
// are the rest looked for. Other PCs add rows, and delete or edit some of them, which leaves rows
// the log held in place, or empties the table; another log written over the file leaves none. (An
// older copy of the same log keeps its first row: it reads as rows other PCs deleted, and the load
// that follows keeps every contact it lacks.)
bool HoldsAnotherLog();

// Deletes the contact's own row (its RowId), as long as the row still holds the nine values as
// they were read, letter case included; another row holding the same values stays. Returns the
// rows deleted: 0 when the row is gone or was changed meanwhile. A row deleted leaves the log held
// too (ForgetContact): this PC's own delete is no contact the file lost.
int DeleteContact(const LogContact& contact);

// Rewrites the stored contact's own row, matched as DeleteContact matches it, with the edited
// values, and the log held with it (ReviseContact). Returns the rows changed: 0 when the row is
// gone or was changed meanwhile.
int UpdateContact(const LogContact& stored, const LogContact& edited);

// Deletes every row; the file and the table stay. The log held is emptied with them (the tallies
// stay until the reload that follows): this PC's own erase is no contact the file lost.
void DeleteAllContacts();

}  // namespace logging
