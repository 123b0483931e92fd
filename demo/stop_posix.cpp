#include "stop.h"

#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

namespace omb_demo {

namespace {

sigset_t stop_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

// Ctrl-C and SIGTERM are taken by one thread that waits for them; every other thread
// (the server's workers included) has them blocked.
void prepare_stop_requests() {
  const sigset_t set = stop_signals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void wait_for_stop_request() {
  const sigset_t set = stop_signals();
  int signal = 0;
  sigwait(&set, &signal);
}

void wake_stop_wait(std::thread& waiter) {
  pthread_kill(waiter.native_handle(), SIGTERM);
}

// The library's default also sets SO_REUSEPORT, which would let a second demo site
// share a port that is in use instead of failing; only SO_REUSEADDR is wanted.
void set_listening_socket_options(socket_t sock) {
  int yes = 1;
  ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

}  // namespace omb_demo
