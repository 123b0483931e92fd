#include "core/standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace omb_desktop::core {
namespace {

using Target = std::array<char, 256>;

// Where standard descriptor `fd` leads, empty when it is closed. Allocates nothing, so
// that it is safe in a forked child.
Target target_of(int fd) {
  char link[] = "/proc/self/fd/N";
  link[sizeof link - 2] = static_cast<char>('0' + fd);
  Target target{};
  if (::readlink(link, target.data(), target.size() - 1) < 0) target.fill('\0');
  return target;
}

Target null_device() {
  Target target{};
  std::strcpy(target.data(), "/dev/null");
  return target;
}

// In a child process: closes `closed`, prepares the standard streams, and exits 0 when
// every closed one now leads to the null device, every open one still leads where it
// did, no other descriptor was opened, and SIGPIPE is ignored; another status says
// which check failed.
int prepare_in_child(const std::vector<int>& closed) {
  std::array<Target, 3> expected;
  for (int fd = 0; fd <= 2; ++fd) {
    const bool closing = std::find(closed.begin(), closed.end(), fd) != closed.end();
    expected[static_cast<std::size_t>(fd)] = closing ? null_device() : target_of(fd);
  }
  const int free_before = ::dup(0);  // the lowest free descriptor
  if (free_before >= 0) ::close(free_before);
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (const int fd : closed) ::close(fd);
    prepare_standard_streams();
    for (int fd = 0; fd <= 2; ++fd) {
      if (target_of(fd) != expected[static_cast<std::size_t>(fd)]) ::_exit(10 + fd);
    }
    if (::fcntl(free_before, F_GETFD) != -1) ::_exit(20);
    struct sigaction pipe_action {};
    if (::sigaction(SIGPIPE, nullptr, &pipe_action) != 0 || pipe_action.sa_handler != SIG_IGN)
      ::_exit(30);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(PrepareStandardStreams, ClosedOnesLeadToTheNullDeviceOpenOnesStay) {
  const std::vector<std::vector<int>> cases = {{}, {0}, {1}, {2}, {0, 2}, {0, 1, 2}};
  for (const auto& closed : cases) {
    SCOPED_TRACE(::testing::PrintToString(closed));
    EXPECT_EQ(prepare_in_child(closed), 0);
  }
}

}  // namespace
}  // namespace omb_desktop::core
