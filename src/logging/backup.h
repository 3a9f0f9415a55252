#pragma once

#include "logging/logstore.h"
#include "platform/modulevalues.h"

#include <QString>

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

// The box of the contacts kept for the operator, if any: each is named (call, band, date and time;
// past the first ten they are counted), with the file they are in and how to log them again.
void ShowDroppedContacts(const DroppedContacts& kept);

}  // namespace logging
