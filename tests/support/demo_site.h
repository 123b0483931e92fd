#pragma once
// The bundled demo catalogue (omb-demo-site) running for the length of a test, on a free
// loopback port. Stopped with SIGTERM when the test ends.
#include <string>
#include <vector>

#include <sys/types.h>

namespace omb_desktop::testing {

class DemoSite {
 public:
  // Starts the program at `program` (the build's omb-demo-site by default) and waits for
  // it to say where it listens. Throws when it does not start.
  explicit DemoSite(std::vector<std::string> extra_args = {}, std::string program = OMB_DEMO_SITE_EXE);
  ~DemoSite();
  DemoSite(const DemoSite&) = delete;
  DemoSite& operator=(const DemoSite&) = delete;

  // "http://127.0.0.1:PORT".
  [[nodiscard]] const std::string& url() const { return url_; }
  [[nodiscard]] pid_t pid() const { return pid_; }

  // Sends `signal` and waits for the program to end; returns its exit status (128 + the
  // signal number when a signal ended it) and everything it printed after the first line.
  struct Ending {
    int status = -1;
    std::string output;
  };
  Ending stop(int signal);

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string url_;
};

}  // namespace omb_desktop::testing
