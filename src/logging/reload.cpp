#include "logging/reload.h"

#include "app/form1.h"
#include "app/globals.h"
#include "logging/backup.h"
#include "logging/bandlists.h"
#include "logging/globals.h"
#include "logging/logstore.h"
#include "logging/logtable.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/trace.h"

namespace logging {

std::vector<LogContact> ReloadLogStore(std::uint8_t rover, std::uint8_t contestType) {
  std::vector<LogContact> missing = LoadContactsFromTable();
  RebuildBandTallies(rover, contestType);
  return missing;
}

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

// The log the program holds stays as it was, and the next poll tries again. Until a reload reads
// the table, the backup leaves the backup file alone: the log held may be empty (a failed first
// reload) or older than the file.
void KeepLogUntilNextPoll() {
  logging::LogRecordset.Close();
  logging::ReloadFailed = 1;
  logging::LogRowCount = -1;  // no table has that many rows, so the next poll reloads
}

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

// Reads the table into the log held and shows it; throws when the table cannot be read, leaving
// the log held as it was. Contacts a reopened file lacks are reported once the views show the file.
void ReloadAndShow(Form1& form) {
  std::vector<logging::LogContact> missing;
  try {
    platform::ChDrive(ProgramDrive);
    platform::ChDir(ProgramDir);
    missing = logging::ReloadLogStore(Rover, ContestType);
  } catch (const std::exception&) {
    KeepLogUntilNextPoll();
    throw;
  }
  logging::ReloadFailed = 0;
  ShowReloadedLog(form);
  if (!missing.empty()) logging::ReportMissingContacts(missing);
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
// read whole before anything is replaced, so a file that cannot be reached or is damaged leaves
// the log, its counts and its lists as they were. False when the table could not be read, so a
// caller that needs the whole log (an export) stops after the error box.
bool Form1::mnuopen2() {
  try {
    ReloadAndShow(*this);
  } catch (const std::exception& error) {
    platform::TraceError(lcLogging, error);
    logging::ShowLogFileError(error, QStringLiteral("Error opening file."), QStringLiteral("File or Network Error"));
    return false;
  }
  return true;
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

void FollowLogFile(app::Form1& form) {
  app::DropLogOfAnotherFile();
  if (LogConnection.Lost()) ReopenLostLogDatabase();
  if (LogReopenedUnread == 1) app::ReloadAndShow(form);
}

void CheckLogFileWhole() {
  try {
    LogConnection.CheckWholeFile();
  } catch (const platform::UnusableLogFile&) {
    LogConnection.Abandon();
    throw;
  }
}

}  // namespace logging
