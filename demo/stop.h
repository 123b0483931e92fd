#pragma once
// How the demo site is asked to stop, per platform: Ctrl-C or SIGTERM on POSIX systems;
// Ctrl-C, Ctrl-Break or the console closing on Windows.
#include <httplib.h>

#include <thread>

namespace omb_demo {

// Called first thing, before any thread is started.
void prepare_stop_requests();

// Blocks until the user asks the site to stop, or wake_stop_wait() is called.
void wait_for_stop_request();

// Ends wait_for_stop_request() in `waiter`, from another thread.
void wake_stop_wait(std::thread& waiter);

// The options of the listening socket: it may reuse an address that a closed connection
// still holds, but never share a port that another program listens on.
void set_listening_socket_options(socket_t sock);

}  // namespace omb_demo
