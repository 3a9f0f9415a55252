#pragma once

#include "logging/logstore.h"

#include <QString>

#include <vector>

// The backup file's format (Form1::BackupLog in backup.cpp), which File > Combine or Restore from
// Backup reads back, and the contacts a log file lost, saved in it.
namespace logging {

// Writes the contacts one a line, their nine values in the table's column order, through the aside
// writer: a failure part-way leaves a file already there as it was. Throws platform::RuntimeError.
void WriteBackupFile(const QString& path, const std::vector<LogContact>& contacts);

// Tells the operator of contacts the window showed that the log file no longer holds: each is
// named (call, band, date and time; past the first ten they are counted), and all are saved in the
// backup's format under a fresh name in the backup folder, never over an earlier file, for File >
// Combine or Restore from Backup to take back. The box says where, or why they could not be saved.
void ReportMissingContacts(const std::vector<LogContact>& missing);

}  // namespace logging
