// The window job of the real program, with fake browsers on a private PATH.
#include "window/launch.h"

#include "support/descendants.h"
#include "support/fake_programs.h"
#include "support/locations.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "window/launcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <vector>

namespace omb_desktop::window {
namespace {

using namespace std::chrono_literals;
using testing::FakePrograms;
using testing::ProcessOptions;
using testing::ProcessResult;
using testing::read_file;
using testing::run_process;
using testing::TempDir;
using testing::write_file;

long parent_of(long pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t close = line.rfind(')');
  return close == std::string::npos ? -1 : std::stol(line.substr(close + 4));
}

std::string reason(int err) {
  return std::error_code(err, std::system_category()).message();
}

// A settings folder, a runtime folder for the lock and fake browsers, and the program run
// with them.
class WindowJob : public ::testing::Test {
 protected:
  TempDir dir;
  FakePrograms fakes;
  std::filesystem::path config = dir / "settings" / "desktop.json";
  std::filesystem::path runtime = dir / "run";
  std::filesystem::path lock = runtime / "ombrevale-desktop.lock";
  // Flatpak installations of the test's own, so that the machine's are never found.
  std::filesystem::path flatpak_user = dir / "flatpak-user";
  std::filesystem::path flatpak_system = dir / "flatpak-system";

  void SetUp() override {
    std::filesystem::create_directories(config.parent_path());
    write_file(config, R"({"base_url": "https://example.org/", "profile": "kid 1"})");
  }

  ProcessOptions options() const {
    ProcessOptions o;
    o.env = {{"PATH", fakes.bin().string()},
             {"XDG_RUNTIME_DIR", runtime.string()},
             {"DISPLAY", ":0"},  // the fake browsers need none, but the launch asks for one
             {"WAYLAND_DISPLAY", std::nullopt},
             {"FLATPAK_USER_DIR", flatpak_user.string()},
             {"FLATPAK_SYSTEM_DIR", flatpak_system.string()}};
    o.timeout = 30s;
    return o;
  }

  ProcessResult omb(std::vector<std::string> args) const {
    args.insert(args.begin(), {OMB_DESKTOP_EXE, "--config", config.string()});
    return run_process(args, options());
  }

  std::future<ProcessResult> omb_in_background(std::vector<std::string> args) const {
    return std::async(std::launch::async, [this, args] { return omb(args); });
  }

  std::vector<std::string> browser_args(std::string size) const {
    std::vector<std::string> args = {
        "--app=https://example.org/?tv=1&app=desktop&profile=kid+1",
        "--window-size=" + size,
        "--class=ombrevale-desktop",
        "--user-data-dir=" + (config.parent_path() / "browser-profile").string(),
        "--no-first-run",
        "--no-default-browser-check"};
    if (current_host().vaapi) args.emplace_back("--enable-features=VaapiVideoDecoder");
    return args;
  }
};

TEST_F(WindowJob, OneWindowPerUserUnlessANewOneIsAskedFor) {
  fakes.add_recorder("brave", fakes.wait_for_release());
  fakes.add_recorder("chromium", fakes.wait_for_release());
  auto first = omb_in_background({"--width", "100", "--height", "0", "--tv"});

  auto runs = fakes.wait_for_runs("brave", 1, 20s);
  ASSERT_EQ(runs.size(), 1u) << "the browser did not start";
  EXPECT_EQ(runs[0].args, browser_args("480,360"));
  EXPECT_EQ(runs[0].streams, (std::vector<std::string>{"/dev/null", "/dev/null", "/dev/null"}));
  EXPECT_TRUE(fakes.runs("chromium").empty());  // brave comes before chromium
  // While the window is open the lock holds the id of the program that opened it, and
  // the size and TV overrides are already stored.
  const long owner = parent_of(runs[0].pid);
  EXPECT_EQ(read_file(lock), std::to_string(owner) + "\n");
  const std::string saved = read_file(config);
  EXPECT_NE(saved.find("\"width\": 480,"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"height\": 360,"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"tv_mode\": true,"), std::string::npos) << saved;

  const ProcessResult second = omb({});
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.err, "Error: an Ombrevale desktop window is already running (lock: " +
                            lock.string() + ")\n");
  EXPECT_EQ(fakes.runs("brave").size(), 1u);

  auto third = omb_in_background({"--new-window", "--width", "1024"});
  runs = fakes.wait_for_runs("brave", 2, 20s);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].args, browser_args("1024,360"));  // TV mode and the height were stored
  EXPECT_EQ(read_file(lock), std::to_string(owner) + "\n");

  // Both wait for their windows; closing them ends both with success.
  EXPECT_EQ(first.wait_for(200ms), std::future_status::timeout);
  fakes.release();
  ASSERT_EQ(first.wait_for(20s), std::future_status::ready);
  ASSERT_EQ(third.wait_for(20s), std::future_status::ready);
  const ProcessResult first_result = first.get();
  EXPECT_EQ(first_result.status, 0) << first_result.err;
  EXPECT_EQ(first_result.err, "");
  EXPECT_EQ(third.get().status, 0);

  // The lock is free again and keeps the last owner's id.
  EXPECT_EQ(read_file(lock), std::to_string(owner) + "\n");
  fakes.add_recorder("brave");
  EXPECT_EQ(omb({}).status, 0);
}

TEST_F(WindowJob, TheBrowsersEndIsTheJobsOutcome) {
  struct Case {
    std::string then;  // what the browser does after it has started
    int status;
    std::string err;
  };
  const Case cases[] = {
      // Passing the address to an already running browser: it exits at once, with success.
      {"exit 0", 0, ""},
      // Refusing to run (no sandbox as root, no display it can use), or crashing.
      {"exit 3", 1, "Error: 'google-chrome' exited with status 3\n"},
      {"kill -KILL $$", 1, "Error: 'google-chrome' was ended by signal 9\n"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.then);
    fakes.add_recorder("google-chrome", c.then);
    const auto started = std::chrono::steady_clock::now();
    const ProcessResult result = omb({});
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(fakes.runs("google-chrome").size(), i + 1);
  }
}

TEST_F(WindowJob, WithoutADisplayServerNothingStartsButTheSettingsAreSaved) {
  fakes.add_recorder("chromium");
  for (const std::optional<std::string>& empty :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    ProcessOptions o = options();
    for (auto& [name, value] : o.env) {
      if (name == "DISPLAY" || name == "WAYLAND_DISPLAY") value = empty;
    }
    const ProcessResult r =
        run_process({OMB_DESKTOP_EXE, "--config", config.string(), "--width", "900"}, o);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: no graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set\n");
    EXPECT_NE(read_file(config).find("\"width\": 900,"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(lock));
    EXPECT_TRUE(fakes.runs("chromium").empty());
  }
}

TEST_F(WindowJob, APreferredBrowserComesFirstAndStartsByTheNameGiven) {
  fakes.add_recorder("chromium");
  fakes.add_recorder("my-browser");
  write_file(config,
             R"({"base_url": "https://example.org/", "preferred_browser": "  my-browser "})");
  const ProcessResult result = omb({"--url", "http://127.0.0.1:9/", "--profile", " p "});
  EXPECT_EQ(result.status, 0) << result.err;
  const auto runs = fakes.runs("my-browser");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].args.front(), "--app=http://127.0.0.1:9/?app=desktop&profile=p");
  EXPECT_TRUE(fakes.runs("chromium").empty());
}

TEST_F(WindowJob, FailuresAreReportedWithTheirMessagesAndStatusOne) {
  fakes.add_recorder("chromium");

  // A link planted at the lock path is not followed, and nothing starts.
  std::filesystem::create_directories(runtime);
  write_file(dir / "precious", "keep\n");
  std::filesystem::create_symlink(dir / "precious", lock);
  ProcessResult r = omb({"--width", "800"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Error: failed to acquire single-instance lock at " + lock.string() + ": " +
                       reason(ELOOP) + "\n\nCaused by:\n    " + reason(ELOOP) + "\n");
  EXPECT_EQ(read_file(dir / "precious"), "keep\n");
  EXPECT_NE(read_file(config).find("\"width\": 800,"), std::string::npos);  // saved before the lock
  std::filesystem::remove(lock);

  // Settings that cannot be saved stop the launch before the lock and the browser. (Their
  // folder is a broken link: reading finds no file, writing cannot make the folder.)
  std::filesystem::remove_all(runtime);
  std::filesystem::create_symlink(dir / "nowhere" / "deeper", dir / "gone");
  const auto unwritable = dir / "gone" / "desktop.json";
  r = run_process({OMB_DESKTOP_EXE, "--config", unwritable.string()}, options());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.starts_with("Error: configuration error: failed to write config at " +
                                unwritable.string() + ": "))
      << r.err;
  EXPECT_NE(r.err.find("\n\nCaused by:\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(runtime));

  // An address that cannot be built.
  write_file(config, R"({"base_url": "example.org"})");
  r = omb({});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.starts_with("Error: configuration error: invalid base URL 'example.org': "))
      << r.err;

  // A preferred browser that is an executable file but cannot run.
  write_file(dir / "not-a-program", "plain text");
  std::filesystem::permissions(dir / "not-a-program", std::filesystem::perms::owner_all);
  write_file(config, R"({"preferred_browser": ")" + (dir / "not-a-program").string() + "\"}");
  r = omb({});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Error: failed to start '" + (dir / "not-a-program").string() +
                       "': " + reason(ENOEXEC) + "\n\nCaused by:\n    " + reason(ENOEXEC) + "\n");
  EXPECT_TRUE(fakes.runs("chromium").empty());

  // Nothing to start at all.
  std::filesystem::remove(fakes.bin() / "chromium");
  write_file(config, "{}");
  r = omb({});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "Error: no suitable browser or WebView launcher found on PATH\n\nCaused by:\n    " +
                launcher_install_advice(core::Platform::Linux) + "\n");
}

// Without a browser the site goes to the default browser, which gets web addresses only.
TEST_F(WindowJob, TheDefaultBrowserIsNeverHandedAFileAddress) {
  const testing::Descendants spawned;
  fakes.add_recorder("xdg-open");
  write_file(config, R"({"base_url": "file:///etc/passwd"})");
  const ProcessResult r = omb({});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Error: refusing to open 'file:///etc/passwd?app=desktop': not a web address\n");
  ASSERT_TRUE(spawned.wait_until_all_ended(10s));
  EXPECT_TRUE(fakes.runs("xdg-open").empty());
}

// A candidate that cannot be executed (a stray file on PATH, a Flatpak export without
// execute permission) is passed over like a missing one; the next one opens the window.
TEST_F(WindowJob, CandidatesThatCannotBeExecutedArePassedOver) {
  write_file(fakes.bin() / "brave", "not a program");  // brave comes before chromium
  fakes.add_recorder("chromium");
  write_file(dir / "not-a-program", "plain text");
  write_file(config, R"({"base_url": "https://example.org/", "preferred_browser": ")" +
                         (dir / "not-a-program").string() + "\"}");
  ProcessResult r = omb({});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(fakes.runs("chromium").size(), 1u);

  // With no browser left but a Flatpak export that cannot be executed: the default browser.
  std::filesystem::remove(fakes.bin() / "chromium");
  std::filesystem::create_directories(flatpak_user / "exports" / "bin");
  write_file(flatpak_user / "exports" / "bin" / "org.chromium.Chromium", "not a program");
  fakes.add_recorder("xdg-open");
  r = omb({});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(fakes.wait_for_runs("xdg-open", 1, 10s).size(), 1u);
}

TEST_F(WindowJob, WithoutABrowserOnPathAFlatpakThenTheDefaultBrowserOpensTheSite) {
  // A browser installed as a Flatpak: its exported command is the window, waited for.
  FakePrograms flatpak;
  flatpak.add_recorder("org.chromium.Chromium");
  std::filesystem::create_directories(flatpak_user / "exports");
  std::filesystem::create_symlink(flatpak.bin(), flatpak_user / "exports" / "bin");
  fakes.add_recorder("xdg-open");
  ProcessResult r = omb({"--tv"});
  EXPECT_EQ(r.status, 0) << r.err;
  auto runs = flatpak.runs("org.chromium.Chromium");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].args, browser_args("1280,800"));
  EXPECT_EQ(runs[0].streams, (std::vector<std::string>{"/dev/null", "/dev/null", "/dev/null"}));
  EXPECT_TRUE(fakes.runs("xdg-open").empty());

  // No Chromium-family browser at all: xdg-open gets the address, and the job does not wait
  // for it (it stays running here until released).
  std::filesystem::remove(flatpak_user / "exports" / "bin");
  fakes.add_recorder("xdg-open", fakes.wait_for_release());
  r = omb({});
  EXPECT_EQ(r.status, 0) << r.err;
  runs = fakes.wait_for_runs("xdg-open", 1, 10s);
  fakes.release();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].args,
            std::vector<std::string>{"https://example.org/?tv=1&app=desktop&profile=kid+1"});
  EXPECT_EQ(runs[0].streams, (std::vector<std::string>{"/dev/null", "/dev/null", "/dev/null"}));
}

}  // namespace
}  // namespace omb_desktop::window
