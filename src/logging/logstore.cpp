/*
 * Keeps the log's contacts in parallel slot columns numbered from 1 to LogCount, with per-band
 * tallies of contacts and worked grids and a list of own grids activated. Contacts enter through
 * AppendContact or ReplaceContacts, change in place through ReviseContact and leave through
 * ForgetContact, which renumbers the slots after them. None of these touch the tallies;
 * RebuildBandTallies recomputes those from the slots. GridSlots holds a grid list with a
 * case-insensitive index of each entry's first slot, rebuilt only when needed. ContactsMissingFrom
 * pairs the held contacts with a file's rows to find the contacts the file lacks.
 */
#include "logging/logstore.h"

#include "platform/errors.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>

namespace logging {

// Raised by ContactInSlot for a slot outside 1..LogCount, with the error number 9 beside its
// message.
void SubscriptOutOfRange() { throw platform::RuntimeError(QStringLiteral("Subscript out of range"), 9); }

namespace {

bool ListsRoverGrids(std::uint8_t rover, std::uint8_t contestType) { return rover == 1 && contestType >= 5; }

void AppendWorkedGrid(std::int32_t bandIndex, const QString& entry) {
  // The count rises only after the entry is stored, so each call extends the list in order and
  // GridSlots can keep its index current.
  const std::int32_t slot = BandGridCount[bandIndex] + 1;
  BandGrids[bandIndex].Set(slot, entry);
  BandGridCount[bandIndex] = slot;
}

void AppendActivatedGrid(const QString& ownGrid) {
  ++ActivatedGridCount;
  ActivatedGrids.Set(ActivatedGridCount, ownGrid);
}

// Notes the slot of an entry, regardless of case, unless an earlier slot holds it.
void KeepFirstSlot(QHash<QString, std::int32_t>& firstSlots, const QString& entry, std::int32_t slot) {
  // Case-folded, so "FN20" and "fn20" share a key, and the first slot wins: "FN20" at 3 followed
  // by "fn20" at 5 leaves 3.
  const QString key = entry.toCaseFolded();
  if (!firstSlots.contains(key)) firstSlots.insert(key, slot);
}

QStringList ValuesOf(const LogContact& contact) {
  // The nine logged values in a fixed order form the hash key for pairing rows by content; the row
  // id and LoggedHere are left out.
  return {contact.Call, contact.RstRcvd, contact.GridRcvd, contact.RstSent, contact.GridSent,
          contact.Date, contact.Time, contact.Band, contact.Mode};
}

bool LoggedAtSameMoment(const LogContact& row, const LogContact& contact) {
  return row.Date == contact.Date && row.Time == contact.Time;
}

// Another PC's edit keeps a row's id, and the call unless the call is what it corrected.
bool KeepsCall(const LogContact& row, const LogContact& contact) { return row.Call == contact.Call; }

bool HoldsSameValues(const LogContact& row, const LogContact& contact) {
  // An exact comparison of all nine values, case included.
  return row.Call == contact.Call && row.RstRcvd == contact.RstRcvd && row.GridRcvd == contact.GridRcvd &&
         row.RstSent == contact.RstSent && row.GridSent == contact.GridSent && LoggedAtSameMoment(row, contact) &&
         row.Band == contact.Band && row.Mode == contact.Mode;
}

// The slot holding this contact, its row and its values; 0 for none.
std::int32_t SlotOf(const LogContact& contact) {
  // A linear scan: the first slot that matches both the row id and every value wins.
  for (std::int32_t slot = 1; slot <= LogCount; ++slot) {
    if (LogRowIds[slot] == contact.RowId && HoldsSameValues(ContactInSlot(slot), contact)) return slot;
  }
  return 0;
}

// The rows of a file against the contacts held: which row each contact took, if any.
class RowPairing {
 public:
  // Only rows with an id are indexed; when two rows share an id, the later one replaces the
  // earlier in the map.
  explicit RowPairing(std::vector<LogContact>& rows) : rows_(rows), taken_(rows.size(), false) {
    for (std::size_t index = 0; index < rows.size(); ++index) {
      if (rows[index].RowId) rowById_.insert(*rows[index].RowId, index);
    }
  }

  // The contact's own row, untaken, when it passes the test.
  bool TakeOwnRow(const LogContact& contact, bool (*passes)(const LogContact&, const LogContact&)) {
    if (!contact.RowId) return false;
    const auto found = rowById_.constFind(*contact.RowId);
    if (found == rowById_.cend() || taken_[*found] || !passes(rows_[*found], contact)) return false;
    Take(*found, contact);
    return true;
  }

  // Any untaken row with the contact's values.
  bool TakeRowOfSameValues(const LogContact& contact) {
    // The index is built once. Rows taken later by TakeOwnRow stay in its lists, and the taken_
    // check skips them.
    if (!untakenByValues_) IndexUntakenRows();
    QList<std::size_t>& candidates = (*untakenByValues_)[ValuesOf(contact)];
    while (!candidates.isEmpty()) {
      // Indexes were appended from the last row down, so takeLast yields the lowest untaken row
      // first.
      const std::size_t index = candidates.takeLast();
      if (taken_[index]) continue;
      Take(index, contact);
      return true;
    }
    return false;
  }

 private:
  void Take(std::size_t index, const LogContact& contact) {
    taken_[index] = true;
    // The file row takes the held contact's LoggedHere flag, and the change reaches the caller's
    // vector through rows_.
    rows_[index].LoggedHere = contact.LoggedHere;
  }
  // Built only when a contact is not in its own row, which is rare.
  void IndexUntakenRows() {
    untakenByValues_.emplace();
    for (std::size_t index = rows_.size(); index-- > 0;) {
      if (!taken_[index]) (*untakenByValues_)[ValuesOf(rows_[index])].append(index);
    }
  }

  std::vector<LogContact>& rows_;
  std::vector<bool> taken_;
  QHash<std::int64_t, std::size_t> rowById_;
  std::optional<QHash<QStringList, QList<std::size_t>>> untakenByValues_;
};

void ClearTallies() {
  for (std::int32_t index = 0; index < BandCount; ++index) {
    BandGrids[index].Clear();
    BandGridCount[index] = 0;
    BandQsoCount[index] = 0;
  }
  ActivatedGrids.Clear();
  ActivatedGridCount = 0;
}

void PutInSlot(std::int32_t slot, const LogContact& contact) {
  LogCalls.Set(slot, contact.Call);
  LogRstRcvd.Set(slot, contact.RstRcvd);
  LogGridRcvd.Set(slot, contact.GridRcvd);
  LogRstSent.Set(slot, contact.RstSent);
  LogGridSent.Set(slot, contact.GridSent);
  LogDate.Set(slot, contact.Date);
  LogTime.Set(slot, contact.Time);
  LogBand.Set(slot, contact.Band);
  LogMode.Set(slot, contact.Mode);
  LogRowIds.Set(slot, contact.RowId);
  LogLoggedHere.Set(slot, contact.LoggedHere ? 1 : 0);
}

}  // namespace

void GridSlots::Set(std::int32_t slot, const QString& entry) {
  slots_.Set(slot, entry);
  // Only an in-order append can update the index in place. An overwrite or a gap marks it stale,
  // and Holds rebuilds it.
  if (slot == highest_ + 1 && !stale_) {
    KeepFirstSlot(firstSlots_, entry, slot);
  } else {
    stale_ = true;
  }
  highest_ = std::max(highest_, slot);
}

void GridSlots::Clear() {
  slots_.Clear();
  highest_ = 0;
  firstSlots_.clear();
  stale_ = false;
}

bool GridSlots::Holds(const QString& entry, std::int32_t count) const {
  if (stale_) {
    firstSlots_.clear();
    // The rebuild walks slots 1 to highest_, so the earliest slot of each folded entry wins, as it
    // does in Set.
    for (std::int32_t slot = 1; slot <= highest_; ++slot) KeepFirstSlot(firstSlots_, slots_[slot], slot);
    stale_ = false;
  }
  const auto found = firstSlots_.constFind(entry.toCaseFolded());
  // Entries past count are ignored: with "FN20" in slot 4, Holds("fn20", 3) is false.
  return found != firstSlots_.cend() && *found <= count;
}

std::int32_t BandIndex(const QString& name) {
  for (std::int32_t index = 0; index < BandCount; ++index) {
    if (BandNames[index].compare(name, Qt::CaseInsensitive) == 0) return index;
  }
  return -1;
}

LogContact ContactInSlot(std::int32_t slot) {
  if (slot < 1 || slot > LogCount) SubscriptOutOfRange();
  return {LogCalls[slot], LogRstRcvd[slot], LogGridRcvd[slot], LogRstSent[slot], LogGridSent[slot],
          LogDate[slot],  LogTime[slot],    LogBand[slot],     LogMode[slot],    LogRowIds[slot],
          LogLoggedHere[slot] != 0};
}

void AppendContact(const LogContact& contact) {
  // The slot is written before LogCount grows, so ContactInSlot rejects it until the increment.
  PutInSlot(LogCount + 1, contact);
  ++LogCount;
}

void ReplaceContacts(const std::vector<LogContact>& contacts) {
  // Slots are numbered again from 1, in the vector's order.
  ClearContacts();
  for (const LogContact& contact : contacts) AppendContact(contact);
}

std::vector<LogContact> ContactsMissingFrom(std::vector<LogContact>& rows, bool rowIdsKept) {
  RowPairing pairing(rows);
  std::vector<LogContact> unpaired;
  // Three passes run from strictest to loosest, so a loose test cannot take a row that another
  // contact matches exactly.
  for (std::int32_t slot = 1; slot <= LogCount; ++slot) {
    const LogContact contact = ContactInSlot(slot);
    if (!pairing.TakeOwnRow(contact, HoldsSameValues)) unpaired.push_back(contact);
  }
  std::vector<LogContact> edited;
  for (const LogContact& contact : unpaired) {
    // Catches contacts whose row id differs while the file holds their values unchanged.
    if (!pairing.TakeRowOfSameValues(contact)) edited.push_back(contact);
  }
  std::vector<LogContact> missing;
  for (const LogContact& contact : edited) {
    // A row edited on another PC keeps its id, so a matching date and time is enough: id 7 with
    // only its grid changed is found here. With rowIdsKept, a matching call is enough, which
    // covers a changed date or time.
    if (pairing.TakeOwnRow(contact, LoggedAtSameMoment)) continue;
    if (!rowIdsKept || !pairing.TakeOwnRow(contact, KeepsCall)) missing.push_back(contact);
  }
  return missing;
}

void ForgetContact(const LogContact& contact) {
  const std::int32_t slot = SlotOf(contact);
  if (slot == 0) return;
  std::vector<LogContact> kept;
  kept.reserve(static_cast<std::size_t>(LogCount));
  for (std::int32_t other = 1; other <= LogCount; ++other) {
    // Rebuilding every column shifts each later contact down one slot; the tallies stay as they
    // were.
    if (other != slot) kept.push_back(ContactInSlot(other));
  }
  ReplaceContacts(kept);
}

void ReviseContact(const LogContact& stored, const LogContact& edited) {
  const std::int32_t slot = SlotOf(stored);
  if (slot == 0) return;
  LogContact revised = edited;
  // The held contact's row id and its slot's LoggedHere flag survive the edit, and the slot number
  // stays the same.
  revised.RowId = stored.RowId;
  revised.LoggedHere = LogLoggedHere[slot] != 0;
  PutInSlot(slot, revised);
}

void CountBandQso(const QString& band) {
  const std::int32_t index = BandIndex(band);
  if (index >= 0) ++BandQsoCount[index];
}

bool BandHasGrid(std::int32_t bandIndex, const QString& entry) {
  // An index of -1 from BandIndex or WorkedGridEntryOf counts as not worked.
  if (bandIndex < 0 || bandIndex >= BandCount) return false;
  return BandGrids[bandIndex].Holds(entry, BandGridCount[bandIndex]);
}

WorkedGridEntry WorkedGridEntryOf(const QString& band, const QString& gridRcvd, const QString& ownGrid,
                                  std::uint8_t rover, std::uint8_t contestType) {
  const std::int32_t index = BandIndex(band);
  // Without rover listing, the entry is the bare grid, and the index is -1 for an unknown band.
  // With rover listing, only band indexes 0 and 1 keep a list, and their entry pairs both grids,
  // such as "FN20 FN21"; every other band gets -1.
  if (!ListsRoverGrids(rover, contestType)) return {index, gridRcvd};
  if (index == 0 || index == 1) return {index, gridRcvd + QLatin1Char(' ') + ownGrid};
  return {-1, QString()};
}

std::int32_t AddWorkedGrid(const QString& band, const QString& gridRcvd, const QString& ownGrid,
                           std::uint8_t rover, std::uint8_t contestType) {
  const WorkedGridEntry worked = WorkedGridEntryOf(band, gridRcvd, ownGrid, rover, contestType);
  // Returns the band index only when a new entry was added, and -1 otherwise.
  if (worked.BandIndex < 0 || BandHasGrid(worked.BandIndex, worked.Entry)) return -1;
  AppendWorkedGrid(worked.BandIndex, worked.Entry);
  return worked.BandIndex;
}

void AddActivatedGrid(const QString& ownGrid) {
  // Duplicates are found regardless of case, so "fn20" is not added after "FN20".
  if (ActivatedGrids.Holds(ownGrid, ActivatedGridCount)) return;
  AppendActivatedGrid(ownGrid);
}

void RebuildBandTallies(std::uint8_t rover, std::uint8_t contestType) {
  ClearTallies();
  // Each slot adds one QSO to its band, adds its received grid once to that band's list, and adds
  // its sent grid once to the activated list.
  for (std::int32_t slot = 1; slot <= LogCount; ++slot) {
    CountBandQso(LogBand[slot]);
    AddWorkedGrid(LogBand[slot], LogGridRcvd[slot], LogGridSent[slot], rover, contestType);
    AddActivatedGrid(LogGridSent[slot]);
  }
}

void ClearContacts() {
  for (SlotArray* column :
       {&LogCalls, &LogRstRcvd, &LogGridRcvd, &LogRstSent, &LogGridSent, &LogDate, &LogTime, &LogBand, &LogMode}) {
    column->Clear();
  }
  LogRowIds.Clear();
  LogLoggedHere.Clear();
  LogCount = 0;
}

void ClearLogStore() {
  ClearContacts();
  ClearTallies();
}

}  // namespace logging
