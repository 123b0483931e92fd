/*
 * Polls waitpid for any child every 5 ms, reaping each ended one, until none is left or the
 * timeout passes.
 */
#include "support/descendants.h"

#include <sys/wait.h>

#include <cerrno>
#include <thread>

namespace omb_desktop::testing {

bool Descendants::wait_until_all_ended(std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t ended = ::waitpid(-1, &status, WNOHANG);
    // A child was reaped; look again at once.
    if (ended > 0) continue;
    if (ended < 0 && errno == ECHILD) return true;  // no child left, adopted or not
    if (ended < 0 && errno == EINTR) continue;
    // Any other error counts as not all ended, as do children still running at the deadline
    // (waitpid returned 0).
    if (ended < 0 || std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace omb_desktop::testing
