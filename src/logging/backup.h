#pragma once

#include "logging/logstore.h"
#include "platform/modulevalues.h"

#include <QString>

#include <exception>
#include <optional>
#include <vector>

// The backup file's format (Form1::BackupLog in backup.cpp), which File > Combine or Restore from
// Backup reads back, and the contacts a log file dropped, kept in it.
namespace logging {

// Writes the contacts one a line, their nine values in the table's column order, through the aside
// writer: a failure part-way leaves a file already there as it was. Throws platform::RuntimeError.
void WriteBackupFile(const QString& path, const std::vector<LogContact>& contacts);

// The contacts a load of the log file drops from the log held that the operator is told of, and
// the file they are kept in.
struct DroppedContacts {
  std::vector<LogContact> Named;
  QString NamedPath;
};

// The file this session keeps other PCs' deletions in ("W1ABDeletedByOtherPCs2024-03-03-013000.dat"),
// empty until the first.
MODULE_VALUE(QString, DeletedElsewherePath);

// Keeps the contacts a load of the log file drops (ContactsMissingFrom) in the backup's format
// before the log held lets them go, for File > Combine or Restore from Backup to take back: each
// file under a fresh name in the backup folder, never over an earlier file, or in the program
// folder where the backup folder takes none. The contacts the operator is told of (every one when
// everyNamed, else those this PC logged) go in a file of their own ("W1ABMissing2024-..."), the
// others (other PCs' deletions) quietly in the session's one file of them (DeletedElsewherePath),
// which each later deletion rewrites with its contacts added. None when a file could not be
// written in either folder: the box says so, the first time only until a keep works again, and the
// log held must stay as it is to be tried again.
std::optional<DroppedContacts> KeepDroppedContacts(const std::vector<LogContact>& dropped, bool everyNamed);

// The contacts the window held when the log file was last found unreadable, and the file they are
// kept in; none there, and why, while no folder takes them.
struct UnreadLogKeep {
  std::vector<LogContact> Contacts;
  QString Path;
  QString Failure;
};

// Set from the moment the log file cannot be read (KeepLogHeldOfUnreadableFile) until the log held
// is the file's again (ForgetUnreadLogKept): no readable file keeps the window's contacts meanwhile.
MODULE_VALUE(std::optional<UnreadLogKeep>, UnreadLogKept);

// The log file has failed with this error. Where it cannot be read at all (refused for what it
// holds: emptied, damaged; lost; not open), the contacts the window holds are kept at once in the
// backup's format, under a fresh name in the backup folder or the program folder, as the contacts a
// load drops are, and again whenever the log held has changed since. Nothing is shown: a keep that
// no folder takes is tried again at the next failure, and the program's end says where they are.
void KeepLogHeldOfUnreadableFile(const std::exception& error);

// The log held is the file's again, or another file's: the window's contacts are no longer kept
// apart.
void ForgetUnreadLogKept();

// At the program's end, while the window holds contacts no readable file keeps: tries once more to
// keep them, then one box names the file they are in, or says that they could not be saved, and why.
void SayWhereUnreadLogIsKept();

// The box of the contacts kept for the operator, if any: each is named (call, band, date and time;
// past the first ten they are counted), with the file they are in and how to log them again.
void ShowDroppedContacts(const DroppedContacts& kept);

}  // namespace logging
