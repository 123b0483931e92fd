#include "core/standard_streams.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace omb_desktop::core {

void prepare_standard_streams() noexcept {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is `fd` itself, as every lower one is open by now.
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      // Cannot happen unless a lower one closed meanwhile; never keep a stray descriptor.
      ::close(opened);
    }
  }
  // Programs started later get every signal back at its default action.
  ::signal(SIGPIPE, SIG_IGN);
}

}  // namespace omb_desktop::core
