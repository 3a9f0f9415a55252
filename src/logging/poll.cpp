#include "app/form1.h"
#include "keying/globals.h"
#include "logging/backup.h"
#include "logging/globals.h"
#include "logging/logstore.h"
#include "logging/logtable.h"
#include "logging/reload.h"
#include "platform/dialogs.h"
#include "platform/numbertext.h"
#include "platform/trace.h"

#include <cmath>
#include <optional>

namespace app {

namespace {

constexpr std::uint8_t TicksPerBackup = 16;
constexpr int FallbackRefreshRate = 60000;

const QString RefreshRatePrompt =
    QStringLiteral("How often do you want the program to check the log to update the contact list and score "
                   "statistics?  This does not effect dupe checking.  Dupe checking is always done in real time.  "
                   "Use 60000 for slower PC's (less than 300 MHz)\r\n\r\nPlease enter a value in milliseconds from "
                   "6000 (six seconds) to 60000 (one minute).");

bool IsRefreshRate(double milliseconds) { return milliseconds > 5999 && milliseconds < 60001; }

// The poll could not read the log file: the log held stays, and the window's contacts are kept
// apart where no readable file keeps them. The box waits for an empty call box.
void PollFailed(const std::exception& error, bool callTyped) {
  platform::TraceError(lcLogging, error);
  logging::KeepLogUntilNextPoll();
  logging::KeepLogHeldOfUnreadableFile(error);
  if (!callTyped) {
    logging::ShowLogFileError(error, QStringLiteral("Error opening file."), QStringLiteral("File or Network Error"));
  }
}

}  // namespace

// Other PCs are seen through the table's row count, its last row, and the file changed by anything
// but this PC's own statements (written in place, too). A change reloads at once when the call box
// is empty; otherwise the reload waits, so the log under a call being typed stays still. A lost
// log, or a file that is no longer the log held, is followed at once (FollowLogFile), and a file
// damaged meanwhile is told within a minute, not only once a statement meets the damage. While a
// call is typed the file is still reached and checked, and the window's contacts kept when it
// cannot be read, but the load of a file opened afresh and every box wait for an empty call box.
void Form1::FileSize() {
  if (keying::CWSending != 0) return;  // a query would break up the keying's timing
  const bool callTyped = logging::CallBeingTyped(*this);
  try {
    if (callTyped) {
      logging::ReachLogFile();
    } else {
      logging::FollowLogFile(*this);
    }
    if (logging::LogConnection.IsOpen()) logging::CheckLogFileWhole();
  } catch (const std::exception& error) {
    PollFailed(error, callTyped);
    return;
  }
  double rows = 0;
  std::optional<logging::RowMark> last;
  try {
    rows = logging::CountLogRows();
    last = logging::ReadLastRow();
  } catch (const std::exception& error) {
    if (callTyped) {
      PollFailed(error, callTyped);
    } else {
      platform::TraceError(lcLogging, error);
      WorkList();
    }
    return;
  }
  const std::uint64_t changesElsewhere = logging::LogConnection.ChangesElsewhere();
  if (rows != logging::LogRowCount || last != logging::KnownLogEnds.Last ||
      changesElsewhere != logging::KnownChangesElsewhere) {
    logging::ReloadPending = 1;
    logging::LogRowCount = rows;
    logging::KnownLogEnds.Last = last;
    logging::KnownChangesElsewhere = changesElsewhere;
  }
  if (logging::ReloadPending == 1 && !callTyped) WorkList();
}

// The backup follows the poll on every 16th tick, so it writes the log as just reloaded, or at the
// first tick after it with an empty call box, since its failure shows a box. It is left out while
// the table cannot be read: the log held may be empty or older than the file.
void Form1::Timer3_Timer() {
  if (logging::BackupTickCount < TicksPerBackup) ++logging::BackupTickCount;
  FileSize();
  if (logging::BackupTickCount >= TicksPerBackup && !logging::CallBeingTyped(*this)) {
    logging::BackupTickCount = 0;
    if (logging::ReloadFailed == 0) BackupLog();
  }
}

void Form1::mnuRefreshrate_Click() {
  try {
    const QString answer = platform::InputBox(RefreshRatePrompt, QStringLiteral("Refresh Rate Settings"),
                                              QString::number(Timer3.Interval()));
    const std::optional<double> typed = platform::DecimalOfText(answer);
    if (!typed) {
      platform::Beep();
      platform::MsgBox(QStringLiteral("Invalid value."), platform::MsgBoxStyle::OKOnly,
                       QStringLiteral("Invalid Value."));
      return;
    }
    const double milliseconds = *typed;
    if (!IsRefreshRate(milliseconds)) return;
    Timer3.SetInterval(static_cast<int>(std::nearbyint(milliseconds)));
    logging::RefreshRate = static_cast<float>(milliseconds);
    SavePref();
  } catch (const std::exception& error) {
    platform::TraceError(lcLogging, error);
    Timer3.SetInterval(FallbackRefreshRate);
    logging::RefreshRate = FallbackRefreshRate;
    SavePref();
  }
}

}  // namespace app

namespace logging {

bool CallBeingTyped(const app::Form1& form) { return !form.txtCall.Text().isEmpty(); }

}  // namespace logging
