// The window job end to end with the real Chromium under a virtual X server: the page
// is requested from a local server, the private profile appears beside the settings, and
// closing the browser ends the program with success.
#include "process/process.h"
#include "support/fake_programs.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace omb_desktop::window {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kChromium = "/usr/bin/chromium";
constexpr const char* kXvfb = "/usr/bin/Xvfb";

// A virtual X server on the first free display number from 90 on; stopped at the end.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    for (int n = 90; n < 190; ++n) {
      const std::string number = std::to_string(n);
      const std::filesystem::path socket = "/tmp/.X11-unix/X" + number;
      if (std::filesystem::exists("/tmp/.X" + number + "-lock") || std::filesystem::exists(socket))
        continue;
      std::string display = ":";
      display += number;
      auto child = process::start_child(
          kXvfb, {display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
      if (!child) return;
      server_ = *child;
      if (testing::wait_until([&] { return std::filesystem::exists(socket); }, 10s))
        name_ = display;
      return;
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
