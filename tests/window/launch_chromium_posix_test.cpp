// The window job end to end with the real Chromium under a virtual X server: the page
// is requested from a local server, the private profile appears beside the settings, and
// closing the browser ends the program with success.
#include "process/process.h"
#include "support/fake_programs.h"
#include "support/locations.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace omb_desktop::window {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kChromium = "/usr/bin/chromium";
constexpr const char* kXvfb = "/usr/bin/Xvfb";

// A virtual X server on a display number it chooses itself (-displayfd): it takes the
// first number whose lock it can make, which no other server starting at the same time
// can also take, and says which once it listens. Stopped at the end.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    for (const int fd : {0, 1, 2})
      ::posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    // dup2 onto another number clears close-on-exec: the server writes to descriptor 3.
    ::posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    std::vector<std::string> args = {kXvfb, "-displayfd",   "3",         "-screen",
                                     "0",   "1280x1024x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, kXvfb, &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    if (spawned == 0) server_.id = pid;
    // The display number and a line feed, written once the server listens; the end of
    // the pipe without them when it could not start.
    std::string said;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (spawned == 0 && !said.ends_with('\n') && std::chrono::steady_clock::now() < deadline) {
      pollfd wait{ready[0], POLLIN, 0};
      if (::poll(&wait, 1, 100) <= 0) continue;
      char buffer[16];
      const ssize_t n = ::read(ready[0], buffer, sizeof buffer);
      if (n <= 0) break;
      said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(ready[0]);
    if (said.size() > 1 && said.ends_with('\n')) {
      name_ = ":";
      name_.append(said, 0, said.size() - 1);
    }
  }
  ~VirtualDisplay() {
    if (server_.id > 0) {
      ::kill(static_cast<pid_t>(server_.id), SIGTERM);
      (void)process::wait_for_child(server_);
    }
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  [[nodiscard]] const std::string& name() const { return name_; }

 private:
  process::Child server_;
  std::string name_;
};

TEST(LaunchChromium, TheWindowJobOpensTheSiteAndEndsWhenTheBrowserCloses) {
  if (!std::filesystem::exists(kChromium) || !std::filesystem::exists(kXvfb)) {
    GTEST_SKIP() << "needs " << kChromium << " and " << kXvfb
                 << " (tools/install-deps installs them)";
  }
  const auto test_started = Clock::now();

  // The site: records the addresses it is asked for.
  httplib::Server site;
  std::mutex mutex;
  std::vector<std::string> requested;
  site.Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
    std::string target = request.path;
    if (!request.params.empty()) {
      target += "?";
      for (const auto& [name, value] : request.params) target += name + "=" + value + "&";
      target.pop_back();
    }
    {
      const std::lock_guard guard(mutex);
      requested.push_back(target);
    }
    response.set_content("<!doctype html><title>Ombrevale</title><p>desktop", "text/html");
  });
  const int port = site.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { site.listen_after_bind(); });
  struct StopSite {
    httplib::Server& site;
    std::thread& serving;
    ~StopSite() {
      site.stop();
      serving.join();
    }
  } stop_site{site, serving};

  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";

  // Chromium as root needs --no-sandbox; the other switches keep it off the network and
  // the GPU on this machine. The wrapper notes its process id, which exec keeps.
  testing::TempDir dir;
  testing::FakePrograms fakes;
  const auto pid_file = dir / "browser.pid";
  fakes.add_script("chromium-wrapper",
                   "echo $$ > " + testing::shell_quote(pid_file.string()) + "\nexec " + kChromium +
                       " --no-sandbox --disable-background-networking"
                       " --disable-component-update --disable-sync --no-first-run"
                       " --disable-gpu --disable-quic --disable-dev-shm-usage"
                       " --password-store=basic \"$@\"");
  const auto config = dir / "settings" / "desktop.json";
  std::filesystem::create_directories(config.parent_path());
  testing::write_file(config, "{\"base_url\": \"http://127.0.0.1:" + std::to_string(port) +
                                  "\", \"preferred_browser\": \"" +
                                  (fakes.bin() / "chromium-wrapper").string() + "\"}");

  testing::ProcessOptions options;
  options.env = {{"DISPLAY", display.name()},
                 {"XDG_RUNTIME_DIR", (dir / "run").string()},
                 {"WAYLAND_DISPLAY", std::nullopt},
                 {"HOME", (dir / "home").string()}};
  options.timeout = 60s;
  auto job = std::async(std::launch::async, [&] {
    return testing::run_process(
        {OMB_DESKTOP_EXE, "--config", config.string(), "--width", "800", "--height", "600"},
        options);
  });

  const bool asked = testing::wait_until(
      [&] {
        const std::lock_guard guard(mutex);
        for (const auto& target : requested) {
          if (target == "/?app=desktop") return true;
        }
        return false;
      },
      45s);
  const auto page_after = Clock::now() - test_started;
  long browser = 0;
  if (std::filesystem::exists(pid_file)) browser = std::stol(testing::read_file(pid_file));
  // Still waiting for the window while it is open.
  EXPECT_EQ(job.wait_for(0ms), std::future_status::timeout);
  EXPECT_TRUE(std::filesystem::is_directory(config.parent_path() / "browser-profile"));

  // Close the browser the way a session ends it.
  const auto closing = Clock::now();
  if (browser > 0) ::kill(static_cast<pid_t>(browser), SIGTERM);
  const bool ended = job.wait_for(30s) == std::future_status::ready;
  if (!ended && browser > 0) ::kill(static_cast<pid_t>(browser), SIGKILL);
  const testing::ProcessResult result = job.get();
  const auto close_took = Clock::now() - closing;

  ASSERT_TRUE(asked) << "the site never saw /?app=desktop";
  ASSERT_GT(browser, 0);
  EXPECT_TRUE(ended) << "omb-desktop did not end after the browser closed";
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  RecordProperty(
      "page_requested_ms",
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(page_after).count()));
  RecordProperty(
      "exit_after_close_ms",
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(close_took).count()));
  std::printf(
      "page requested after %lld ms; omb-desktop ended %lld ms after the browser was closed\n",
      static_cast<long long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(page_after).count()),
      static_cast<long long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(close_took).count()));
}

}  // namespace
}  // namespace omb_desktop::window
