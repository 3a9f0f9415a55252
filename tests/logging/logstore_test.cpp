/*
 * Tests the in-memory log store that every window reads: contact columns numbered from 1 with
 * range-checked indexing, band QSO counts, per-band grid lists and the activated-grid list, all
 * kept in shared globals. The tests add to the store directly, rebuild the tallies under different
 * rover and contest settings, and check what gets listed. They also check how the log held is
 * reconciled with the rows a file holds now, and how this PC's own edits and deletes change it.
 * Because the store is global, the fixture empties it around each test.
 */
#include "logging/logstore.h"

#include "platform/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <numeric>
#include <optional>
#include <vector>

namespace {

using namespace logging;

// ClearLogStore runs both before and after each test, so no test sees another's contacts, grids or
// counts in the shared arrays.
class LogStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearLogStore(); }
  void TearDown() override { ClearLogStore(); }

  // Band grid slots start at 1, so reading slots 1 through BandGridCount[band] gives exactly the
  // listed entries; slot 0 is never part of the list.
  static QStringList GridsOf(std::int32_t band) {
    QStringList grids;
    for (std::int32_t slot = 1; slot <= BandGridCount[band]; ++slot) grids << BandGrids[band][slot];
    return grids;
  }
  // The nine values go in column order: call, RST received, grid received, RST sent, own grid,
  // date, time, band, mode. Only the call, band and two grids vary between tests.
  static void Append(const QString& call, const QString& band, const QString& gridRcvd, const QString& ownGrid) {
    AppendContact({call, "59", gridRcvd, "59", ownGrid, "2024/03/03", "01:30:00", band, "PH"});
  }
};

// The names must match exactly one of the seventeen, unit spacing included; only the unit's case
// is ignored. "50M" without its space and "6 M", which is not among them, both give -1.
TEST_F(LogStoreTest, BandIndexMatchesTheSeventeenNamesRegardlessOfCase) {
  const std::pair<QString, std::int32_t> cases[] = {
      {"50 M", 0}, {"144 m", 1}, {"1.3 G", 5}, {"10 g", 9}, {"24 G", 10}, {"300 G", 16},
      {"6 M", -1}, {"50M", -1},  {"", -1}};
  for (const auto& [name, index] : cases) EXPECT_EQ(BandIndex(name), index) << name.toStdString();
}

TEST_F(LogStoreTest, StoreGrowsPastTheOldCapacities) {
  // 15000 appends go past any fixed capacity; record numbers run 1 to 15000 and slot 0 reads as an
  // empty string.
  for (int i = 1; i <= 15000; ++i) Append(QStringLiteral("K%1").arg(i), "50 M", "FN31", "FN20");
  EXPECT_EQ(LogCount, 15000);
  EXPECT_EQ(LogCalls[14001], QStringLiteral("K14001"));
  EXPECT_EQ(LogCalls[15000], QStringLiteral("K15000"));
  EXPECT_EQ(LogCalls[0], QString());
  // A record number past the log is an error and must not make the store grow.
  EXPECT_THROW(LogCalls[15001], platform::RuntimeError);
  // Negative and huge record numbers throw the same way, so a stray index can neither read outside
  // the log nor make the store grow.
  EXPECT_THROW(LogCalls[-1], platform::RuntimeError);
  EXPECT_THROW(LogCalls[2'000'000'000], platform::RuntimeError);

  for (int i = 1; i <= 5100; ++i) {
    const QString grid = QStringLiteral("G%1").arg(i);
    // AddWorkedGrid returns the band index when it lists a new grid (432 M is index 3), and -1
    // when it lists nothing.
    EXPECT_EQ(AddWorkedGrid("432 M", grid, "FN20", 0, 1), 3);
    AddActivatedGrid(grid);
  }
  // 5100 grids on one band and 5100 activated grids both go past 5000, so those lists grow as
  // well.
  EXPECT_EQ(BandGridCount[3], 5100);
  EXPECT_EQ(BandGrids[3][5001], QStringLiteral("G5001"));
  EXPECT_EQ(ActivatedGridCount, 5100);
  EXPECT_EQ(ActivatedGrids[5100], QStringLiteral("G5100"));
}

TEST_F(LogStoreTest, RoverInContestFiveListsGridsPairedWithOwnGridOnTwoBandsOnly) {
  struct Case {
    std::uint8_t rover, contest;
    QString band;
    std::int32_t index;
    QString entry;
  };
  // With rover 1 in contest 5, only 50 M and 144 M pair the received grid with the own grid ("FN20
  // FN31"), and 222 M is not listed. Contest 4, or a fixed station, lists the bare received grid.
  // An unknown band always gives -1.
  const Case cases[] = {
      {1, 5, "50 M", 0, "FN20 FN31"}, {1, 5, "144 m", 1, "FN20 FN31"}, {1, 5, "222 M", -1, ""},
      {1, 4, "50 M", 0, "FN20"},      {0, 5, "222 M", 2, "FN20"},      {0, 1, "6 M", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.band.toStdString() + " rover " + std::to_string(c.rover) + " contest " + std::to_string(c.contest));
    const WorkedGridEntry worked = WorkedGridEntryOf(c.band, "FN20", "FN31", c.rover, c.contest);
    EXPECT_EQ(worked.BandIndex, c.index);
    // When the band index is -1 the entry carries no meaning, so only listed bands have it
    // checked.
    if (c.index >= 0) {
      EXPECT_EQ(worked.Entry, c.entry);
    }
  }
}

// The lower-case repeat of the same pair returns -1. The same received grid from rover grid FN32
// is a new pair and is listed. 222 M lists nothing in this contest, so its count stays 0.
TEST_F(LogStoreTest, WorkedGridIsListedOnceRegardlessOfCaseButAgainFromAnotherRoverGrid) {
  EXPECT_EQ(AddWorkedGrid("144 M", "FN20", "FN31", 1, 5), 1);
  EXPECT_EQ(AddWorkedGrid("144 M", "fn20", "fn31", 1, 5), -1);
  EXPECT_EQ(AddWorkedGrid("144 M", "FN20", "FN32", 1, 5), 1);
  EXPECT_EQ(AddWorkedGrid("222 M", "FN20", "FN32", 1, 5), -1);
  EXPECT_EQ(GridsOf(1), QStringList({"FN20 FN31", "FN20 FN32"}));
  EXPECT_TRUE(BandHasGrid(1, "fn20 fn32"));
  // A band index of -1 answers false rather than throwing, so callers can pass BandIndex's result
  // unchecked.
  EXPECT_FALSE(BandHasGrid(-1, "FN20"));
  EXPECT_EQ(BandGridCount[2], 0);
}

// Holds(entry, count) looks only at slots 1 through count and ignores case. The cases run in
// order, and each write stays in place for the cases after it.
TEST_F(LogStoreTest, AGridListHoldsWhatItsSlotsUpToTheCountHoldAfterEveryKindOfWrite) {
  GridSlots grids;
  std::int32_t slot = 0;
  for (const QString entry : {"FN20", "FN31", "fn20", "EM10"}) grids.Set(++slot, entry);
  struct Case {
    const char* what;
    std::function<void()> write;
    QString entry;
    std::int32_t count;
    bool held;
  };
  // After "FN20 FN31 fn20 EM10" in slots 1 to 4, EM10 is not held with count 3 because it sits in
  // slot 4. Set(7) skips slots 5 and 6, which then hold empty entries, so "" is held with count 6.
  // After Clear, even count 7 finds nothing.
  const Case cases[] = {
      {"appended, in another case", [] {}, "fn31", 4, true},
      {"beyond the count", [] {}, "EM10", 3, false},
      {"held again in a later slot", [] {}, "fn20", 1, true},
      {"written over", [&] { grids.Set(2, "DM79"); }, "FN31", 4, false},
      {"written over, the new entry", [] {}, "dm79", 4, true},
      {"slots skipped", [&] { grids.Set(7, "EL29"); }, "EL29", 7, true},
      {"a skipped slot", [] {}, "", 6, true},
      {"cleared", [&] { grids.Clear(); }, "FN20", 7, false},
      {"written after clearing", [&] { grids.Set(1, "FN20"); }, "fn20", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.write();
    EXPECT_EQ(grids.Holds(c.entry, c.count), c.held);
  }
}

// Four adds, one a case variant of the first and one an exact repeat, leave two grids; the first
// spelling, "FN31", is the one kept.
TEST_F(LogStoreTest, ActivatedGridIsAddedOnceRegardlessOfCase) {
  for (const QString grid : {"FN31", "fn31", "FN32", "FN31"}) AddActivatedGrid(grid);
  EXPECT_EQ(ActivatedGridCount, 2);
  EXPECT_EQ(ActivatedGrids[1], QStringLiteral("FN31"));
  EXPECT_EQ(ActivatedGrids[2], QStringLiteral("FN32"));
}

TEST_F(LogStoreTest, RebuildCountsBandsListsGridsAsFirstWrittenAndSkipsUnknownBands) {
  Append("W1AW", "50 M", "FN31", "FN20");
  Append("K2XY", "50 m", "fn31", "fn20");
  Append("N3ZZ", "6 M", "EM10", "FN21");
  Append("W4AA", "432 M", "EM73", "FN21");
  // RebuildBandTallies takes the rover flag and then the contest. The 6 M contact is skipped, so
  // three of four contacts are counted. "fn31" on 50 M is a repeat of "FN31" and is not listed
  // again.
  RebuildBandTallies(0, 1);

  EXPECT_EQ(BandQsoCount[0], 2);
  EXPECT_EQ(BandQsoCount[3], 1);
  EXPECT_EQ(std::accumulate(BandQsoCount.begin(), BandQsoCount.end(), 0), 3);
  EXPECT_EQ(GridsOf(0), QStringList{"FN31"});
  EXPECT_EQ(GridsOf(3), QStringList{"EM73"});
  EXPECT_EQ(ActivatedGridCount, 2);

  // Rebuilt as a rover in contest 5, the 50 M entry becomes "received own" ("FN31 FN20"). The 432
  // M contact is still counted but no longer listed.
  RebuildBandTallies(1, 5);
  EXPECT_EQ(GridsOf(0), QStringList{"FN31 FN20"});
  EXPECT_EQ(BandGridCount[3], 0) << "a rover's 432 M grids are not listed";
  EXPECT_EQ(BandQsoCount[3], 1);
}

// The log held against the rows a file holds now: a contact is there by its nine values, its own
// row first; only the rows left pair by the row's id and moment, or its id and call, as another
// PC's edit leaves a row. A file that may hold another log pairs by the moment only. Each row holds
// one contact, and a row holding one this PC logged takes its mark.
TEST_F(LogStoreTest, ContactsMissingFromRowsPairByTheirValuesFirst) {
  // The row is optional because rows without ids are one of the cases. loggedHere is the mark for
  // a contact this PC logged.
  const auto contact = [](const QString& call, const QString& grid, const QString& time,
                          std::optional<std::int64_t> row, bool loggedHere = false) {
    return LogContact{call, "59", grid, "57", "FN31", "2024/03/03", time, "144 M", "PH", row, loggedHere};
  };
  // A row read back from a file carries no mark, so the copy keeps the nine values, gets the new
  // row id and loses the mark.
  const auto renumbered = [](LogContact contact, std::optional<std::int64_t> row) {
    contact.RowId = row;
    contact.LoggedHere = false;
    return contact;
  };
  const LogContact w1aw = contact("W1AW", "FN20", "01:30:00", 1, true);
  const LogContact k2xy = contact("K2XY", "FN21", "01:31:00", 2);
  // Another PC's two contacts of one second.
  const LogContact k8bbb = contact("K8BBB", "EN81", "01:32:00", 5);
  // K8BBB and K9CCC share the moment 01:32:00. Pairing by id and moment alone could match either
  // of them to row 5, which is why values are tried first.
  const LogContact k9ccc = contact("K9CCC", "EN91", "01:32:00", 6);
  const auto corrected = [](LogContact contact, const QString& time, const QString& band) {
    contact.Time = time;
    contact.Band = band;
    contact.LoggedHere = false;
    return contact;
  };
  // Each case gives the log held, the file's rows, the held contacts expected to be missing, and
  // the rows expected to take the mark. The marked rows are written as call#rowid.
  const struct {
    const char* name;
    std::vector<LogContact> held, rows, missing;
    QStringList marked;  // the rows that take the mark of a contact this PC logged
    bool rowIdsKept = true;
  } cases[] = {
      {"every row there", {w1aw, k2xy}, {k2xy, renumbered(w1aw, 1)}, {}, {"W1AW#1"}},
      {"the newer row gone", {w1aw, k2xy}, {renumbered(w1aw, 1)}, {k2xy}, {"W1AW#1"}},
      {"ids numbered afresh, the first of one second gone", {k8bbb, k9ccc}, {renumbered(k9ccc, 5)}, {k8bbb}, {}},
      {"ids numbered afresh, every row there", {w1aw, k2xy}, {renumbered(k2xy, 1), renumbered(w1aw, 2)}, {},
       {"W1AW#2"}},
      {"its row edited by another PC", {w1aw}, {contact("W1AX", "FN30", "01:30:00", 1)}, {}, {"W1AX#1"}},
      {"its row edited, and the contact in another row", {w1aw},
       {contact("W1AX", "FN30", "01:30:00", 1), renumbered(w1aw, 7)}, {}, {"W1AW#7"}},
      {"its time corrected by another PC", {w1aw, k2xy}, {corrected(w1aw, "01:29:00", "144 M"), k2xy}, {},
       {"W1AW#1"}},
      {"its time and band corrected by another PC", {w1aw}, {corrected(w1aw, "01:35:00", "432 M")}, {}, {"W1AW#1"}},
      {"its row holding another contact", {w1aw}, {contact("G4AA", "IO91", "00:10:00", 1)}, {w1aw}, {}},
      {"its time corrected, in a file that may hold another log", {w1aw}, {corrected(w1aw, "01:29:00", "144 M")},
       {w1aw}, {}, false},
      {"its row edited, in a file that may hold another log", {w1aw}, {contact("W1AX", "FN30", "01:30:00", 1)}, {},
       {"W1AX#1"}, false},
      {"two identical contacts, one left", {w1aw, renumbered(w1aw, 2)}, {renumbered(w1aw, 1)},
       {renumbered(w1aw, 2)}, {"W1AW#1"}},
      {"two identical contacts, the other left", {w1aw, renumbered(w1aw, 2)}, {renumbered(w1aw, 2)}, {w1aw}, {}},
      {"rows without ids", {w1aw, renumbered(k2xy, std::nullopt)},
       {renumbered(w1aw, std::nullopt), renumbered(k2xy, std::nullopt)}, {}, {"W1AW#0"}},
      {"rows without ids, one gone", {renumbered(w1aw, std::nullopt), renumbered(k2xy, std::nullopt)},
       {renumbered(k2xy, std::nullopt)}, {renumbered(w1aw, std::nullopt)}, {}},
      {"no rows", {w1aw, k2xy}, {}, {w1aw, k2xy}, {}},
  };
  // A row without an id is written with id 0, so "W1AW#0" stands for an unnumbered row.
  const auto described = [](const std::vector<LogContact>& contacts) {
    QStringList calls;
    for (const LogContact& c : contacts) calls << c.Call + "#" + QString::number(c.RowId.value_or(0));
    return calls;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The log held is replaced for each case, and the rows are copied because ContactsMissingFrom
    // marks the rows it is given.
    ReplaceContacts(c.held);
    std::vector<LogContact> rows = c.rows;
    // With rowIdsKept false, only the moment pairs a leftover row. A corrected time then loses the
    // contact, while an edited call at the same moment still pairs.
    EXPECT_EQ(described(ContactsMissingFrom(rows, c.rowIdsKept)), described(c.missing));
    std::vector<LogContact> marked;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(marked), [](const LogContact& row) {
      return row.LoggedHere;
    });
    EXPECT_EQ(described(marked), c.marked);
  }
}

// This PC's own delete and edit of a contact's row: the log held follows, its mark kept.
TEST_F(LogStoreTest, TheLogHeldFollowsThisPcsOwnDeleteAndEdit) {
  // The stored copy below has the same nine values but row 2 and no mark of its own.
  const LogContact w1aw{"W1AW", "59", "FN20", "57", "FN31", "2024/03/03", "01:30:00", "144 M", "PH", 1, true};
  LogContact copy = w1aw;
  copy.RowId = 2;
  ReplaceContacts({w1aw, copy});
  LogContact edited = copy;
  edited.Call = "W1AX";
  // The edited contact has no row id. After the revision, slot 2 still shows row 2 and the mark,
  // so ReviseContact keeps these from the contact it replaces.
  edited.RowId.reset();

  // ReviseContact finds the held contact equal to copy, row id included, so it changes slot 2 and
  // leaves W1AW in slot 1.
  ReviseContact(copy, edited);
  EXPECT_EQ(LogCalls[1], "W1AW");
  EXPECT_EQ(LogCalls[2], "W1AX");
  EXPECT_EQ(LogRowIds[2], 2);
  EXPECT_TRUE(ContactInSlot(2).LoggedHere);

  // Forgetting slot 1 moves the later contact down, so the revised W1AX becomes record 1.
  ForgetContact(w1aw);
  ASSERT_EQ(LogCount, 1);
  EXPECT_EQ(LogCalls[1], "W1AX");
  // Neither call finds w1aw any more, so both leave the log as it is.
  ForgetContact(w1aw);  // held no more: nothing happens
  ReviseContact(w1aw, edited);
  EXPECT_EQ(LogCount, 1);
  EXPECT_EQ(LogCalls[1], "W1AX");
}

TEST_F(LogStoreTest, ClearEmptiesTheLogAndEveryTally) {
  Append("W1AW", "50 M", "FN31", "FN20");
  RebuildBandTallies(0, 1);
  // The test sets LogRowCount by hand to show that ClearLogStore leaves it alone. It is reset
  // below because neither SetUp nor TearDown resets it.
  LogRowCount = 7;
  ClearLogStore();
  EXPECT_EQ(LogCount, 0);
  EXPECT_THROW(LogCalls[1], platform::RuntimeError) << "the cleared log holds no contact";
  EXPECT_EQ(BandQsoCount[0], 0);
  EXPECT_EQ(BandGridCount[0], 0);
  EXPECT_EQ(ActivatedGridCount, 0);
  EXPECT_EQ(LogRowCount, 7);
  LogRowCount = 0;
}

}  // namespace
