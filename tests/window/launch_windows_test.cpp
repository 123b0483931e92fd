// The window job on Windows, with a fake browser and Wine's bridge to the default browser.
#include "window/launch.h"

#include "config/paths.h"
#include "core/path.h"
#include "process/installed_programs.h"
#include "support/descendants.h"
#include "support/fake_programs.h"
#include "support/private_registry.h"
#include "support/temp_dir.h"
#include "support/wine_default_browser.h"
#include "window/launcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace omb_desktop::window {
namespace {

using namespace std::chrono_literals;
using testing::DefaultBrowserLog;
using testing::FakePrograms;
using testing::ScopedEnv;
using testing::TempDir;

class WindowJobWindows : public ::testing::Test {
 protected:
  TempDir dir;
  FakePrograms fakes;
  ScopedEnv path{"PATH", core::native_bytes(fakes.bin())};

  [[nodiscard]] LaunchOptions options() const {
    LaunchOptions o;
    o.config_path = dir / "Ombrevale" / "desktop.json";
    return o;
  }
  static config::DesktopConfig site() {
    config::DesktopConfig settings;
    settings.base_url = "https://example.org";
    return settings;
  }
};

TEST_F(WindowJobWindows, MsedgeOnPathIsTheWindowAndIsWaitedFor) {
  fakes.add_recorder("msedge", fakes.wait_for_release());
  fakes.add_recorder("chrome");
  LaunchOptions o = options();
  o.width = 100;
  LaunchOptions other = o;
  other.config_path = dir / "Other" / "desktop.json";
  auto settings = site();
  auto first = std::async(std::launch::async, [&] {
    auto own = settings;
    return launch(own, o);
  });
  // No lock on Windows: a second window starts while the first one is open.
  auto second = std::async(std::launch::async, [&] {
    auto own = settings;
    return launch(own, other);
  });
  // Whatever happens below, the fake browsers end before the launches are waited for.
  struct Release {
    const FakePrograms& fakes;
    ~Release() { fakes.release(); }
  } release_at_end{fakes};
  const auto runs = fakes.wait_for_runs("msedge", 2, 20s);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(first.wait_for(300ms), std::future_status::timeout);  // waits for the window
  fakes.release();
  ASSERT_EQ(first.wait_for(20s), std::future_status::ready);
  ASSERT_EQ(second.wait_for(20s), std::future_status::ready);
  const auto first_result = first.get();
  EXPECT_TRUE(first_result.has_value()) << first_result.error().message();
  EXPECT_TRUE(second.get().has_value());

  auto address = site().launch_url(false, std::nullopt);
  ASSERT_TRUE(address.has_value());
  const std::vector<std::string> expected = {
      "--app=" + *address,
      "--window-size=480,800",
      "--class=ombrevale-desktop",
      "",  // the profile folder beside each one's settings, below
      "--no-first-run",
      "--no-default-browser-check",
  };
  std::set<std::string> profiles;
  for (auto run : runs) {
    EXPECT_EQ(run.first_word, "msedge");  // the candidate as written, not the file found
    ASSERT_EQ(run.args.size(), expected.size());
    profiles.insert(std::exchange(run.args[3], ""));
    EXPECT_EQ(run.args, expected);
    EXPECT_EQ(run.streams, (std::vector<std::string>{"NUL", "NUL", "NUL"}));
    EXPECT_TRUE(run.descriptors.empty());
  }
  EXPECT_EQ(profiles,
            (std::set<std::string>{
                "--user-data-dir=" + core::native_bytes(dir / "Ombrevale" / "browser-profile"),
                "--user-data-dir=" + core::native_bytes(dir / "Other" / "browser-profile"),
            }));
  EXPECT_TRUE(fakes.runs("chrome").empty());
  // The width override was stored before the window opened.
  EXPECT_NE(testing::read_file(o.config_path).find("\"width\": 480"), std::string::npos);
}

// A batch file named as the preferred browser would run through the command interpreter,
// where the launch address's "&" starts other commands: the job refuses it and starts
// nothing.
TEST_F(WindowJobWindows, ABatchFileIsNeverTheWindow) {
  const testing::Descendants spawned;
  fakes.add_recorder("msedge");
  const std::filesystem::path marker = dir / "marker";
  const std::filesystem::path bat = fakes.bin() / "launch.bat";
  testing::write_file(bat, "@echo off\r\necho ran> \"" + core::native_bytes(marker) + "\"\r\n");
  for (const std::string& preferred : {core::native_bytes(bat), std::string("launch.bat")}) {
    SCOPED_TRACE(preferred);
    auto settings = site();
    settings.preferred_browser = preferred;
    auto launched = launch(settings, options());
    ASSERT_FALSE(launched.has_value());
    EXPECT_EQ(launched.error().kind, WindowError::Kind::BatchLauncher);
    EXPECT_EQ(launched.error().message(),
              "refusing to start '" + preferred +
                  "' as the window: a batch file would run through the command interpreter");
  }
  ASSERT_TRUE(spawned.wait_until_all_ended(30s));
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_TRUE(fakes.runs("msedge").empty());
}

// With no browser on PATH nor in the fixed places, the browsers installed elsewhere: by
// their App Paths keys (a batch file there passed over), then their installers' folders,
// each the window, started by the full path found and waited for.
TEST_F(WindowJobWindows, BrowsersInstalledOutsidePathAreTheWindow) {
  testing::PrivateRegistry registry;
  ASSERT_TRUE(registry.valid());
  TempDir nowhere;
  FakePrograms chrome("Google/Chrome/Application");
  chrome.add_recorder("chrome");
  FakePrograms edge("Edge");
  edge.add_recorder("msedge");
  const ScopedEnv local("LOCALAPPDATA", core::native_bytes(chrome.root()));
  const ScopedEnv program_files("ProgramFiles", core::native_bytes(nowhere.path()));
  const ScopedEnv x86("ProgramFiles(x86)", core::native_bytes(nowhere.path()));
  auto address = site().launch_url(false, std::nullopt);
  ASSERT_TRUE(address.has_value());
  const std::string profile =
      "--user-data-dir=" + core::native_bytes(dir / "Ombrevale" / "browser-profile");

  auto settings = site();
  auto launched = launch(settings, options());
  ASSERT_TRUE(launched.has_value()) << launched.error().message();
  auto runs = chrome.runs("chrome");  // waited for: already recorded
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].first_word,
            core::native_bytes(chrome.root() / "Google" / "Chrome" / "Application" / "chrome.exe"));
  EXPECT_EQ(runs[0].args,
            (std::vector<std::string>{"--app=" + *address, "--window-size=1280,800",
                                      "--class=ombrevale-desktop", profile, "--no-first-run",
                                      "--no-default-browser-check"}));
  EXPECT_EQ(runs[0].streams, (std::vector<std::string>{"NUL", "NUL", "NUL"}));

  const std::filesystem::path marker = dir / "marker";
  testing::write_file(edge.bin() / "msedge.bat",
                      "@echo off\r\necho ran> \"" + core::native_bytes(marker) + "\"\r\n");
  ASSERT_TRUE(registry.set_default(process::RegistryRoot::CurrentUser,
                                   process::app_paths_key("msedge"),
                                   core::native_bytes(edge.bin() / "msedge.bat")));
  ASSERT_TRUE(registry.set_default(process::RegistryRoot::LocalMachine,
                                   process::app_paths_key("msedge"),
                                   core::native_bytes(edge.bin() / "msedge.exe")));
  launched = launch(settings, options());
  ASSERT_TRUE(launched.has_value()) << launched.error().message();
  runs = edge.runs("msedge");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].first_word, core::native_bytes(edge.bin() / "msedge.exe"));
  EXPECT_EQ(runs[0].args.front(), "--app=" + *address);
  EXPECT_EQ(chrome.runs("chrome").size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(WindowJobWindows, WithoutABrowserTheDefaultBrowserOpensTheSiteAndTheJobEndsAtOnce) {
  DefaultBrowserLog browser;
  if (!browser.available()) GTEST_SKIP() << "needs Wine's bridge to the Linux default browser";
  auto settings = site();
  settings.profile = browser.token() + " & <^|>";
  LaunchOptions o = options();
  o.tv = true;
  auto launched = launch(settings, o);
  ASSERT_TRUE(launched.has_value()) << launched.error().message();
  auto address = settings.launch_url(false, std::nullopt);
  ASSERT_TRUE(address.has_value());
  EXPECT_EQ(browser.wait_for(1, 30s), (std::vector<std::string>{*address}));
}

}  // namespace
}  // namespace omb_desktop::window
