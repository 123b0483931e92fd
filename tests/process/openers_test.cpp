#include "process/openers.h"

#include "process/find_in_path.h"
#include "support/fake_programs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace omb_desktop::process {
namespace {

using namespace std::chrono_literals;
using core::Platform;
using testing::FakePrograms;
using testing::ScopedEnv;

// The parent's id and the state letter of a process, from /proc; nothing once it is gone.
std::optional<std::pair<long, char>> parent_and_state(long pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return std::nullopt;
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos || close + 4 > line.size()) return std::nullopt;
  const char state = line[close + 2];
  return std::pair{std::stol(line.substr(close + 4)), state};
}

// Processes whose parent is this test process.
std::vector<long> own_children() {
  std::vector<long> out;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (auto info = parent_and_state(std::stol(name)); info && info->first == ::getpid()) {
      out.push_back(std::stol(name));
    }
  }
  return out;
}

TEST(WebAddress, OnlyAbsoluteHttpAndHttpsAddressesAreHandedOn) {
  const std::vector<std::pair<std::string, std::string>> accepted = {
      {"https://example.org/films/42?a=1&b=2", "https://example.org/films/42?a=1&b=2"},
      {"HTTP://Example.ORG:80/x y", "http://example.org/x%20y"},
      {"https://example.org/?q=\"a\"", "https://example.org/?q=%22a%22"},
  };
  for (const auto& [address, handed_on] : accepted) {
    auto checked = web_address(address);
    ASSERT_TRUE(checked.has_value()) << address;
    EXPECT_EQ(*checked, handed_on);
  }
  for (const std::string address :
       {"file:///etc/passwd", "calc.exe", "/usr/bin/xterm", "C:\\Windows\\System32\\calc.exe", "javascript:alert(1)",
        "ftp://example.org/x", "mailto:a@example.org", "", "//example.org/x", "https:"}) {
    auto refused = web_address(address);
    ASSERT_FALSE(refused.has_value()) << address;
    EXPECT_EQ(refused.error().kind, ProcessError::Kind::NotWebAddress);
    EXPECT_EQ(refused.error().message(), "refusing to open '" + address + "': not a web address");
    EXPECT_TRUE(refused.error().causes().empty());
  }
}

TEST(BrowserOpener, OnePlatformOneOpenerNeverWaitedFor) {
  const std::string address = "https://example.org/?a=1&b=2";
  const Command on_linux = browser_opener_command(Platform::Linux, address);
  EXPECT_EQ(on_linux, (Command{.program = "xdg-open", .args = {address}}));
  const Command on_mac = browser_opener_command(Platform::MacOS, address);
  EXPECT_EQ(on_mac, (Command{.program = "open", .args = {address}}));
  const Command on_windows = browser_opener_command(Platform::Windows, address);
  EXPECT_EQ(on_windows.program, "cmd");
  EXPECT_FALSE(on_windows.wait_for_exit);
  EXPECT_EQ(on_windows.args.back(), "\"https://example.org/?a=1&b=2\"");
}

TEST(MediaPlayerCommand, FirstInstalledPlayerWithItsFixedArgumentsAndTheAddressLast) {
  const std::string stream = "https://cdn.example.org/live/master.m3u8?token=a&b=c";
  auto with = [&](std::set<std::string> installed) {
    return media_player_command(stream, [&](std::string_view name) { return installed.contains(std::string(name)); });
  };
  EXPECT_EQ(with({"ffplay"}),
            (Command{.program = "ffplay", .args = {"-loglevel", "quiet", "-autoexit", stream}}));
  EXPECT_EQ(with({"vlc", "mpv"}),
            (Command{.program = "mpv", .args = {"--really-quiet", "--force-window=yes", stream}}));
  EXPECT_EQ(with({"iina", "vlc"}),
            (Command{.program = "vlc", .args = {"--play-and-exit", stream}}));
  EXPECT_EQ(with({"iina"}), (Command{.program = "iina", .args = {stream}}));
  EXPECT_EQ(with({}), std::nullopt);

  // On Windows a player installed as vlc.exe is found by the search's suffix rule and
  // still started as "vlc".
  const std::set<std::string> files = {R"(C:\Program Files\VideoLAN\VLC\vlc.exe)"};
  auto windows = media_player_command(stream, [&](std::string_view name) {
    return find_in_path(name, Platform::Windows, R"(C:\Program Files\VideoLAN\VLC)",
                        [&](const std::filesystem::path& p) { return files.contains(p.string()); })
        .has_value();
  });
  ASSERT_TRUE(windows.has_value());
  EXPECT_EQ(windows->program, "vlc");
}

TEST(SpawnLocalMediaPlayer, StartsThePlayerDetachedAndReturnsAtOnce) {
  FakePrograms fakes;
  fakes.add_recorder("vlc");
  fakes.add_recorder("ffplay", fakes.wait_for_release());
  ScopedEnv path("PATH", fakes.bin().string());
  const std::string stream = "https://cdn.example.org/a.m3u8?x=1&y=2";

  const auto started_at = std::chrono::steady_clock::now();
  auto started = spawn_local_media_player(stream);
  const auto took = std::chrono::steady_clock::now() - started_at;
  ASSERT_TRUE(started.has_value()) << started.error().message();
  EXPECT_TRUE(*started);
  EXPECT_LT(took, 2s);  // the player is still waiting for its release

  auto runs = fakes.wait_for_runs("vlc", 1, 10s);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].args, (std::vector<std::string>{"--play-and-exit", stream}));
  EXPECT_EQ(runs[0].streams, (std::vector<std::string>{"/dev/null", "/dev/null", "/dev/null"}));
  EXPECT_TRUE(fakes.runs("ffplay").empty());
  // It is not our child, so it can never become our zombie.
  EXPECT_TRUE(own_children().empty());
}

TEST(SpawnLocalMediaPlayer, APlayerThatEndsLeavesNoZombieBehind) {
  FakePrograms fakes;
  fakes.add_recorder("ffplay", fakes.wait_for_release());
  ScopedEnv path("PATH", fakes.bin().string());
  auto started = spawn_local_media_player("https://cdn.example.org/a.mp4");
  ASSERT_TRUE(started.has_value() && *started);
  auto runs = fakes.wait_for_runs("ffplay", 1, 10s);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].args,
            (std::vector<std::string>{"-loglevel", "quiet", "-autoexit", "https://cdn.example.org/a.mp4"}));
  auto running = parent_and_state(runs[0].pid);
  ASSERT_TRUE(running.has_value());
  EXPECT_NE(running->first, ::getpid());
  // A session of its own: the terminal's signals do not reach it.
  EXPECT_NE(::getsid(static_cast<pid_t>(runs[0].pid)), ::getsid(0));

  // Once it has ended it is gone, or at most a zombie of the system's reaper, never ours.
  fakes.release();
  EXPECT_TRUE(testing::wait_until(
      [&] {
        auto info = parent_and_state(runs[0].pid);
        return !info || info->second == 'Z';
      },
      10s));
  auto ended = parent_and_state(runs[0].pid);
  if (ended) {
    EXPECT_NE(ended->first, ::getpid());
  }
  EXPECT_TRUE(own_children().empty());
}

TEST(SpawnLocalMediaPlayer, NoPlayerIsFalseAndAPlayerThatCannotStartIsSpawn) {
  FakePrograms fakes;
  {
    ScopedEnv path("PATH", fakes.bin().string());
    auto none = spawn_local_media_player("https://cdn.example.org/a.mp4");
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(*none);
  }
  // Found on PATH (it is a file) but not runnable: the error names it, no other is tried.
  testing::write_file(fakes.bin() / "mpv", "not a program");
  fakes.add_recorder("vlc");
  ScopedEnv path("PATH", fakes.bin().string());
  auto failed = spawn_local_media_player("https://cdn.example.org/a.mp4");
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().kind, ProcessError::Kind::Spawn);
  const std::string reason = std::error_code(EACCES, std::system_category()).message();
  EXPECT_EQ(failed.error().message(), "failed to start 'mpv': " + reason);
  EXPECT_EQ(failed.error().causes(), (std::vector<std::string>{reason}));
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(fakes.runs("vlc").empty());
}

TEST(OpenInBrowser, HandsWebAddressesToXdgOpenAndRefusesEverythingElse) {
  FakePrograms fakes;
  fakes.add_recorder("xdg-open");
  ScopedEnv path("PATH", fakes.bin().string());

  auto opened = open_in_browser("https://example.org/films/42?a=1&b=2");
  ASSERT_TRUE(opened.has_value()) << opened.error().message();
  auto runs = fakes.wait_for_runs("xdg-open", 1, 10s);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].args, (std::vector<std::string>{"https://example.org/films/42?a=1&b=2"}));
  EXPECT_EQ(runs[0].streams, (std::vector<std::string>{"/dev/null", "/dev/null", "/dev/null"}));

  for (const char* address : {"file:///etc/passwd", "/usr/bin/xterm", "xterm"}) {
    auto refused = open_in_browser(address);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message(), std::string("refusing to open '") + address + "': not a web address");
  }
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(fakes.runs("xdg-open").size(), 1u);

  std::filesystem::remove(fakes.bin() / "xdg-open");
  auto missing = open_in_browser("https://example.org/");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().message(),
            "failed to start 'xdg-open': " + std::error_code(ENOENT, std::system_category()).message());
}

}  // namespace
}  // namespace omb_desktop::process
