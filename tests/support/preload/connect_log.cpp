// Loaded into a program under test with LD_PRELOAD, as torsocks is: a wrapper of
// connect() that notes every call, one line a call, in the file named by
// OMB_TEST_CONNECT_LOG, then connects as usual. Whoever calls connect() through the
// symbol the process sees, the program or a library it loaded, comes through here.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

extern "C" int connect(int fd, const struct sockaddr* address, socklen_t length) {
  using Connect = int (*)(int, const struct sockaddr*, socklen_t);
  static const auto next = reinterpret_cast<Connect>(::dlsym(RTLD_NEXT, "connect"));
  if (const char* log = std::getenv("OMB_TEST_CONNECT_LOG")) {
    const int out = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (out >= 0) {
      (void)!::write(out, "connect\n", 8);
      ::close(out);
    }
  }
  return next(fd, address, length);
}
