#pragma once

#include "platform/modulevalues.h"

#include <QString>

#include <cstdint>
#include <exception>

namespace app {
class Form1;
}

// The reload of the shared log (Form1::mnuopen2, WorkList, mnuOpen_Click, AskOpenExistingLog in
// reload.cpp) and its poll (Form1::FileSize, Timer3_Timer, mnuRefreshrate_Click in poll.cpp).
namespace logging {

// Refresh ticks since the last backup, 0 to 16: every 16th tick writes the backup file.
MODULE_VALUE(std::uint8_t, BackupTickCount, 0);

// 1 once a failed backup has been shown to the operator: it is shown once a session.
MODULE_VALUE(std::uint8_t, BackupFailureShown, 0);

// 1 once contacts a load of the log file dropped could not be kept anywhere, and the operator was
// told so; 0 again once a keep works.
MODULE_VALUE(std::uint8_t, DroppedContactsFailureShown, 0);

// 1 while the last reload or poll could not read the table. The log held is then older than the
// table, or empty at start-up, and the backup file keeps its last good copy instead of taking it.
MODULE_VALUE(std::uint8_t, ReloadFailed, 0);

// The log file could not be read: the log held stays as it is, the backup leaves its last good copy
// alone, and the next poll reloads.
void KeepLogUntilNextPoll();

// Whether the call box holds text. A reload that can drop contacts or show a box, and any box of the
// poll, waits until it is empty, so keys typed for a call never answer a box.
bool CallBeingTyped(const app::Form1& form);

// Makes the connection reach the log file at its path, as FollowLogFile does, without reading the
// table: a log of another file is dropped, a lost one opened afresh (LogReopenedUnread). Throws the
// error.
void ReachLogFile();

// Makes the log held the log file's before the commit or the poll uses it. A log whose path now
// leads to another file, or whose table holds another log (HoldsAnotherLog), is dropped as a lost
// one. A lost log's file is opened afresh, as on a share whose server went away and came back, and
// read whole at once, before the next contact is checked: the list, the totals, the dupe data, the
// score and the grid map become the file's, and every contact the window had shown that the file
// lacks is kept and named (KeepDroppedContacts). Throws the error when the file cannot be opened or
// read: the log stays lost, the log held stays as it was, and the next commit or poll tries again.
// A file written in place by anything but this PC is read afresh by its next statement (see
// platform::Connection), so the commit never writes back pages of the file as it was, and the poll
// reloads it (KnownChangesElsewhere).
void FollowLogFile(app::Form1& form);

// The reload of a caller that needs the file's whole log (an export, the summary): false when the
// log held is not the file's. Contacts the file lacks that could not be kept stop it every time, so
// the box saying so is shown every time, not once a session as to the poll.
bool ReloadWholeLog(app::Form1& form);

// Checks the whole log file, as the poll does, at most once a minute: an opening's check counts.
// One damaged since it was checked is dropped as a lost one, so its reopening refuses it and
// nothing is written into it until a good file stands there. Throws the error.
void CheckLogFileWhole();

// Shows a log file that cannot be used: one refused for what it holds (damaged, no log database)
// is named with what is wrong with it; any other error shows the prompt and title given.
void ShowLogFileError(const std::exception& error, const QString& prompt, const QString& title);

}  // namespace logging
