// Players installed outside PATH, found by their App Paths keys and their installers'
// folders, started for real under Windows.
#include "process/installed_programs.h"

#include "core/path.h"
#include "process/openers.h"
#include "support/descendants.h"
#include "support/fake_programs.h"
#include "support/private_registry.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace omb_desktop::process {
namespace {

using namespace std::chrono_literals;
using testing::FakePrograms;
using testing::PrivateRegistry;
using testing::ScopedEnv;
using testing::TempDir;

const std::string kStream = "https://cdn.example.org/live/a.m3u8?x=1&y=2";
const std::vector<std::string> kMpvArgs = {"--really-quiet", "--force-window=yes", kStream};
const std::vector<std::string> kVlcArgs = {"--play-and-exit", kStream};
const std::vector<std::string> kNulStreams = {"NUL", "NUL", "NUL"};

std::string native(const std::filesystem::path& path) {
  return core::native_bytes(path);
}

// `path` in double quotes, as installers often write it.
std::string quoted(const std::filesystem::path& path) {
  std::string out(1, '"');
  out.append(native(path));
  out.push_back('"');
  return out;
}

// A registry and an environment of the test's own: an empty PATH, and the folders that
// installers use pointing at an empty folder, unless a test says otherwise.
class InstalledPlayersWindows : public ::testing::Test {
 protected:
  const testing::Descendants spawned;
  PrivateRegistry registry;
  FakePrograms on_path;
  TempDir nowhere;
  ScopedEnv path{"PATH", native(on_path.bin())};
  ScopedEnv program_files{"ProgramFiles", native(nowhere.path())};
  ScopedEnv program_files_x86{"ProgramFiles(x86)", native(nowhere.path())};
  ScopedEnv local_app_data{"LOCALAPPDATA", native(nowhere.path())};

  void SetUp() override { ASSERT_TRUE(registry.valid()); }
  void TearDown() override { EXPECT_TRUE(spawned.wait_until_all_ended(30s)); }
};

TEST_F(InstalledPlayersWindows, TheUsersAppPathsKeyBeforeTheMachinesEachStartedByItsPath) {
  FakePrograms user("Mine/mpv");
  FakePrograms machine("Shared/mpv");
  user.add_recorder("mpv");
  machine.add_recorder("mpv");
  const std::string key = app_paths_key("mpv");
  ASSERT_TRUE(registry.set_default(RegistryRoot::CurrentUser, key, quoted(user.bin() / "mpv.exe")));
  ASSERT_TRUE(
      registry.set_default(RegistryRoot::LocalMachine, key, "%OMB_TEST_SHARED%\\mpv.exe", true));
  const ScopedEnv shared("OMB_TEST_SHARED", native(machine.bin()));

  auto started = spawn_local_media_player(kStream);
  ASSERT_TRUE(started.has_value()) << started.error().message();
  EXPECT_TRUE(*started);
  auto runs = user.wait_for_runs("mpv", 1, 10s);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].first_word, native(user.bin() / "mpv.exe"));
  EXPECT_EQ(runs[0].args, kMpvArgs);
  EXPECT_EQ(runs[0].streams, kNulStreams);

  // Without the user's key, the machine's, its reference expanded from the environment.
  ASSERT_TRUE(registry.set_default(RegistryRoot::CurrentUser, key, ""));
  started = spawn_local_media_player(kStream);
  ASSERT_TRUE(started.has_value()) << started.error().message();
  EXPECT_TRUE(*started);
  runs = machine.wait_for_runs("mpv", 1, 10s);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].first_word, native(machine.bin() / "mpv.exe"));
  EXPECT_EQ(runs[0].args, kMpvArgs);
  EXPECT_EQ(user.runs("mpv").size(), 1u);
}

TEST_F(InstalledPlayersWindows, InstallersFoldersComeAfterEveryPlayerOnPath) {
  FakePrograms vlc("VideoLAN/VLC");
  vlc.add_recorder("vlc");
  FakePrograms mpv("Mine/mpv");
  mpv.add_recorder("mpv");
  const ScopedEnv x86("ProgramFiles(x86)", native(vlc.root()));

  // VLC in its installer's folder, found by the folder, started by its path.
  auto started = spawn_local_media_player(kStream);
  ASSERT_TRUE(started.has_value()) << started.error().message();
  EXPECT_TRUE(*started);
  auto runs = vlc.wait_for_runs("vlc", 1, 10s);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].first_word, native(vlc.root() / "VideoLAN" / "VLC" / "vlc.exe"));
  EXPECT_EQ(runs[0].args, kVlcArgs);
  EXPECT_EQ(runs[0].streams, kNulStreams);

  // mpv's key comes before VLC's folder (the players' order) ...
  ASSERT_TRUE(registry.set_default(RegistryRoot::LocalMachine, app_paths_key("mpv"),
                                   native(mpv.bin() / "mpv.exe")));
  started = spawn_local_media_player(kStream);
  ASSERT_TRUE(started.has_value()) << started.error().message();
  ASSERT_EQ(mpv.wait_for_runs("mpv", 1, 10s).size(), 1u);

  // ... but VLC on PATH comes before both.
  on_path.add_recorder("vlc");
  started = spawn_local_media_player(kStream);
  ASSERT_TRUE(started.has_value()) << started.error().message();
  runs = on_path.wait_for_runs("vlc", 1, 10s);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].first_word, "vlc");
  EXPECT_EQ(runs[0].args, kVlcArgs);
  EXPECT_EQ(mpv.runs("mpv").size(), 1u);
  EXPECT_EQ(vlc.runs("vlc").size(), 1u);
}

// A key naming a batch file would run the stream address as commands; a relative path
// would be taken from whatever folder the program was started in; an unknown variable
// would leave one. None of them is run, and no player is found.
TEST_F(InstalledPlayersWindows, BatchFilesAndRelativePathsInKeysAreNeverRun) {
  TempDir dir;
  const std::filesystem::path marker = dir / "marker";
  const std::string body = "@echo off\r\necho ran> \"" + native(marker) + "\"\r\n";
  for (const char* name : {"mpv.bat", "vlc.cmd", "ffplay.BAT"})
    testing::write_file(dir / name, body);
  FakePrograms planted;
  for (const char* name : {"mpv", "vlc", "ffplay", "iina"}) planted.add_recorder(name);
  const testing::InFolder in_planted(planted.bin());
  const ScopedEnv relative("OMB_TEST_RELATIVE", ".");

  ASSERT_TRUE(registry.set_default(RegistryRoot::CurrentUser, app_paths_key("mpv"),
                                   native(dir / "mpv.bat")));
  ASSERT_TRUE(registry.set_default(RegistryRoot::LocalMachine, app_paths_key("mpv"), "mpv.exe"));
  ASSERT_TRUE(registry.set_default(RegistryRoot::CurrentUser, app_paths_key("vlc"),
                                   quoted(dir / "vlc.cmd")));
  ASSERT_TRUE(registry.set_default(RegistryRoot::LocalMachine, app_paths_key("vlc"),
                                   "%OMB_TEST_UNSET%\\vlc.exe", true));
  ASSERT_TRUE(registry.set_default(RegistryRoot::CurrentUser, app_paths_key("ffplay"),
                                   native(dir / "ffplay.BAT")));
  ASSERT_TRUE(registry.set_default(RegistryRoot::LocalMachine, app_paths_key("ffplay"),
                                   "%OMB_TEST_RELATIVE%\\ffplay.exe", true));
  ASSERT_TRUE(
      registry.set_default(RegistryRoot::CurrentUser, app_paths_key("iina"), R"(\iina.exe)"));

  auto started = spawn_local_media_player(kStream);
  ASSERT_TRUE(started.has_value()) << started.error().message();
  EXPECT_FALSE(*started);
  ASSERT_TRUE(spawned.wait_until_all_ended(30s));
  EXPECT_FALSE(std::filesystem::exists(marker));
  for (const char* name : {"mpv", "vlc", "ffplay", "iina"}) EXPECT_TRUE(planted.runs(name).empty());
}

}  // namespace
}  // namespace omb_desktop::process
