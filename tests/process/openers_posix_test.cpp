#include "process/openers.h"

#include "support/descendants.h"
#include "support/fake_programs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace omb_desktop::process {
namespace {

using namespace std::chrono_literals;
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
  EXPECT_EQ(runs[0].args, (std::vector<std::string>{"-loglevel", "quiet", "-autoexit",
                                                    "https://cdn.example.org/a.mp4"}));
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
  const testing::Descendants spawned;
  FakePrograms fakes;
  {
    ScopedEnv path("PATH", fakes.bin().string());
    auto none = spawn_local_media_player("https://cdn.example.org/a.mp4");
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(*none);
  }
  // A file that cannot be executed is no player: the next one plays.
  testing::write_file(fakes.bin() / "mpv", "not a program");
  fakes.add_recorder("vlc");
  ScopedEnv path("PATH", fakes.bin().string());
  auto played = spawn_local_media_player("https://cdn.example.org/a.mp4");
  ASSERT_TRUE(played.has_value()) << played.error().message();
  EXPECT_TRUE(*played);
  EXPECT_EQ(fakes.wait_for_runs("vlc", 1, 10s).size(), 1u);

  // Found on PATH (an executable file) but not runnable: the error names it, no other is
  // tried.
  std::filesystem::permissions(fakes.bin() / "mpv", std::filesystem::perms::owner_all);
  auto failed = spawn_local_media_player("https://cdn.example.org/a.mp4");
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().kind, ProcessError::Kind::Spawn);
  const std::string reason = std::error_code(ENOEXEC, std::system_category()).message();
  EXPECT_EQ(failed.error().message(), "failed to start 'mpv': " + reason);
  EXPECT_EQ(failed.error().causes(), (std::vector<std::string>{reason}));
  ASSERT_TRUE(spawned.wait_until_all_ended(10s));
  EXPECT_EQ(fakes.runs("vlc").size(), 1u);
}

// The player gets the address as this program's parser read it: with the raw text a
// player's own parser could take evil.example for the host.
TEST(SpawnLocalMediaPlayer, ThePlayerGetsTheAddressAsItWasParsed) {
  const testing::Descendants spawned;
  FakePrograms fakes;
  fakes.add_recorder("iina");
  ScopedEnv path("PATH", fakes.bin().string());
  for (const char* stream :
       {R"(http://127.0.0.1:8080\@evil.example/x.m3u8)", "HTTP://127.0.0.1:8080/a b.m3u8#x"}) {
    auto started = spawn_local_media_player(stream);
    ASSERT_TRUE(started.has_value()) << started.error().message();
    EXPECT_TRUE(*started);
  }
  auto refused = spawn_local_media_player("/local/file.m3u8");
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().message(), "refusing to open '/local/file.m3u8': not a web address");
  ASSERT_TRUE(spawned.wait_until_all_ended(10s));
  const auto runs = fakes.runs("iina");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].args, std::vector<std::string>{"http://127.0.0.1:8080/@evil.example/x.m3u8"});
  EXPECT_EQ(runs[1].args, std::vector<std::string>{"http://127.0.0.1:8080/a%20b.m3u8#x"});
}

TEST(OpenInBrowser, HandsWebAddressesToXdgOpenAndRefusesEverythingElse) {
  const testing::Descendants spawned;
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
    EXPECT_EQ(refused.error().message(),
              std::string("refusing to open '") + address + "': not a web address");
  }
  ASSERT_TRUE(spawned.wait_until_all_ended(10s));
  EXPECT_EQ(fakes.runs("xdg-open").size(), 1u);

  std::filesystem::remove(fakes.bin() / "xdg-open");
  auto missing = open_in_browser("https://example.org/");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(
      missing.error().message(),
      "failed to start 'xdg-open': " + std::error_code(ENOENT, std::system_category()).message());
}

}  // namespace
}  // namespace omb_desktop::process
