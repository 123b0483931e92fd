/*
 * Starts the demo catalogue with posix_spawn on port 0, with its standard output on a pipe and its
 * errors sent to /dev/null, then reads until the first line gives the URL. stop sends a signal and
 * drains the pipe until it closes, killing the program after ten seconds. It then reaps the child
 * and turns the wait status into a number; the destructor calls it with SIGTERM while the program
 * still runs.
 */
#include "support/demo_site.h"
#include "support/locations.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

// Passed to posix_spawn so the demo inherits this process's environment.
extern char** environ;

namespace omb_desktop::testing {

namespace {

// Reads what is available within `timeout_ms`; false at the end of the output.
bool read_some(int fd, std::string& out, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  // A timeout or a poll error reads nothing but reports the output as still open.
  if (::poll(&p, 1, timeout_ms) <= 0) return true;
  char buffer[4096];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  // Zero means end of output; a read error is treated the same way.
  if (n <= 0) return false;
  out.append(buffer, static_cast<std::size_t>(n));
  return true;
}

}  // namespace

struct DemoSite::Running {
  pid_t pid = -1;
  int out = -1;
};

DemoSite::DemoSite(std::vector<std::string> extra_args, std::string program)
    : running_(std::make_unique<Running>()) {
  if (program.empty()) program = OMB_DEMO_SITE_EXE;
  pid_t& pid_ = running_->pid;
  int& out_ = running_->out;
  int pipe_fds[2];
  // O_CLOEXEC keeps both pipe ends out of the demo. Only the dup2 copy on descriptor 1 survives
  // exec, because dup2 does not carry the flag.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // Port 0 lets the program take a free port, which it reports in its first line.
  std::vector<std::string> args = {program, "--port", "0"};
  args.insert(args.end(), extra_args.begin(), extra_args.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int rc = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  // The parent's write end was closed just above, so reads here reach end of output once the
  // program exits.
  out_ = pipe_fds[0];
  if (rc != 0) {
    ::close(out_);
    throw std::runtime_error("cannot start " + program);
  }

  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Reads for up to ten seconds, until a newline arrives or the output ends.
  while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    if (!read_some(out_, text, 100)) break;
  }
  const std::string prefix = "omb-demo-site listening on ";
  const auto line_end = text.find('\n');
  // rfind with position 0 checks that the text starts with the prefix.
  if (line_end == std::string::npos || text.rfind(prefix, 0) != 0) {
    // The destructor does not run when the constructor throws, so the child is killed and reaped
    // here first.
    stop(SIGKILL);
    throw std::runtime_error("omb-demo-site did not start: " + text);
  }
  url_ = text.substr(prefix.size(), line_end - prefix.size());
}

DemoSite::~DemoSite() {
  if (running_->pid > 0) stop(SIGTERM);
}

DemoSite::Ending DemoSite::stop(int signal) {
  pid_t& pid_ = running_->pid;
  int& out_ = running_->out;
  Ending ending;
  if (pid_ <= 0) return ending;
  ::kill(pid_, signal);
  // Drains output until the pipe closes; after ten seconds SIGKILL is sent and draining stops.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (read_some(out_, ending.output, 100)) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      break;
    }
  }
  ::close(out_);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  // Marks the program as stopped, so a later stop or the destructor returns at once.
  pid_ = -1;
  // Example: a program ended by SIGTERM (15) gives 128 + 15 = 143.
  ending.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return ending;
}

}  // namespace omb_desktop::testing
