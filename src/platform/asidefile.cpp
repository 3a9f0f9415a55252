#include "platform/asidefile.h"

#include "platform/errors.h"
#include "platform/paths.h"

#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <utility>

namespace platform {

namespace {

std::function<void()>& ActionAfterWalk() {
  static std::function<void()> action;
  return action;
}

// More links in a row than this are a loop, as the system counts them (MAXSYMLINKS).
constexpr int kMostLinks = 40;

// The id the system checks file access with: the file-system user id, which may be lent apart
// from the effective one. Asking to set an invalid id changes nothing and answers the current one.
uid_t FileSystemUserId() { return static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))); }

// In a sticky folder that everyone may write, anyone may plant a link, and one leading to the
// operator's log would have the log replaced. Such a link is followed only when it belongs to the
// user or to the folder's owner: the rule the system applies to the links it follows itself
// (fs.protected_symlinks), which never sees the links this writer reads, and may be off.
bool MayFollow(int folder, const struct stat& link) {
  if (link.st_uid == FileSystemUserId()) return true;
  struct stat status {};
  if (::fstat(folder, &status) != 0) return false;
  const bool sharedAndSticky = (status.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
  return !sharedAndSticky || status.st_uid == link.st_uid;
}

// Where the way to a file ends: its folder, held open, its name there, and what stands under
// that name (never a link: links are followed), held too, so its number is no other file's while
// this lives.
struct FilePlace {
  FileDescriptor folder;
  QByteArray name;
  FileDescriptor file;
  std::optional<struct stat> found;
};

// The way to a file, walked as the system walks a path, but one name at a time from the folder
// held before it and never following a link by name: each link, the file's or a folder's on the
// way, is read where it was found and held to the rule above before the walk goes on where it
// leads, relative ones from their own folder. So a link planted in a shared folder is refused
// wherever the writer runs, and a folder renamed or swapped for a link after the walk changes
// nothing: the file is made, replaced or written in the folder held at the end. A link whose file
// does not exist yet leads to where the file is to be made.
class WayToFile {
 public:
  explicit WayToFile(const QString& nativeTarget) : target_(nativeTarget) {}

  FilePlace Walk() {
    const QByteArray path = QFile::encodeName(target_);
    if (path.isEmpty()) Fail(ENOENT);
    FileDescriptor folder = Open(AT_FDCWD, path.startsWith('/') ? "/" : ".", O_DIRECTORY);
    QByteArrayList left = path.split('/');
    for (;;) {
      const QByteArray part = left.takeFirst();
      const bool last = left.isEmpty();
      if (part.isEmpty() || part == "." || part == "..") {
        if (last) Fail(EISDIR);  // the path names a folder
        if (part == "..") folder = Open(folder.Get(), "..", O_DIRECTORY);
        continue;
      }
      FileDescriptor found(::openat(folder.Get(), part.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
      if (found.Get() < 0 && last && errno == ENOENT) return {std::move(folder), part, std::move(found), {}};
      if (found.Get() < 0) Fail(errno);
      struct stat status {};
      if (::fstat(found.Get(), &status) != 0) Fail(errno);
      if (S_ISLNK(status.st_mode)) {
        const QByteArray leadsTo = Follow(folder.Get(), found.Get(), status);
        if (leadsTo.startsWith('/')) folder = Open(AT_FDCWD, "/", O_DIRECTORY);
        left = leadsTo.split('/') + left;
      } else if (last) {
        return {std::move(folder), part, std::move(found), status};
      } else if (S_ISDIR(status.st_mode)) {
        folder = std::move(found);
      } else {
        Fail(ENOTDIR);
      }
    }
  }

 private:
  [[noreturn]] void Fail(int systemError) const { throw FileOpenError(target_, true, systemError); }

  FileDescriptor Open(int folder, const char* name, int flags) const {
    FileDescriptor opened(::openat(folder, name, O_PATH | O_CLOEXEC | flags));
    if (opened.Get() < 0) Fail(errno);
    return opened;
  }

  // What a link found in folder holds, once it may be followed.
  QByteArray Follow(int folder, int link, const struct stat& status) {
    if (++links_ > kMostLinks) Fail(ELOOP);
    if (!MayFollow(folder, status)) Fail(EACCES);
    char leadsTo[PATH_MAX];
    const ssize_t length = ::readlinkat(link, "", leadsTo, sizeof leadsTo);
    if (length < 0) Fail(errno);
    if (length == sizeof leadsTo) Fail(ENAMETOOLONG);
    if (length == 0) Fail(ENOENT);
    return QByteArray(leadsTo, length);
  }

  QString target_;
  int links_ = 0;
};

// The new file belongs to the replaced file's owner where the system allows it (root may), else
// to its group where the user is a member. A file left in another group gives that group no more
// than everyone else had, or the rewrite would open it to a group the user never gave it to.
mode_t KeepOwners(int fd, const struct stat& replaced) {
  const mode_t bits = replaced.st_mode & 07777;
  if (::fchown(fd, replaced.st_uid, replaced.st_gid) == 0 ||
      ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) == 0) {
    return bits;
  }
  return (bits & ~S_IRWXG) | ((bits & S_IRWXO) << 3);
}

}  // namespace

AsideFile::AsideFile(const QString& nativeTarget) : target_(nativeTarget) {
  FilePlace place = WayToFile(nativeTarget).Walk();
  folder_ = std::move(place.folder);
  targetName_ = place.name;
  const std::optional<struct stat>& replaced = place.found;
  if (replaced && !S_ISREG(replaced->st_mode)) Fail(S_ISDIR(replaced->st_mode) ? EISDIR : 0);
  if (replaced && !MayWriteTarget()) Fail(EACCES);
  if (ActionAfterWalk()) ActionAfterWalk()();
  if (replaced && WritableOnlyInPlace(*replaced)) {
    OpenInPlace(*replaced);
    return;
  }
  MakeBeside();
  if (replaced && ::fchmod(fd_, KeepOwners(fd_, *replaced)) != 0) {
    const int error = errno;
    Discard();
    Fail(error);
  }
}

// Checked with the ids that files are opened with, as an open for writing would check it.
bool AsideFile::MayWriteTarget() const {
  return ::faccessat(folder_.Get(), targetName_.constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
}

// A file the user may write but not replace: the folder takes no new file, or it is sticky and
// the file is another user's (only the file's owner, the folder's owner and root may rename over
// it there).
bool AsideFile::WritableOnlyInPlace(const struct stat& file) const {
  if (::faccessat(folder_.Get(), ".", W_OK | X_OK, AT_EACCESS) != 0) return true;
  struct stat folder {};
  if (::fstat(folder_.Get(), &folder) != 0 || !(folder.st_mode & S_ISVTX)) return false;
  const uid_t user = FileSystemUserId();
  return user != 0 && user != file.st_uid && user != folder.st_uid;
}

// Only the file that was checked, and is still held, is opened: in a shared folder its owner may
// put a link, a FIFO or another file in its place meanwhile, or take it away, and then the write
// is refused as a file no longer there to be written. The open makes nothing, so the system's
// protection of other users' files in sticky folders (fs.protected_regular) has no cause to refuse it.
void AsideFile::OpenInPlace(const struct stat& checked) {
  inPlace_ = true;
  fd_ = ::openat(folder_.Get(), targetName_.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    const bool replacedMeanwhile = errno == ENOENT || errno == ELOOP || errno == ENXIO;  // nothing, a link, a FIFO
    Fail(replacedMeanwhile ? 0 : errno);
  }
  struct stat opened {};
  if (::fstat(fd_, &opened) != 0 || opened.st_dev != checked.st_dev || opened.st_ino != checked.st_ino) {
    Discard();
    Fail(0);
  }
  Written(targetName_);
}

void AsideFile::MakeBeside() {
  for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
    const QByteArray name = targetName_ + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    fd_ = ::openat(folder_.Get(), name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      Written(name);
    } else if (errno != EEXIST) {
      Fail(errno);
    }
  }
  if (fd_ < 0) Fail(EEXIST);
}

// The name a writer that fills the file by name uses reaches it through the folder held, by the
// system's own link to the open folder, whatever is renamed or linked on the way meanwhile.
void AsideFile::Written(const QByteArray& nameInFolder) {
  writtenName_ = nameInFolder;
  name_ = "/proc/self/fd/" + QByteArray::number(folder_.Get()) + '/' + nameInFolder;
}

AsideFile::~AsideFile() { Discard(); }

void AsideFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!writtenName_.isEmpty() && !inPlace_) ::unlinkat(folder_.Get(), writtenName_.constData(), 0);
  writtenName_.clear();
  name_.clear();
}

void AsideFile::Write(QByteArrayView bytes) {
  // In place, the old content goes when the new content starts, not before: a writer that fills
  // the file by name never calls Write.
  if (inPlace_ && ::lseek(fd_, 0, SEEK_CUR) == 0 && ::ftruncate(fd_, 0) != 0) Fail(errno);
  if (const int error = WriteWhole(fd_, bytes); error != 0) Fail(error);
}

void AsideFile::PutInPlace() {
  // A write the disk refuses late (a full disk on a network file system) shows at the flush.
  const int flushError = ::fsync(fd_) == 0 ? 0 : errno;
  const int closeError = ::close(fd_) == 0 ? 0 : errno;
  fd_ = -1;
  if (flushError != 0 || closeError != 0) Fail(flushError != 0 ? flushError : closeError);
  if (!inPlace_) {
    if (::renameat(folder_.Get(), writtenName_.constData(), folder_.Get(), targetName_.constData()) != 0) {
      Fail(errno);
    }
    FlushFolder();
  }
  writtenName_.clear();
  name_.clear();
}

// The rename is on the disk only once the folder is: a crash right after it must not bring the
// old file back. A folder that cannot be flushed (some network file systems) changes nothing.
void AsideFile::FlushFolder() const {
  const FileDescriptor folder(::openat(folder_.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() >= 0) ::fsync(folder.Get());
}

// Told by the system's error alone: a second look by name could follow a link the walk refused.
void AsideFile::Fail(int systemError) const {
  throw systemError != 0 ? FileOpenError(target_, true, systemError) : FileAccessError(0);
}

int WriteWhole(int fd, QByteArrayView bytes) {
  const char* next = bytes.data();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? errno : ENOSPC;
    next += written;
    left -= written;
  }
  return 0;
}

void WriteFileAside(const QString& nativeTarget, QByteArrayView bytes) {
  AsideFile file(nativeTarget);
  file.Write(bytes);
  file.PutInPlace();
}

ActionAfterFileWalk::ActionAfterFileWalk(std::function<void()> action) { ActionAfterWalk() = std::move(action); }

ActionAfterFileWalk::~ActionAfterFileWalk() { ActionAfterWalk() = nullptr; }

}  // namespace platform
