#include "process/openers.h"

#include "process/find_in_path.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace omb_desktop::process {
namespace {

using core::Platform;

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
       {"file:///etc/passwd", "calc.exe", "/usr/bin/xterm", "C:\\Windows\\System32\\calc.exe",
        "javascript:alert(1)", "ftp://example.org/x", "mailto:a@example.org", "", "//example.org/x",
        "https:"}) {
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
    return media_player_command(
        stream, [&](std::string_view name) { return installed.contains(std::string(name)); });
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

// Every player's search path comes before any player's installed places: a player on
// PATH wins over an earlier one found only where its installer put it, which is started
// by the full path found.
TEST(MediaPlayerCommand, PlayersOnThePathBeforePlayersInstalledElsewhere) {
  const std::string stream = "https://cdn.example.org/a.m3u8";
  const std::map<std::string, std::string> installed = {
      {"mpv", R"(C:\Users\ana\AppData\Local\Programs\mpv\mpv.exe)"},
      {"vlc", R"(C:\Program Files\VideoLAN\VLC\vlc.exe)"},
  };
  std::vector<std::string> asked;
  auto with = [&](std::set<std::string> on_path, std::set<std::string> elsewhere) {
    asked.clear();
    return media_player_command(
        stream, [&](std::string_view name) { return on_path.contains(std::string(name)); },
        [&](std::string_view name) -> std::optional<std::string> {
          asked.emplace_back(name);
          if (!elsewhere.contains(std::string(name))) return std::nullopt;
          return installed.at(std::string(name));
        });
  };
  EXPECT_EQ(with({"vlc"}, {"mpv"}),
            (Command{.program = "vlc", .args = {"--play-and-exit", stream}}));
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(with({}, {"vlc", "mpv"}),
            (Command{.program = installed.at("mpv"),
                     .args = {"--really-quiet", "--force-window=yes", stream}}));
  EXPECT_EQ(with({}, {"vlc"}),
            (Command{.program = installed.at("vlc"), .args = {"--play-and-exit", stream}}));
  EXPECT_EQ(asked, (std::vector<std::string>{"mpv", "vlc"}));
  EXPECT_EQ(with({}, {}), std::nullopt);
  EXPECT_EQ(asked, (std::vector<std::string>{"mpv", "vlc", "ffplay", "iina"}));
}

}  // namespace
}  // namespace omb_desktop::process
