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

// 1 from a reopen of a lost log until the table is loaded: the file may then hold another log than
// the one held, so the load compares them.
MODULE_VALUE(std::uint8_t, LogReopenedUnread, 0);

// Opens the log database on LogConnection. Besides what platform::Connection::Open refuses, a
// tbllog without one of the nine columns of a contact (or without row ids) is refused with
// MissingLogColumns before any statement of contact logging meets it. A refused file leaves the
// connection closed; a lost one stays lost, so a reopen that fails is tried again, whether the file
// failed or its table is refused.
void OpenLogDatabase(const QString& path);

// Opens the lost log's file afresh (LogConnection.LostPath()), as OpenLogDatabase does; the next
// load of the table compares it with the log held.
void ReopenLostLogDatabase();

// Stores one contact as a new row; returns the row's id, for the contact's RowId. The row, which
// takes the highest id, is the last row known (KnownLogEnds).
std::int64_t InsertContact(const LogContact& contact);

// Opens on LogRecordset the rows whose call equals the given one regardless of case; the caller
// walks them and releases LogRecordset.
void OpenContactsOfCall(const QString& call);

// Replaces the in-memory log by the rows of tbllog, oldest first (a text sort of flddate, then
// fldtime, so a late "hh:mm" comes before the same minute's "hh:mm:ss"). When a row was read,
// LogRowCount becomes LogCount; KnownLogEnds become the table's. Every row is read before the
// in-memory log is touched, so a read that fails throws and leaves the log the program holds as it
// was. Each contact keeps the id of its row. The tallies are not touched: RebuildBandTallies
// follows. After a reopen (LogReopenedUnread) returns the contacts the log held that the table no
// longer holds (ContactsMissingFrom); otherwise none: rows other PCs deleted go without a word.
std::vector<LogContact> LoadContactsFromTable();

// The number of rows in tbllog.
double CountLogRows();

// The row of tbllog with the highest id; none in an empty table.
std::optional<RowMark> ReadLastRow();

// Whether tbllog holds another log than the one known (KnownLogEnds): neither of the rows known at
// its ends is there any more, while the table holds rows. Other PCs add rows, and delete or edit
// some of them, which leaves the first or the last row known in place, or empties the table;
// another log written over the file leaves neither. (An older copy of the same log keeps its first
// row: in place, it reads as rows other PCs deleted.)
bool HoldsAnotherLog();

// Deletes the contact's own row (its RowId), as long as the row still holds the nine values as
// they were read, letter case included; another row holding the same values stays. Returns the
// rows deleted: 0 when the row is gone or was changed meanwhile.
int DeleteContact(const LogContact& contact);

// Rewrites the stored contact's own row, matched as DeleteContact matches it, with the edited
// values. Returns the rows changed: 0 when the row is gone or was changed meanwhile.
int UpdateContact(const LogContact& stored, const LogContact& edited);

// Deletes every row; the file and the table stay.
void DeleteAllContacts();

}  // namespace logging
