#include "logging/logtable.h"

#include <QRegularExpression>
#include <QStringList>

#include <vector>

namespace logging {

namespace {

// The columns of a contact, in the order of LogContact; another program's table may hold more.
const QStringList ContactColumns = {QStringLiteral("calls"),   QStringLiteral("rstr"),    QStringLiteral("gridr"),
                                    QStringLiteral("rsts"),    QStringLiteral("grids"),   QStringLiteral("flddate"),
                                    QStringLiteral("fldtime"), QStringLiteral("uband"),   QStringLiteral("umode")};

// Each column in turn put into a pattern ("%1=?"), joined by a separator.
QString EachColumn(const QString& pattern, const QString& separator) {
  QStringList parts;
  for (const QString& column : ContactColumns) parts << pattern.arg(column);
  return parts.join(separator);
}

const QString InsertStatement = QStringLiteral("insert into tbllog (%1) values (?,?,?,?,?,?,?,?,?)")
                                    .arg(ContactColumns.join(QStringLiteral(", ")));
const QString SelectByCallStatement = QStringLiteral("select * from tbllog where calls=?");
// By name: another program's table may hold its columns in another order.
const QString ReloadStatement = QStringLiteral("select %1, rowid from tbllog order by flddate, fldtime")
                                    .arg(ContactColumns.join(QStringLiteral(", ")));
const QString RowCountStatement = QStringLiteral("select count(*) as fsizeold from tbllog");
const QString LastRowStatement =
    QStringLiteral("select rowid, flddate, fldtime from tbllog order by rowid desc limit 1");
const QString RowMarksStatement = QStringLiteral("select rowid, flddate, fldtime from tbllog where rowid in (?, ?)");
const QString EveryRowMarkStatement = QStringLiteral("select rowid, flddate, fldtime from tbllog");
const QString AnyRowStatement = QStringLiteral("select exists (select 1 from tbllog)");
// A contact's row is the one it was read from or stored in, as long as that row still holds the
// values the log holds of it: a row id that another PC's delete freed for a new row matches
// nothing. The values compare as they were read, letter case included, so bytes another program
// stored that are not UTF-8 match too, and a missing value matches the "" it read as.
const QString RowOfContact = QStringLiteral("rowid = ? And ") +
                             EachColumn(QStringLiteral("ifnull(text_as_read(%1), '') = ?"), QStringLiteral(" And "));
const QString DeleteContactStatement = QStringLiteral("delete from tbllog where ") + RowOfContact;
const QString UpdateContactStatement =
    QStringLiteral("update tbllog set %1 where ").arg(EachColumn(QStringLiteral("%1=?"), QStringLiteral(", "))) +
    RowOfContact;
const QString DeleteAllStatement = QStringLiteral("delete * from tbllog");

// Releases the shared record set when the operation ends, however it ends.
struct ReleaseLogRecordset {
  ReleaseLogRecordset() = default;
  ReleaseLogRecordset(const ReleaseLogRecordset&) = delete;
  ReleaseLogRecordset& operator=(const ReleaseLogRecordset&) = delete;
  ~ReleaseLogRecordset() { LogRecordset.Close(); }
};

QVariantList ValuesOf(const LogContact& contact) {
  return {contact.Call, contact.RstRcvd, contact.GridRcvd, contact.RstSent, contact.GridSent,
          contact.Date, contact.Time, contact.Band, contact.Mode};
}

// The row a contact was read from and its values, as the row's own key picks it.
QVariantList RowOf(const LogContact& contact) {
  return QVariantList{contact.RowId ? QVariant(static_cast<qlonglong>(*contact.RowId)) : QVariant()} +
         ValuesOf(contact);
}

// A row of the reload's statement: the nine columns, then the row id.
LogContact ContactOfCurrentRow() {
  return {LogRecordset.Fields(0), LogRecordset.Fields(1), LogRecordset.Fields(2),
          LogRecordset.Fields(3), LogRecordset.Fields(4), LogRecordset.Fields(5),
          LogRecordset.Fields(6), LogRecordset.Fields(7), LogRecordset.Fields(8),
          LogRecordset.WholeNumber(9)};
}

// Whether the table's own statement makes it WITHOUT ROWID: the table's options follow the
// parenthesis that closes its columns.
bool MadeWithoutRowIds(const QString& createStatement) {
  static const QRegularExpression withoutRowId(QStringLiteral("\\bwithout\\s+rowid\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
  return withoutRowId.match(createStatement.mid(createStatement.lastIndexOf(QLatin1Char(')')) + 1)).hasMatch();
}

// The columns of a contact that tbllog lacks, and "rowid" for a table without row ids, by which a
// contact is deleted or edited. The schema says so, read as every version of the library reads it;
// a statement that fails here fails for the file.
QStringList MissingColumns() {
  QStringList held;
  platform::Recordset columns;
  columns.Open(QStringLiteral("select name from pragma_table_info(?)"), LogConnection, {QStringLiteral("tbllog")});
  for (; !columns.Eof(); columns.MoveNext()) held << columns.Fields(0).toLower();
  QStringList missing;
  for (const QString& column : ContactColumns) {
    if (!held.contains(column)) missing << column;
  }
  platform::Recordset table;
  table.Open(QStringLiteral("select sql from sqlite_master where type = 'table' and name = ? collate nocase"),
             LogConnection, {QStringLiteral("tbllog")});
  if (table.Eof() || MadeWithoutRowIds(table.Fields(0))) missing << QStringLiteral("rowid");
  return missing;
}

// Closes a log whose table was refused or could not be checked. A lost log stays lost, to be
// tried again; a first opening refused is only closed.
void CloseRefusedLog(bool wasLost) {
  if (wasLost || LogConnection.Lost()) {
    LogConnection.Abandon();
  } else {
    LogConnection.Close();
  }
}

// The current row of a statement selecting rowid, flddate and fldtime.
RowMark RowMarkOfCurrentRow() {
  return {LogRecordset.WholeNumber(0), LogRecordset.Fields(1), LogRecordset.Fields(2)};
}

RowMark RowMarkOf(const LogContact& contact) { return {contact.RowId.value_or(0), contact.Date, contact.Time}; }

// Whether the log held has a contact of this row: its id, logged at the same moment.
class HeldRowMarks {
 public:
  HeldRowMarks() {
    for (std::int32_t slot = 1; slot <= LogCount; ++slot) {
      if (LogRowIds[slot]) slotById_.insert(*LogRowIds[slot], slot);
    }
  }
  bool Holds(const RowMark& row) const {
    const auto found = slotById_.constFind(row.RowId);
    return found != slotById_.cend() && LogDate[*found] == row.Date && LogTime[*found] == row.Time;
  }

 private:
  QHash<std::int64_t, std::int32_t> slotById_;
};

// Whether any row of tbllog is one the log held: read only when neither known end is there.
bool HoldsAnyRowHeld() {
  const HeldRowMarks held;
  ReleaseLogRecordset release;
  LogRecordset.Open(EveryRowMarkStatement, LogConnection);
  for (; !LogRecordset.Eof(); LogRecordset.MoveNext()) {
    if (held.Holds(RowMarkOfCurrentRow())) return true;
  }
  return false;
}

// The rows with the lowest and the highest id of those read.
LogTableEnds EndsOf(const std::vector<LogContact>& rows) {
  LogTableEnds ends;
  for (const LogContact& row : rows) {
    if (!row.RowId) continue;
    if (!ends.First || *row.RowId < ends.First->RowId) ends.First = RowMarkOf(row);
    if (!ends.Last || *row.RowId > ends.Last->RowId) ends.Last = RowMarkOf(row);
  }
  return ends;
}

}  // namespace

void OpenLogDatabase(const QString& path) {
  const bool wasLost = LogConnection.Lost();
  LogReopenedUnread = 0;
  LogConnection.Open(path);
  QStringList missing;
  try {
    missing = MissingColumns();
  } catch (const platform::RuntimeError&) {
    CloseRefusedLog(wasLost);
    throw;
  }
  if (missing.isEmpty()) return;
  CloseRefusedLog(wasLost);
  throw MissingLogColumns(QStringLiteral("The table tbllog of the log database file \"%1\" has no column %2.")
                              .arg(path, missing.join(QStringLiteral(", "))));
}

void ReopenLostLogDatabase() {
  const QString path = LogConnection.LostPath();  // a copy: the opening closes the connection first
  OpenLogDatabase(path);
  LogReopenedUnread = 1;
}

bool HoldsLogOfOpenFile() { return LogFileLoaded.isEmpty() || LogFileLoaded == LogConnection.Path(); }

std::int64_t InsertContact(const LogContact& contact) {
  ReleaseLogRecordset release;
  LogConnection.Execute(InsertStatement, ValuesOf(contact));
  const std::int64_t rowId = LogConnection.LastInsertRowId();
  // A new row takes the highest id: it is the table's last row now.
  KnownLogEnds.Last = RowMark{rowId, contact.Date, contact.Time};
  if (!KnownLogEnds.First) KnownLogEnds.First = KnownLogEnds.Last;
  return rowId;
}

void OpenContactsOfCall(const QString& call) { LogRecordset.Open(SelectByCallStatement, LogConnection, {call}); }

std::vector<LogContact> ReadLogTable() {
  std::vector<LogContact> rows;
  ReleaseLogRecordset release;
  LogRecordset.Open(ReloadStatement, LogConnection);
  for (; !LogRecordset.Eof(); LogRecordset.MoveNext()) rows.push_back(ContactOfCurrentRow());
  return rows;
}

void TakeLogTable(const std::vector<LogContact>& rows) {
  ReplaceContacts(rows);
  if (LogCount > 0) LogRowCount = LogCount;
  KnownLogEnds = EndsOf(rows);
  KnownChangesElsewhere = LogConnection.ChangesElsewhere();
  LogFileLoaded = LogConnection.Path();
  LogReopenedUnread = 0;
}

double CountLogRows() {
  ReleaseLogRecordset release;
  LogRecordset.Open(RowCountStatement, LogConnection);
  return LogRecordset.Fields(QStringLiteral("fsizeold")).toDouble();
}

std::optional<RowMark> ReadLastRow() {
  ReleaseLogRecordset release;
  LogRecordset.Open(LastRowStatement, LogConnection);
  if (LogRecordset.Eof()) return std::nullopt;
  return RowMarkOfCurrentRow();
}

bool HoldsAnotherLog() {
  const LogTableEnds& known = KnownLogEnds;
  if (!known.First || !known.Last) return false;
  {
    ReleaseLogRecordset release;
    LogRecordset.Open(RowMarksStatement, LogConnection,
                      {static_cast<qlonglong>(known.First->RowId), static_cast<qlonglong>(known.Last->RowId)});
    for (; !LogRecordset.Eof(); LogRecordset.MoveNext()) {
      const RowMark row = RowMarkOfCurrentRow();
      if (row == *known.First || row == *known.Last) return false;
    }
    LogRecordset.Close();
    LogRecordset.Open(AnyRowStatement, LogConnection);
    if (LogRecordset.Fields(0) != QLatin1String("1")) return false;
  }
  return !HoldsAnyRowHeld();
}

int DeleteContact(const LogContact& contact) {
  ReleaseLogRecordset release;
  const int deleted = LogConnection.Execute(DeleteContactStatement, RowOf(contact));
  if (deleted > 0) ForgetContact(contact);
  return deleted;
}

int UpdateContact(const LogContact& stored, const LogContact& edited) {
  ReleaseLogRecordset release;
  const int changed = LogConnection.Execute(UpdateContactStatement, ValuesOf(edited) + RowOf(stored));
  if (changed > 0) ReviseContact(stored, edited);
  return changed;
}

void DeleteAllContacts() {
  ReleaseLogRecordset release;
  LogConnection.Execute(DeleteAllStatement);
  ClearContacts();
}

}  // namespace logging
