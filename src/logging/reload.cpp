#include "logging/reload.h"

#include "app/form1.h"
#include "app/globals.h"
#include "logging/backup.h"
#include "logging/bandlists.h"
#include "logging/globals.h"
#include "logging/logstore.h"
#include "logging/logtable.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/trace.h"

#include <optional>
#include <utility>
#include <vector>

namespace logging {

void ShowLogFileError(const std::exception& error, const QString& prompt, const QString& title) {
  if (const auto* unusable = dynamic_cast<const platform::UnusableLogFile*>(&error)) {
    platform::MsgBox(unusable->Description(), platform::MsgBoxStyle::OKOnly, QStringLiteral("Log File Error"));
    return;
  }
  platform::MsgBox(prompt, platform::MsgBoxStyle::OKOnly, title);
}

}  // namespace logging

namespace app {

namespace {

// Every view of the log, once the log is read. A view that fails is traced and the others still
// follow: the log itself was read, so no file error is shown for it. The "New" indicator follows
// the grids now worked.
void ShowReloadedLog(Form1& form) {
  form.ResetGridMapColors();
  logging::FillBandLists(form);
  for (void (Form1::*refresh)() : {&Form1::ListContacts, &Form1::TimeStats, &Form1::Labeldisplay,
                                   &Form1::HighlightWorkedGrids, &Form1::txtSec_Change}) {
    platform::SkipOnError(lcLogging, [&] { (form.*refresh)(); });
  }
}

// Contacts a load drops stay in the log held until they are kept: the reload waits, as one the
// call box holds back, and the next poll tries again (a reopened file's, at once).
void KeepLogUntilDroppedContactsKept() {
  if (logging::LogReopenedUnread == 0) logging::ReloadPending = 1;
}

// Reads the table, keeps the contacts the log held that it lacks, and only then makes it the log
// held and shows it. Throws when the table cannot be read, leaving the log held as it was. False
// when the contacts it lacks could not be kept: the log held stays as it was too. The box of those
// kept follows the views of the file.
bool ReloadAndShow(Form1& form) {
  std::vector<logging::LogContact> rows;
  try {
    platform::ChDrive(ProgramDrive);
    platform::ChDir(ProgramDir);
    rows = logging::ReadLogTable();
  } catch (const std::exception&) {
    logging::KeepLogUntilNextPoll();
    throw;
  }
  std::optional<logging::DroppedContacts> kept;
  if (logging::HoldsLogOfOpenFile()) {
    const std::vector<logging::LogContact> dropped =
        logging::ContactsMissingFrom(rows, logging::LogReopenedUnread == 0);
    if (!dropped.empty()) kept = logging::KeepDroppedContacts(dropped, logging::LogReopenedUnread == 1);
    if (!dropped.empty() && !kept) {
      KeepLogUntilDroppedContactsKept();
      return false;
    }
  }
  logging::TakeLogTable(rows);
  logging::RebuildBandTallies(Rover, ContestType);
  logging::ReloadFailed = 0;
  logging::ForgetUnreadLogKept();
  ShowReloadedLog(form);
  if (kept) logging::ShowDroppedContacts(*kept);
  return true;
}

// A log whose path now leads to another file, or whose table holds another log, is dropped to be
// opened afresh. A statement that finds the file failing meanwhile leaves it lost just the same.
void DropLogOfAnotherFile() {
  using logging::LogConnection;
  if (!LogConnection.IsOpen() || LogConnection.Lost()) return;
  if (LogConnection.FileReplaced()) {
    LogConnection.Abandon();
    return;
  }
  try {
    if (logging::HoldsAnotherLog()) LogConnection.Abandon();
  } catch (const platform::RuntimeError&) {
    if (!LogConnection.Lost()) throw;
  }
}

}  // namespace

// Rebuilds the in-memory log, the tallies and every view of them from the table. The table is
// read whole, and the contacts it lacks kept, before anything is replaced, so a file that cannot
// be reached or is damaged, or contacts that cannot be kept, leave the log, its counts and its
// lists as they were. False then, so a caller that needs the file's whole log (an export) stops
// after the box.
bool Form1::mnuopen2() {
  try {
    return ReloadAndShow(*this);
  } catch (const std::exception& error) {
    platform::TraceError(lcLogging, error);
    logging::KeepLogHeldOfUnreadableFile(error);
    logging::ShowLogFileError(error, QStringLiteral("Error opening file."), QStringLiteral("File or Network Error"));
    return false;
  }
}

bool Form1::WorkList() {
  logging::ReloadPending = 0;
  return mnuopen2();
}

// A reload on request: a reload waiting for the call box still follows.
void Form1::mnuOpen_Click() { mnuopen2(); }

void Form1::AskOpenExistingLog() {
  const int answer = platform::MsgBox(
      QStringLiteral("Do you want to continue an existing contest? (Yes opens your existing log, No erases any "
                     "existing log and starts a new log.)"),
      platform::MsgBoxStyle::YesNo | platform::MsgBoxStyle::Question, QStringLiteral("Open existing log?"));
  // The start-up reads the log here whatever the answer, the log kept or an erase not confirmed;
  // after an erase the table read is empty (the erase has read it once itself).
  if (answer == platform::MsgBoxResult::No) NewLog();
  WorkList();
  cmdEdit.SetVisible(false);
  cmdDelete.SetVisible(false);
}

}  // namespace app

namespace logging {

// The log the program holds stays as it was, and the next poll tries again. Until a reload reads
// the table, the backup leaves the backup file alone: the log held may be empty (a failed first
// reload) or older than the file.
void KeepLogUntilNextPoll() {
  LogRecordset.Close();
  ReloadFailed = 1;
  LogRowCount = -1;  // no table has that many rows, so the next poll reloads
}

void ReachLogFile() {
  app::DropLogOfAnotherFile();
  if (LogConnection.Lost()) ReopenLostLogDatabase();
}

void FollowLogFile(app::Form1& form) {
  ReachLogFile();
  if (LogReopenedUnread == 1) app::ReloadAndShow(form);
}

bool ReloadWholeLog(app::Form1& form) {
  const std::uint8_t failureShownBefore = std::exchange(DroppedContactsFailureShown, 0);
  if (form.WorkList()) return true;
  // A table that could not be read said so; only the box of contacts not kept is spared the poll.
  if (DroppedContactsFailureShown == 0) DroppedContactsFailureShown = failureShownBefore;
  return false;
}

void CheckLogFileWhole() {
  // A check reads every page of the file: once a minute finds a damaged one soon enough.
  constexpr double CheckInterval = 60000;
  const double sinceLastCheck = platform::FineMilliseconds() - LogConnection.WholeFileCheckedAt();
  if (sinceLastCheck >= 0 && sinceLastCheck < CheckInterval) return;
  try {
    LogConnection.CheckWholeFile();
  } catch (const platform::UnusableLogFile&) {
    LogConnection.Abandon();
    throw;
  }
}

}  // namespace logging
