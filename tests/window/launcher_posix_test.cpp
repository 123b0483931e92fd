// Rules for Linux and macOS paths, which only a POSIX host spells the same way.
#include "window/launcher.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace omb_desktop::window {
namespace {

using core::Platform;

// A host whose file system holds exactly `files`, and which remembers what it was asked.
struct FakeHost {
  // Paths that is_file reports as present, matched by their exact string form.
  std::set<std::string> files;
  // Every path that is_file was asked about, in order, so tests can check the search order.
  std::vector<std::string> asked;
  LauncherHost host;

  FakeHost(Platform platform, std::optional<std::string> path_env, std::set<std::string> present)
      : files(std::move(present)) {
    host.platform = platform;
    host.path_env = std::move(path_env);
    // The lambda captures this, so a FakeHost must stay where it was built: a copy's host would
    // still read the original's members.
    host.is_file = [this](const std::filesystem::path& p) {
      asked.push_back(p.string());
      return files.contains(p.string());
    };
  }
};

// Settings with only the base address set; every other field keeps its default.
config::DesktopConfig site(std::string base_url = "https://example.org") {
  config::DesktopConfig settings;
  settings.base_url = std::move(base_url);
  return settings;
}

LaunchOptions options_for(std::string config_path) {
  LaunchOptions options;
  options.config_path = std::move(config_path);
  return options;
}

// The byte 0xFF is not valid UTF-8. It must reach the --user-data-dir switch (fourth argument)
// unchanged.
TEST(BuildChromiumArgs, AProfileFolderNotInUtf8ReachesTheBrowserByteForByte) {
  const auto odd =
      build_chromium_args("https://e.org/", 480, 360, "/tmp/\xFF/browser-profile", false, false);
  EXPECT_EQ(odd[3], "--user-data-dir=/tmp/\xFF/browser-profile");
}

// Search order: the explicit path if it is a file, then DesktopShell in the executable's folder,
// then ../MacOS/DesktopShell from that folder. If none is a file, or there is no executable or its
// name has no folder part, nothing is found.
TEST(FindMacosDesktopShell, ExplicitPathThenBesideTheExecutableThenTheMacOSFolder) {
  const std::string exe = "/Applications/Ombrevale.app/Contents/Helpers/omb-desktop";
  struct Case {
    std::optional<std::string> explicit_path;
    std::optional<std::string> executable;
    std::set<std::string> files;
    std::optional<std::string> found;
  };
  const std::vector<Case> cases = {
      {"/opt/Shell",
       exe,
       {"/opt/Shell", "/Applications/Ombrevale.app/Contents/Helpers/DesktopShell"},
       "/opt/Shell"},
      // An explicit path that is not a file falls through.
      {"/opt/Missing",
       exe,
       {"/Applications/Ombrevale.app/Contents/Helpers/DesktopShell"},
       "/Applications/Ombrevale.app/Contents/Helpers/DesktopShell"},
      {std::nullopt,
       exe,
       {"/Applications/Ombrevale.app/Contents/Helpers/../MacOS/DesktopShell"},
       "/Applications/Ombrevale.app/Contents/Helpers/../MacOS/DesktopShell"},
      {std::nullopt, "omb-desktop", {"DesktopShell"}, std::nullopt},  // no folder part
      {std::nullopt, std::nullopt, {"DesktopShell"}, std::nullopt},
  };
  for (const Case& c : cases) {
    // The lookup compares strings, so the unnormalized "Helpers/../MacOS" form in the table must
    // match exactly what the search builds.
    auto is_file = [&](const std::filesystem::path& p) { return c.files.contains(p.string()); };
    std::optional<std::filesystem::path> explicit_path, executable;
    if (c.explicit_path) explicit_path = *c.explicit_path;
    if (c.executable) executable = *c.executable;
    const auto found = find_macos_desktop_shell(explicit_path, executable, is_file);
    EXPECT_EQ(found ? std::optional<std::string>(found->string()) : std::nullopt, c.found);
  }
}

// Each case shows how the window size comes from the overrides and the stored size. A stored
// 200x100 is raised to 480x360 in the command. A lone width override of 1920 keeps the stored
// height of 1000.
TEST(ResolveWindowCommand, SizesAreRaisedAndTheProfileLiesBesideTheSettings) {
  FakeHost fake(Platform::Linux, "/usr/bin", {"/usr/bin/chromium"});
  struct Case {
    std::optional<std::uint32_t> width, height;
    std::uint32_t stored_width, stored_height;
    std::string size;
  };
  const std::vector<Case> cases = {
      {100, 0, 1280, 800, "--window-size=480,360"},
      {481, 361, 1280, 800, "--window-size=481,361"},
      {std::nullopt, std::nullopt, 1280, 800, "--window-size=1280,800"},
      {std::nullopt, std::nullopt, 200, 100, "--window-size=480,360"},
      {1920, std::nullopt, 200, 1000, "--window-size=1920,1000"},
  };
  for (const Case& c : cases) {
    auto settings = site();
    settings.window.width = c.stored_width;
    settings.window.height = c.stored_height;
    const auto before = settings;
    auto options = options_for("/home/u/.config/ombrevale/desktop.json");
    options.width = c.width;
    options.height = c.height;
    auto command = resolve_window_command(settings, options, fake.host);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->args[1], c.size);
    EXPECT_EQ(command->args[3], "--user-data-dir=/home/u/.config/ombrevale/browser-profile");
    // Building the command only reads the settings; the raised sizes never go back into them.
    EXPECT_EQ(settings, before);  // read, never changed
  }
  // A settings file name with no folder puts the profile folder at ./browser-profile.
  auto bare = resolve_window_command(site(), options_for("desktop.json"), fake.host);
  ASSERT_TRUE(bare.has_value());
  EXPECT_EQ(bare->args[3], "--user-data-dir=./browser-profile");
}

// The shell lies beside the executable in Contents/MacOS, so it is found before any browser
// bundle.
TEST(ResolveWindowCommand, MacosPrefersTheDesktopShellOverTheBrowserBundles) {
  const std::string shell = "/Applications/Ombrevale.app/Contents/MacOS/DesktopShell";
  FakeHost fake(Platform::MacOS, "/usr/bin",
                {shell, "/Applications/Google Chrome.app/Contents/MacOS/Google Chrome"});
  fake.host.executable = "/Applications/Ombrevale.app/Contents/MacOS/omb-desktop";
  auto command = resolve_window_command(site(), options_for("/c/desktop.json"), fake.host);
  ASSERT_TRUE(command.has_value());
  EXPECT_EQ(command->program, shell);
  EXPECT_TRUE(command->wait_for_exit);
  // The shell gets only the address, the size and the profile. It gets none of the other browser
  // switches.
  EXPECT_EQ(command->args, (std::vector<std::string>{"--app=https://example.org/?app=desktop",
                                                     "--window-size=1280,800",
                                                     "--user-data-dir=/c/browser-profile"}));

  // is_file reads the live set, so removing the shell here changes the next search without
  // building a new host.
  fake.files.erase(shell);
  auto browser = resolve_window_command(site(), options_for("/c/desktop.json"), fake.host);
  ASSERT_TRUE(browser.has_value());
  EXPECT_EQ(browser->program, "/Applications/Google Chrome.app/Contents/MacOS/Google Chrome");
}

}  // namespace
}  // namespace omb_desktop::window
