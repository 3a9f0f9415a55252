/*
 * Finds or makes the folder under which the maker's folder and its subfolders live, and creates
 * folders one level at a time. GetDocumentsFolder picks a base from USERPROFILE, earlier runs, the
 * desktop's documents folder or APPDATA, then calls MakeFolders, which makes the maker folder
 * before its subfolder. FindDocumentFolders calls it once per subfolder and builds both returned
 * paths from the second call's base. The rest makes the program folder current again and shows
 * file errors in one common form.
 */
#include "app/folders.h"

#include "app/globals.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/trace.h"

#include <optional>

namespace app::modGlobalPreferences {

namespace {

// The maker folder must come first, since MakeFolderPath makes only the last level; both calls
// report failures (1).
void MakeFolders(const QString& base, const QString& makerFolder, const QString& subFolder) {
  MakeFolderPath(base + makerFolder, 1);
  MakeFolderPath(base + makerFolder + subFolder, 1);
}

// What stands for "My Documents" before any is made: the one an earlier run filled, else the
// desktop's documents folder where it exists, so that no second documents folder appears beside it.
std::optional<QString> StandingMyDocuments(const QString& myDocuments, const QString& makerFolder) {
  // A maker folder already under "My Documents" marks an earlier run, so it wins over the
  // desktop's folder.
  if (platform::DirExists(myDocuments + makerFolder)) return myDocuments;
  const QString desktopDocuments = platform::DesktopDocumentsFolder();
  // An empty result is skipped, so DirExists is never asked about an empty path.
  if (!desktopDocuments.isEmpty() && platform::DirExists(desktopDocuments)) return desktopDocuments;
  return std::nullopt;
}

}  // namespace

void MakeFolderPath(const QString& path, std::uint8_t reportErrors) {
  if (path.isEmpty()) {
    platform::MsgBox(QStringLiteral("Invalid Path"), platform::MsgBoxStyle::OKOnly,
                     QStringLiteral("Unable to Create Directory"));
    return;
  }
  // An existing folder returns before MkDir, so calling this again for the same path does nothing.
  if (platform::DirExists(path)) return;
  try {
    platform::MkDir(path);
  } catch (const platform::RuntimeError& error) {
    platform::TraceError(lcApp, error);
    // The failure is traced whatever reportErrors is; only the message box depends on it.
    if (reportErrors == 1)
      platform::MsgBox(error.Description() + QStringLiteral("  ") + path, platform::MsgBoxStyle::OKOnly,
                       QStringLiteral("Unable to create directory."));
  }
}

QString GetDocumentsFolder(const QString& makerFolder, const QString& subFolder) {
  const QString profile = platform::Environ(QStringLiteral("USERPROFILE"));
  if (profile.isEmpty()) {
    // Without USERPROFILE the fixed base is made first, reporting failures, then the maker folders
    // in it.
    const QString base = QStringLiteral("c:\\My Documents");
    MakeFolderPath(base, 1);
    MakeFolders(base, makerFolder, subFolder);
    return base + makerFolder;
  }
  const QString myDocuments = profile + QStringLiteral("\\My Documents");
  // Example: an earlier run made "C:\Users\op\My Documents\Varnek Software", so that path is
  // returned.
  if (const std::optional<QString> base = StandingMyDocuments(myDocuments, makerFolder)) {
    MakeFolders(*base, makerFolder, subFolder);
    return *base + makerFolder;
  }
  // Made silently, so the loop's DirExists decides: when this fails, "Documents" is tried instead.
  MakeFolderPath(myDocuments, 0);
  for (const QString& base : {myDocuments, profile + QStringLiteral("\\Documents")}) {
    if (platform::DirExists(base)) {
      MakeFolders(base, makerFolder, subFolder);
      return base + makerFolder;
    }
  }
  const QString appData = platform::Environ(QStringLiteral("APPDATA"));
  MakeFolders(profile, makerFolder, subFolder);
  MakeFolders(appData, makerFolder, subFolder);
  return appData + makerFolder;
}

DocumentFolders FindDocumentFolders() {
  // This call only makes the data folder; both returned paths hang off the second call's base.
  GetDocumentsFolder(MakerFolder, ProgramFolder);
  const QString makerFolder = GetDocumentsFolder(MakerFolder, SharedSubFolder);
  return {makerFolder + ProgramFolder, makerFolder + SharedSubFolder};
}

}  // namespace app::modGlobalPreferences

namespace app {

void SelectProgramFolder() {
  platform::ChDrive(ProgramDrive);
  platform::ChDir(ProgramDir);
}

void ReportFileError(const platform::RuntimeError& error, const QString& path) {
  platform::MsgBox(error.Description() + QStringLiteral("  ") + platform::NativePath(path),
                   platform::MsgBoxStyle::OKOnly, QStringLiteral("File, Network or Install Error."));
}

}  // namespace app
