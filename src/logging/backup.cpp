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

// What the names of the files of dropped contacts say they hold: those the operator is told of, and
// other PCs' deletions, kept quietly.
const QString MissingFileKind = QStringLiteral("Missing");
const QString DeletedElsewhereFileKind = QStringLiteral("DeletedByOtherPCs");

// "W1ABMissing2024-03-03-013000.dat" in the folder (kind "Missing"), then "...-013000-2.dat" and on
// while the name is taken: a link counts as taken too, whether or not it leads anywhere, so nothing
// is written through it.
QString FreshMissingContactsPath(const QString& folder, const QString& kind) {
  const QString stem = folder + QStringLiteral("\\") + app::modGlobalPreferences::CallToFileStem(app::OwnCall) +
                       kind + platform::Now().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
  for (int number = 1; number <= NamesTried; ++number) {
    const QString path =
        stem + (number == 1 ? QString() : QStringLiteral("-%1").arg(number)) + QStringLiteral(".dat");
    const QFileInfo file(platform::NativePath(path));
    if (!file.exists() && !file.isSymLink()) return path;
  }
  throw platform::RuntimeError(QStringLiteral("Every name for the file is taken."), 58);
}

// The backup folder, where there is a data folder (a fresh start has made it), then the program
// folder.
QStringList MissingContactsFolders() {
  QStringList folders;
  if (!app::DataFolder.isEmpty()) folders << app::DataFolder + app::modGlobalPreferences::BackupFolder;
  folders << app::ProgramDir;
  return folders;
}

// Writes the contacts under a fresh name of the kind in the first folder that takes them and
// returns the file's path. Throws a RuntimeError that names each folder's failure, one a line.
QString WriteMissingContacts(const std::vector<LogContact>& contacts, const QString& kind) {
  QStringList failures;
  for (const QString& folder : MissingContactsFolders()) {
    QString path;
    try {
      app::modGlobalPreferences::MakeFolderPath(folder, 0);
      path = FreshMissingContactsPath(folder, kind);
      WriteBackupFile(path, contacts);
      return path;
    } catch (const std::exception& error) {
      platform::TraceError(lcLogging, error);
      failures << QStringLiteral("%1  %2").arg(QString::fromUtf8(error.what()),
                                               platform::NativePath(path.isEmpty() ? folder : path));
    }
  }
  throw platform::RuntimeError(failures.join(QStringLiteral("\r\n")));
}

QString CountOf(std::size_t contacts) {
  return contacts == 1 ? QStringLiteral("1 contact") : QStringLiteral("%1 contacts").arg(contacts);
}

// The contacts a file of the backup's format holds, a missing value read as "".
std::vector<LogContact> ReadBackupFile(const QString& path) {
  platform::QuotedTextReader file(path);
  std::vector<LogContact> contacts;
  for (file.SkipBlankLines(); !file.AtEnd(); file.SkipBlankLines()) {
    const QStringList values = file.ReadRecord();
    contacts.push_back({values.value(0), values.value(1), values.value(2), values.value(3), values.value(4),
                        values.value(5), values.value(6), values.value(7), values.value(8)});
  }
  return contacts;
}

// Other PCs' deletions go into one file a session, made at the first of them and written again
// whole, with the later ones added, at each after. A file that has gone or cannot be written again
// is followed by a fresh one.
void KeepDeletedElsewhere(const std::vector<LogContact>& contacts) {
  if (!DeletedElsewherePath.isEmpty()) {
    try {
      std::vector<LogContact> kept = ReadBackupFile(DeletedElsewherePath);
      kept.insert(kept.end(), contacts.begin(), contacts.end());
      WriteBackupFile(DeletedElsewherePath, kept);
      return;
    } catch (const platform::RuntimeError& error) {
      platform::TraceError(lcLogging, error);
    }
  }
  DeletedElsewherePath = WriteMissingContacts(contacts, DeletedElsewhereFileKind);
  qCInfo(lcLogging) << "Contacts deleted elsewhere kept in" << DeletedElsewherePath;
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

// "The log file no longer holds ... shown here:", the contacts named, and what became of them.
void ShowContactsTheFileLacks(const std::vector<LogContact>& contacts, const QString& outcome) {
  platform::MsgBox(QStringLiteral("The log file no longer holds %1 shown here:\r\n\r\n%2\r\n\r\n%3")
                       .arg(CountOf(contacts.size()), NamedContacts(contacts), outcome),
                   platform::MsgBoxStyle::OKOnly, QStringLiteral("Contacts Missing From Log"));
}

// Slots 1 to LogCount.
std::vector<LogContact> HeldContacts() {
  std::vector<LogContact> contacts;
  contacts.reserve(static_cast<std::size_t>(LogCount));
  for (std::int32_t slot = 1; slot <= LogCount; ++slot) contacts.push_back(ContactInSlot(slot));
  return contacts;
}

// An error that leaves the log file unread as a whole: refused for what it holds, lost, or not
// open. A statement that only met another PC's lock leaves it readable.
bool LeavesLogFileUnread(const std::exception& error) {
  return dynamic_cast<const platform::UnusableLogFile*>(&error) != nullptr || LogConnection.Lost() ||
         !LogConnection.IsOpen();
}

// Writes the contacts held apart unless the last file written holds them all as they are now.
void KeepLogHeldApart() {
  std::vector<LogContact> held = HeldContacts();
  if (held.empty()) return;
  UnreadLogKeep& keep = UnreadLogKept ? *UnreadLogKept : UnreadLogKept.emplace();
  if (!keep.Path.isEmpty() && keep.Contacts == held) return;
  try {
    keep.Path = WriteMissingContacts(held, MissingFileKind);
    keep.Contacts = std::move(held);
    keep.Failure.clear();
    qCInfo(lcLogging) << "The contacts held while the log file cannot be read kept in" << keep.Path;
  } catch (const platform::RuntimeError& error) {
    keep.Failure = error.Description();
  }
}

// Those the operator is told of, and the others.
std::pair<std::vector<LogContact>, std::vector<LogContact>> SplitDropped(const std::vector<LogContact>& dropped,
                                                                         bool everyNamed) {
  std::vector<LogContact> named;
  std::vector<LogContact> quiet;
  for (const LogContact& contact : dropped) (everyNamed || contact.LoggedHere ? named : quiet).push_back(contact);
  return {named, quiet};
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

std::optional<DroppedContacts> KeepDroppedContacts(const std::vector<LogContact>& dropped, bool everyNamed) {
  auto [named, quiet] = SplitDropped(dropped, everyNamed);
  DroppedContacts kept;
  try {
    // The quiet file first: a failure of the named one then writes it again at the next try, and
    // never the one the operator was told of.
    if (!quiet.empty()) KeepDeletedElsewhere(quiet);
    if (!named.empty()) kept.NamedPath = WriteMissingContacts(named, MissingFileKind);
  } catch (const platform::RuntimeError& error) {
    if (DroppedContactsFailureShown == 0) {
      DroppedContactsFailureShown = 1;
      ShowContactsTheFileLacks(
          dropped, QStringLiteral("%1 could not be saved:\r\n%2\r\n\r\nThe list keeps %3 and the program tries "
                                  "again at its next check of the log.")
                       .arg(dropped.size() == 1 ? QStringLiteral("It") : QStringLiteral("They"), error.Description(),
                            dropped.size() == 1 ? QStringLiteral("it") : QStringLiteral("them")));
    }
    return std::nullopt;
  }
  DroppedContactsFailureShown = 0;
  kept.Named = std::move(named);
  return kept;
}

void KeepLogHeldOfUnreadableFile(const std::exception& error) {
  if (LeavesLogFileUnread(error)) KeepLogHeldApart();
}

void ForgetUnreadLogKept() { UnreadLogKept.reset(); }

void SayWhereUnreadLogIsKept() {
  if (!UnreadLogKept || LogCount == 0) return;
  KeepLogHeldApart();
  const UnreadLogKeep& keep = *UnreadLogKept;
  const QString shown = CountOf(static_cast<std::size_t>(LogCount)) + QStringLiteral(" shown");
  const bool one = LogCount == 1;
  QString prompt;
  if (keep.Failure.isEmpty()) {
    prompt = QStringLiteral("The log file cannot be read. The %1 %2 saved in\r\n%3\r\n\r\nTo log %4 again, click "
                            "File > Combine or Restore from Backup.")
                 .arg(shown, one ? QStringLiteral("is") : QStringLiteral("are"), platform::NativePath(keep.Path),
                      one ? QStringLiteral("it") : QStringLiteral("them"));
  } else {
    prompt = QStringLiteral("The log file cannot be read, and the %1 could not be saved:\r\n%2")
                 .arg(shown, keep.Failure);
    if (!keep.Path.isEmpty()) {
      prompt += QStringLiteral("\r\n\r\n%1 of them %2 saved earlier in\r\n%3")
                    .arg(CountOf(keep.Contacts.size()),
                         keep.Contacts.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"),
                         platform::NativePath(keep.Path));
    }
  }
  platform::MsgBox(prompt, platform::MsgBoxStyle::OKOnly, QStringLiteral("Log File Cannot Be Read"));
}

void ShowDroppedContacts(const DroppedContacts& kept) {
  if (kept.Named.empty()) return;
  ShowContactsTheFileLacks(kept.Named,
                           QStringLiteral("Saved in %1\r\nTo log %2 again, click File > Combine or Restore from Backup.")
                               .arg(platform::NativePath(kept.NamedPath),
                                    kept.Named.size() == 1 ? QStringLiteral("it") : QStringLiteral("them")));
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
    logging::WriteBackupFile(path, logging::HeldContacts());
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
