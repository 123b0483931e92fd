#include "stop.h"

#include <windows.h>

namespace omb_demo {

namespace {

HANDLE stop_event = nullptr;

BOOL WINAPI on_console_event(DWORD) {
  ::SetEvent(stop_event);
  return TRUE;
}

}  // namespace

void prepare_stop_requests() {
  stop_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(on_console_event, TRUE);
}

void wait_for_stop_request() {
  ::WaitForSingleObject(stop_event, INFINITE);
}

void wake_stop_wait(std::thread&) {
  ::SetEvent(stop_event);
}

// Windows lets any program bind a port that is in use when SO_REUSEADDR is set; the
// exclusive use keeps a second demo site from taking over a port.
void set_listening_socket_options(socket_t sock) {
  BOOL yes = TRUE;
  ::setsockopt(sock, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes),
               sizeof yes);
}

}  // namespace omb_demo
