/*
 * Turns paths as the program writes them into absolute native paths, and builds the folder, file
 * and error helpers on them. NativePath runs AbsoluteSlashedPath, which turns separators around,
 * drops a drive prefix, maps a mounted share through the parsed mount table and resolves against
 * the current folder, then ResolveLetterCase, which walks the path one component at a time and
 * takes an existing entry whose name differs only in case. Files are read through OpenRegularFile,
 * which checks the path with stat before opening and the open descriptor with fstat after, so that
 * only a regular file is read. FileOpenError turns errno into the program's error numbers and
 * looks at the path only when there is no refusal.
 */
#include "platform/paths.h"

#include "platform/asidefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace platform {

namespace {

// A function-local static, so SetMountTableForTesting can redirect every later reader.
QString& MountTablePath() {
  static QString path = QStringLiteral("/proc/mounts");
  return path;
}

// The table writes blanks, tabs, line ends and backslashes in its fields as "\" and three octal digits.
QString UnescapeMountField(const QString& field) {
  // Example: "\040" captures "040", which in octal is 32, a blank. A backslash without three octal
  // digits after it is copied unchanged.
  static const QRegularExpression octal(QStringLiteral(R"(\\([0-7]{3}))"));
  QString result;
  qsizetype last = 0;
  for (auto it = octal.globalMatch(field); it.hasNext();) {
    const auto match = it.next();
    result += field.mid(last, match.capturedStart() - last);
    result += QChar(match.captured(1).toInt(nullptr, 8));
    last = match.capturedEnd();
  }
  return result + field.mid(last);
}

std::optional<QString> MountPointOfShare(const QString& share) {
  for (const MountEntry& entry : ParseMountTable(MountTableText())) {
    // The first cifs entry in table order whose source matches, in any letter case, wins.
    if (entry.IsCifs() && entry.source.compare(share, Qt::CaseInsensitive) == 0) return entry.mountPoint;
  }
  return std::nullopt;
}

// "//host/share/rest" becomes the share's mount point followed by rest, when mounted.
QString MapUncPath(const QString& slashed) {
  // Searching from index 2 skips the leading "//". Example: "//srv/logs/a.txt" with "//srv/logs"
  // mounted at "/mnt/logs" becomes "/mnt/logs/a.txt"; "//srv" alone names no share and stays as it
  // is.
  const qsizetype hostEnd = slashed.indexOf('/', 2);
  if (hostEnd < 0) return slashed;
  const qsizetype shareEnd = slashed.indexOf('/', hostEnd + 1);
  const QString share = shareEnd < 0 ? slashed : slashed.left(shareEnd);
  const auto mountPoint = MountPointOfShare(share);
  if (!mountPoint) return slashed;
  return shareEnd < 0 ? *mountPoint : *mountPoint + slashed.mid(shareEnd);
}

bool IsUnc(const QString& slashed) { return slashed.startsWith(QLatin1String("//")); }

bool HasDrivePrefix(const QString& path) {
  // Only an ASCII letter followed by a colon counts as a drive.
  return path.size() >= 2 && path[1] == ':' && path[0].isLetter() && path[0].unicode() < 128;
}

// The absolute path, with separators, drive and share dealt with but letter case untouched.
QString AbsoluteSlashedPath(const QString& programPath) {
  QString slashed = QString(programPath).replace('\\', '/');
  if (IsUnc(slashed)) {
    const QString mapped = MapUncPath(slashed);
    // A share that is not mounted comes back uncleaned; a mapped one is cleaned like a local path.
    return IsUnc(mapped) ? mapped : QDir::cleanPath(mapped);
  }
  if (HasDrivePrefix(slashed)) {
    // "c:" alone becomes the root, and "c:name" becomes "name", which the next step takes from the
    // current folder.
    slashed = slashed.mid(2);
    if (slashed.isEmpty()) slashed = QStringLiteral("/");
  }
  if (!slashed.startsWith('/')) slashed = QDir::currentPath() + '/' + slashed;
  return QDir::cleanPath(slashed);
}

std::optional<QString> EntryDifferingInCase(const QString& folder, const QString& name) {
  // Sorted by name, so when several entries match in case-insensitive comparison, the first in
  // that order is taken.
  const QStringList entries =
      QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name);
  for (const QString& entry : entries) {
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
  }
  return std::nullopt;
}

QString ResolveLetterCase(const QString& absolute) {
  // An exact match needs no folder listing.
  if (QFileInfo::exists(absolute)) return absolute;
  const bool unc = IsUnc(absolute);
  QString resolved = unc ? QStringLiteral("//") : QStringLiteral("/");
  // A share that is not mounted cannot be listed, so for a UNC path every component stays as
  // written.
  bool missing = unc;  // an unmounted share cannot be listed
  for (const QString& name : absolute.split('/', Qt::SkipEmptyParts)) {
    QString next = JoinPath(resolved, name);
    // Example: "/data/CW.txt", where /data holds "cw.txt", becomes "/data/cw.txt". After the first
    // component that cannot be found, the rest is appended unchanged.
    if (!missing && !QFileInfo::exists(next)) {
      const auto existing = EntryDifferingInCase(resolved, name);
      if (existing) {
        next = JoinPath(resolved, *existing);
      } else {
        missing = true;
      }
    }
    resolved = next;
  }
  return resolved;
}

RuntimeError NotARegularFile(const QString& nativePath) {
  return RuntimeError(QStringLiteral("Path/File access error: \"%1\" is not a regular file").arg(nativePath), 75);
}

RuntimeError FileTooLarge(const QString& nativePath, qint64 maxBytes) {
  return RuntimeError(QStringLiteral("Path/File access error: \"%1\" is larger than %2")
                          .arg(nativePath, QLocale::c().formattedDataSize(maxBytes, 0)),
                      75);
}

}  // namespace

QString JoinPath(const QString& folder, const QString& name) {
  return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QString NativePath(const QString& programPath) {
  // Callers such as ChDir and MkDir treat the empty result as a path that is not found.
  if (programPath.isEmpty()) return {};
  return ResolveLetterCase(AbsoluteSlashedPath(programPath));
}

QString CurDir() { return QDir::currentPath(); }

void ChDir(const QString& path) {
  const QString native = NativePath(path);
  if (native.isEmpty() || !QFileInfo(native).isDir() || !QDir::setCurrent(native)) {
    throw RuntimeError(QStringLiteral("Path not found"), 76);
  }
}

void ChDrive(const QString& drive) {
  // Only the first character is checked, and an empty drive is accepted.
  if (drive.isEmpty()) return;
  const QChar first = drive[0];
  const bool isDriveLetter = first.isLetter() && first.unicode() < 128;
  if (!isDriveLetter && first != '/' && first != '\\') {
    throw RuntimeError(QStringLiteral("Device unavailable"), 68);
  }
}

bool FileExists(const QString& path) { return QFileInfo(NativePath(path)).isFile(); }

bool DirExists(const QString& path) { return QFileInfo(NativePath(path)).isDir(); }

void MkDir(const QString& path) {
  const QString native = NativePath(path);
  const QFileInfo info(native);
  // The path has been case-resolved, so a folder that exists under another letter case is found
  // here and refused with 75.
  if (native.isEmpty() || !info.dir().exists()) throw RuntimeError(QStringLiteral("Path not found"), 76);
  if (info.exists() || !QDir().mkdir(native)) {
    throw RuntimeError(QStringLiteral("Path/File access error"), 75);
  }
}

void FileCopy(const QString& source, const QString& destination) {
  const QString from = NativePath(source);
  const QString to = NativePath(destination);
  const FileDescriptor opened = OpenRegularFile(from);
  QFile input;
  if (!input.open(opened.Get(), QIODevice::ReadOnly)) throw FileAccessError(0);
  // PutInPlace is reached only after every block has been written.
  AsideFile output(to);
  while (!input.atEnd()) {
    const QByteArray block = input.read(1 << 16);
    // No errno is passed, so the error number is decided by looking at the path.
    if (block.isEmpty() && input.error() != QFileDevice::NoError) throw FileOpenError(from, false);
    output.Write(block);
  }
  output.PutInPlace();
}

RuntimeError FileOpenError(const QString& nativePath, bool forWriting, int systemError) {
  if (systemError == EACCES || systemError == EPERM) return RuntimeError(QStringLiteral("Permission denied"), 70);
  if (systemError == ENOTDIR || (systemError == ENOENT && forWriting)) {
    return RuntimeError(QStringLiteral("Path not found"), 76);
  }
  if (systemError != 0 && systemError != ENOENT) return FileAccessError(systemError);

  // Nothing refused: what is missing, the file or its folder, is seen at the path.
  const QFileInfo info(nativePath);
  if (!info.dir().exists()) return RuntimeError(QStringLiteral("Path not found"), 76);
  if (!info.exists() && !forWriting) return RuntimeError(QStringLiteral("File not found"), 53);
  // A new file needs a writable folder, and an existing one must itself be writable.
  const bool refused = forWriting ? (info.exists() ? !info.isWritable() : !QFileInfo(info.path()).isWritable())
                                  : !info.isReadable();
  if (refused) return RuntimeError(QStringLiteral("Permission denied"), 70);
  // Everything exists and is allowed, yet the operation failed: a plain 75.
  return FileAccessError(0);
}

RuntimeError FileAccessError(int systemError) {
  return RuntimeError(systemError != 0 ? qt_error_string(systemError) : QStringLiteral("Path/File access error"), 75);
}

FileDescriptor OpenRegularFile(const QString& nativePath) {
  const QByteArray name = QFile::encodeName(nativePath);
  struct stat status {};
  // Opening a device can act on it (a serial port raises its lines), so it is not even opened.
  // The system's error says a refusal, such as a link it does not follow (fs.protected_symlinks).
  if (::stat(name.constData(), &status) != 0) throw FileOpenError(nativePath, false, errno);
  // Checked again on the open descriptor, because the path may be replaced between stat and open.
  if (!S_ISREG(status.st_mode)) throw NotARegularFile(nativePath);
  // Without O_NONBLOCK, a FIFO put in the file's place meanwhile would wait for a writer for ever.
  FileDescriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.Get() < 0) throw FileOpenError(nativePath, false, errno);
  if (::fstat(file.Get(), &status) != 0) throw FileOpenError(nativePath, false, errno);
  if (!S_ISREG(status.st_mode)) throw NotARegularFile(nativePath);
  return file;
}

QByteArray ReadRegularFile(const QString& nativePath, qint64 maxBytes) {
  const FileDescriptor file = OpenRegularFile(nativePath);
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) throw FileOpenError(nativePath, false, errno);
  // An early refusal; the loop still checks the size, because the file may grow and /proc/mounts
  // reports a size of 0.
  if (status.st_size > maxBytes) throw FileTooLarge(nativePath, maxBytes);

  // The file may grow while it is read: never past the cap.
  QByteArray content;
  char block[16384];
  for (;;) {
    const ssize_t got = ::read(file.Get(), block, sizeof block);
    if (got == 0) return content;
    if (got < 0) {
      // A read interrupted by a signal is retried.
      if (errno == EINTR) continue;
      throw FileOpenError(nativePath, false, errno);
    }
    // Checked before appending, so the content never holds more than maxBytes.
    if (content.size() + got > maxBytes) throw FileTooLarge(nativePath, maxBytes);
    content.append(block, got);
  }
}

bool MountEntry::IsCifs() const {
  return type == QLatin1String("cifs") || type == QLatin1String("smb3") || type == QLatin1String("smbfs");
}

QList<MountEntry> ParseMountTable(const QString& text) {
  QList<MountEntry> entries;
  for (const QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
    // Blanks inside a field are escaped in the table, so splitting at blanks never cuts a field;
    // the type field is taken as written.
    const QList<QStringView> fields = line.split(u' ', Qt::SkipEmptyParts);
    if (fields.size() < 3) continue;
    entries.append({UnescapeMountField(fields[0].toString()), UnescapeMountField(fields[1].toString()),
                    fields[2].toString()});
  }
  return entries;
}

// /proc/mounts reads as a regular file of size 0; a table larger than any text file the program
// reads is no mount table.
QString MountTableText() {
  try {
    // Any failure gives empty text, so no share maps and "\\host\share" paths stay UNC.
    return QString::fromLocal8Bit(ReadRegularFile(MountTablePath(), MaxTextFileBytes));
  } catch (const RuntimeError&) {
    return {};
  }
}

void SetMountTableForTesting(const QString& mountsFile) { MountTablePath() = mountsFile; }

}  // namespace platform
