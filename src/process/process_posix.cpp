#include "process/process.h"

#include "core/path.h"
#include "process/find_in_path.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

extern char** environ;

namespace omb_desktop::process {

namespace {

std::error_code os_error(int err) {
  return {err, std::system_category()};
}

bool holds_nul(const std::string& text) {
  return text.find('\0') != std::string::npos;
}

// The file that runs for `program`: a name with a "/" as it stands, any other name the
// file the executable search finds, or nothing. The system's own search (posix_spawnp)
// would take an empty or relative PATH entry from the current folder; find_in_path never
// does.
std::optional<std::string> executable_file(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  auto found = find_in_path(program);
  if (!found) return std::nullopt;
  return core::native_bytes(*found);
}

// posix_spawn's inputs, prepared in full before any process is created.
class SpawnSetup {
 public:
  SpawnSetup(const std::string& program, const std::vector<std::string>& args, bool new_session) {
    // The child would see only the text before a NUL: a different program or argument.
    if (holds_nul(program) || std::any_of(args.begin(), args.end(), holds_nul)) {
      error_ = EINVAL;
      return;
    }
    auto file = executable_file(program);
    if (!file) {
      error_ = ENOENT;
      return;
    }
    file_ = std::move(*file);
    argv_.reserve(args.size() + 2);
    argv_.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv_.push_back(const_cast<char*>(arg.c_str()));
    argv_.push_back(nullptr);

    if ((error_ = posix_spawn_file_actions_init(&actions_)) != 0) return;
    actions_ready_ = true;
    if ((error_ = posix_spawnattr_init(&attr_)) != 0) return;
    attr_ready_ = true;
    // No terminal traffic: all three standard streams on the null device.
    if ((error_ = posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0)) != 0)
      return;
    if ((error_ = posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0)) != 0)
      return;
    if ((error_ = posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0)) != 0)
      return;
    // And nothing else: no descriptor of this program (the catalogue connection, the HTTP
    // client's own, whatever this program inherited) reaches the child.
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_CLOEXEC_DEFAULT
    flags |= POSIX_SPAWN_CLOEXEC_DEFAULT;
#else
    if ((error_ = posix_spawn_file_actions_addclosefrom_np(&actions_, 3)) != 0) return;
#endif
    // Signals the child starts with: none blocked, every one at its default action, so a
    // signal this program happens to ignore (SIGPIPE, say) is not ignored by the child.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    if (new_session) {
#ifdef POSIX_SPAWN_SETSID
      flags |= POSIX_SPAWN_SETSID;
#else
      flags |= POSIX_SPAWN_SETPGROUP;
#endif
    }
    if ((error_ = posix_spawnattr_setsigmask(&attr_, &none)) != 0) return;
    if ((error_ = posix_spawnattr_setsigdefault(&attr_, &all)) != 0) return;
    error_ = posix_spawnattr_setflags(&attr_, flags);
  }
  ~SpawnSetup() {
    if (actions_ready_) posix_spawn_file_actions_destroy(&actions_);
    if (attr_ready_) posix_spawnattr_destroy(&attr_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  [[nodiscard]] int error() const {
    return error_;
  }

  // 0 and the child's id, or the error number. The child's first word is the program
  // as it was given, whichever file runs.
  int spawn(pid_t& pid) const {
    return posix_spawn(&pid, file_.c_str(), &actions_, &attr_, argv_.data(), environ);
  }

 private:
  std::string file_;
  std::vector<char*> argv_;
  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attr_{};
  bool actions_ready_ = false;
  bool attr_ready_ = false;
  int error_ = 0;
};

std::optional<ChildEnd> wait_pid(pid_t pid) {
  int status = 0;
  pid_t waited = -1;
  do {
    waited = ::waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited != pid) return std::nullopt;
  if (WIFSIGNALED(status)) return ChildEnd{.signalled = true, .code = WTERMSIG(status)};
  return ChildEnd{.signalled = false, .code = WEXITSTATUS(status)};
}

}  // namespace

std::expected<Child, ProcessError> start_child(const Command& command) {
  const std::string& program = command.program;
  const SpawnSetup setup(program, command.args, false);
  if (setup.error() != 0)
    return std::unexpected(ProcessError::spawn(program, os_error(setup.error())));
  pid_t pid = -1;
  if (const int err = setup.spawn(pid); err != 0) {
    return std::unexpected(ProcessError::spawn(program, os_error(err)));
  }
  return Child{pid};
}

std::optional<ChildEnd> wait_for_child(Child child) {
  return wait_pid(static_cast<pid_t>(child.id));
}

std::expected<void, ProcessError> start_detached(const Command& command) {
  const std::string& program = command.program;
  const auto failed = [&program](int err) {
    return std::unexpected(ProcessError::spawn(program, os_error(err)));
  };
  const SpawnSetup setup(program, command.args, true);
  if (setup.error() != 0) return failed(setup.error());

  // An intermediate process starts the program and ends at once; the program is then
  // adopted by the system's reaper instead of waiting on us. The intermediate reports
  // the start's outcome through a pipe. Its ends are marked close-on-exec right after
  // they are made: this program has one thread, so no other start can come in between.
  int report[2];
  if (::pipe(report) != 0) return failed(errno);
  for (const int end : report) {
    if (::fcntl(end, F_SETFD, FD_CLOEXEC) != 0) {
      const int err = errno;
      ::close(report[0]);
      ::close(report[1]);
      return failed(err);
    }
  }
  const pid_t intermediate = ::fork();
  if (intermediate < 0) {
    const int err = errno;
    ::close(report[0]);
    ::close(report[1]);
    return failed(err);
  }
  if (intermediate == 0) {
    ::close(report[0]);
    pid_t pid = -1;
    const int err = setup.spawn(pid);
    const ssize_t ignored = ::write(report[1], &err, sizeof err);
    (void)ignored;
    ::_exit(0);
  }
  ::close(report[1]);
  int err = 0;
  ssize_t got = -1;
  do {
    got = ::read(report[0], &err, sizeof err);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  (void)wait_pid(intermediate);
  if (got != static_cast<ssize_t>(sizeof err)) return failed(ECHILD);
  if (err != 0) return failed(err);
  return {};
}

}  // namespace omb_desktop::process
