/*
 * Supports tests that run a peer program. It provides scratch folders, made with mkdtemp under the
 * system temporary folder and removed whole, and a process-wide temporary folder that TMPDIR and
 * XDG_RUNTIME_DIR point into. A ChildProcess is started by posix_spawnp with its output going to a
 * log file. It keeps the child's id until WaitForExit reaps it or Stop ends it. WaitForExit and
 * WaitForStop poll through WaitUntil instead of blocking, so a child that never changes state
 * costs at most the bound.
 */
#include "childprocess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace peertesting {
namespace fs = std::filesystem;

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    // Past the deadline the condition gets one last check, so a state reached during the final
    // sleep still counts.
    if (std::chrono::steady_clock::now() > deadline) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

namespace {

std::string MadeTemporaryFolder(const std::string& prefix) {
  // mkdtemp rewrites the trailing XXXXXX in place, so the pattern's own buffer becomes the path of
  // the folder it made.
  std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
  return pattern;
}

// Removes the folder whole, also where a test left a folder in it that takes no change.
void RemoveFolder(const std::string& path) {
  // Every error is swallowed, so the destructors that call this never throw.
  std::error_code ignored;
  for (auto entry = fs::recursive_directory_iterator(path, ignored); entry != fs::recursive_directory_iterator();
       entry.increment(ignored)) {
    // Owner rights go back on each directory first, since remove_all cannot delete the entries of
    // a folder without write and search rights; symlinks are skipped so nothing outside the folder
    // is changed.
    if (entry->is_directory(ignored) && !entry->is_symlink(ignored)) {
      fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(path, ignored);
}

}  // namespace

ScratchFolder::ScratchFolder() : path_(MadeTemporaryFolder("corvane-test")) {}

ScratchFolder::~ScratchFolder() { RemoveFolder(path_); }

ProcessTemporaryFolder::ProcessTemporaryFolder() : path_(MadeTemporaryFolder("corvane-tests")) {
  // Others may pass through, as through /tmp: some tests check a file as another user would.
  fs::permissions(path_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const std::string runtime = path_ + "/runtime";
  if (mkdir(runtime.c_str(), 0700) != 0) throw std::runtime_error("no runtime folder");
  // Overwritten here, so every child spawned afterwards with environ inherits both.
  setenv("TMPDIR", path_.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

ProcessTemporaryFolder::~ProcessTemporaryFolder() { RemoveFolder(path_); }

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const std::string& logFile, bool stdinPipe,
                           ProcessGroup group) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (group == ProcessGroup::OwnJob) {
    // Group 0 makes the child the leader of a new group whose id is its own.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  } else if (group == ProcessGroup::OwnSession) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipeEnds[2] = {-1, -1};
  if (stdinPipe) {
    // O_CLOEXEC keeps both ends out of the child except the dup2'd stdin. Otherwise the child
    // would hold the write end itself and never see end of input.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // The order matters: stderr copies the stdout descriptor opened on the log just before.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const int failed = posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (stdinPipe) {
    // The parent keeps only the write end; closing the read end lets a write fail once the child
    // is gone.
    close(pipeEnds[0]);
    stdin_ = pipeEnds[1];
  }
  if (failed != 0) throw std::runtime_error("cannot start " + arguments[0]);
}

ChildProcess::~ChildProcess() {
  if (stdin_ >= 0) close(stdin_);
  Stop();
}

void ChildProcess::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  kill(pid_, SIGCONT);  // a stopped child takes the SIGTERM only once continued
  // Reaps the child, so no zombie stays behind.
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

void ChildProcess::Write(const std::string& text) const {
  // A short write counts as a failure too.
  if (write(stdin_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    throw std::runtime_error("child's input refused");
  }
}

void ChildProcess::Signal(int signal) const {
  if (pid_ > 0) kill(pid_, signal);
}

bool ChildProcess::WaitForStop() const {
  return WaitUntil([&] {
    int status = 0;
    // WUNTRACED reports a stopped child; pid_ stays set, since a stopped child is not reaped and
    // Stop still has to end it.
    return waitpid(pid_, &status, WNOHANG | WUNTRACED) == pid_ && WIFSTOPPED(status);
  });
}

int ChildProcess::WaitForExit() {
  int status = 0;
  const bool ended = WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
  if (!ended) return -1;
  // Cleared so Stop and Signal never target an id already reaped.
  pid_ = -1;
  return status;
}

}  // namespace peertesting
