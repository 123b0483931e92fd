#pragma once
// The bundled demo catalogue (omb-demo-site) running for the length of a test, on a free
// loopback port. Stopped with SIGTERM when the test ends (on Windows, ended at once).
#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace omb_desktop::testing {

class DemoSite {
 public:
  // Starts the program at `program` (the build's omb-demo-site when empty) and waits for
  // it to say where it listens. Throws when it does not start.
  explicit DemoSite(std::vector<std::string> extra_args = {}, std::string program = {});
  ~DemoSite();
  DemoSite(const DemoSite&) = delete;
  DemoSite& operator=(const DemoSite&) = delete;

  // "http://127.0.0.1:PORT".
  [[nodiscard]] const std::string& url() const { return url_; }

  // Sends `signal` and waits for the program to end; returns its exit status (128 + the
  // signal number when a signal ended it) and everything it printed after the first line.
  // Windows has no signals to send: the program is ended at once, with 128 + `signal` as
  // its status.
  struct Ending {
    int status = -1;
    std::string output;
  };
  Ending stop(int signal);

 private:
  struct Running;  // the program and the reading end of its output, per platform
  std::unique_ptr<Running> running_;
  std::string url_;
};

}  // namespace omb_desktop::testing
