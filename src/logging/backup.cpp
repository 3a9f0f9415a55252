#include "logging/backup.h"

#include "app/folders.h"
#include "app/form1.h"
#include "app/globalpreferences.h"
#include "app/globals.h"
#include "logging/logstore.h"
#include "logging/reload.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/quotedtext.h"
#include "platform/trace.h"

#include <QFileInfo>
#include <QStringList>

namespace logging {

namespace {

// The box names this many contacts and counts the rest; the file holds them all.
constexpr std::size_t ContactsNamed = 10;
// A fresh name is found among this many for one second.
constexpr int NamesTried = 100;

// "W1ABMissing2024-03-03-013000.dat", then "...-013000-2.dat" and on while the name is taken: a link
// counts as taken too, whether or not it leads anywhere, so nothing is written through it.
QString FreshMissingContactsPath() {
  const QString stem = app::DataFolder + app::modGlobalPreferences::BackupFolder + QStringLiteral("\\") +
                       app::modGlobalPreferences::CallToFileStem(app::OwnCall) + QStringLiteral("Missing") +
                       platform::Now().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
  for (int number = 1; number <= NamesTried; ++number) {
    const QString path =
        stem + (number == 1 ? QString() : QStringLiteral("-%1").arg(number)) + QStringLiteral(".dat");
    const QFileInfo file(platform::NativePath(path));
    if (!file.exists() && !file.isSymLink()) return path;
  }
  throw platform::RuntimeError(QStringLiteral("Every name for the file is taken."), 58);
}

QString ContactLine(const LogContact& contact) {
  return QStringList{contact.Call, contact.Band, contact.Date, contact.Time}.join(QLatin1Char(' '));
}

QString NamedContacts(const std::vector<LogContact>& contacts) {
  QStringList lines;
  for (std::size_t index = 0; index < contacts.size() && index < ContactsNamed; ++index) {
    lines << ContactLine(contacts[index]);
  }
  if (contacts.size() > ContactsNamed) lines << QStringLiteral("and %1 more").arg(contacts.size() - ContactsNamed);
  return lines.join(QStringLiteral("\r\n"));
}

}  // namespace

void WriteBackupFile(const QString& path, const std::vector<LogContact>& contacts) {
  platform::QuotedTextWriter file(path);
  for (const LogContact& contact : contacts) {
    file.WriteRecord({contact.Call, contact.RstRcvd, contact.GridRcvd, contact.RstSent, contact.GridSent,
                      contact.Date, contact.Time, contact.Band, contact.Mode});
  }
  file.Close();
}

void ReportMissingContacts(const std::vector<LogContact>& missing) {
  const bool one = missing.size() == 1;
  QString saved;
  QString path;
  try {
    app::modGlobalPreferences::MakeFolderPath(app::DataFolder + app::modGlobalPreferences::BackupFolder, 0);
    path = FreshMissingContactsPath();
    WriteBackupFile(path, missing);
    saved = QStringLiteral("Saved in %1\r\nTo log %2 again, click File > Combine or Restore from Backup.")
                .arg(platform::NativePath(path), one ? QStringLiteral("it") : QStringLiteral("them"));
  } catch (const std::exception& error) {
    platform::TraceError(lcLogging, error);
    saved = QStringLiteral("%1 could not be saved: %2  %3")
                .arg(one ? QStringLiteral("It") : QStringLiteral("They"), QString::fromUtf8(error.what()),
                     platform::NativePath(path));
  }
  const QString count = one ? QStringLiteral("1 contact") : QStringLiteral("%1 contacts").arg(missing.size());
  platform::MsgBox(QStringLiteral("The log file no longer holds %1 shown here:\r\n\r\n%2\r\n\r\n%3")
                       .arg(count, NamedContacts(missing), saved),
                   platform::MsgBoxStyle::OKOnly, QStringLiteral("Contacts Missing From Log"));
}

}  // namespace logging

namespace app {

namespace {

const QString BackupFileName = QStringLiteral("BckUpLog.dat");

}  // namespace

// The log held, one contact a line in the table's column order, for the restore to read back.
// The file is replaced only once it is written whole: a failure part-way leaves the last backup.
void Form1::BackupLog() {
  const QString path = ProgramDir + QStringLiteral("\\") + BackupFileName;
  try {
    SelectProgramFolder();
    std::vector<logging::LogContact> contacts;
    contacts.reserve(static_cast<std::size_t>(logging::LogCount));
    for (std::int32_t slot = 1; slot <= logging::LogCount; ++slot) contacts.push_back(logging::ContactInSlot(slot));
    logging::WriteBackupFile(path, contacts);
  } catch (const std::exception& error) {
    platform::TraceError(lcLogging, error);
    // The backup runs unseen on the poll timer: the operator learns that the last backup is
    // getting old.
    platform::ShowWriteFailureOnce(logging::BackupFailureShown, QStringLiteral("The backup file"),
                                   QString::fromUtf8(error.what()), platform::NativePath(path),
                                   QStringLiteral("Error Backing Up Log"));
  }
}

}  // namespace app
