/*
 * Tests how default_config_path_with picks the settings file for each platform from the XDG,
 * APPDATA, HOME and USERPROFILE values it is given. Empty or relative values count as unset, and
 * when every value is unset the path falls back to the current folder. It also tests that
 * browser_profile_dir names a folder beside the settings file.
 */
#include "config/paths.h"

#include "core/path.h"

#include <gtest/gtest.h>

namespace omb_desktop::config {
namespace {

using core::Platform;
using std::nullopt;

TEST(Paths, DefaultConfigPathRules) {
  struct Case {
    Platform platform;
    std::optional<std::string> xdg, appdata, home, userprofile;
    std::string expected;
  };
  // On Windows, an absolute APPDATA wins, then USERPROFILE\AppData\Roaming, then
  // ".\AppData\Roaming". A rooted path without a drive ("\AppData") and a drive without a root
  // ("C:Users") are both rejected, while a UNC share is accepted. On Linux, XDG comes before
  // HOME/.config. macOS ignores XDG.
  const Case cases[] = {
      {Platform::Windows, nullopt, "C:\\Users\\a\\AppData\\Roaming", nullopt, "C:\\Users\\b",
       "C:\\Users\\a\\AppData\\Roaming\\Ombrevale\\desktop.json"},
      // An empty or relative folder counts as unset.
      {Platform::Windows, "/xdg", "", "/home/a", "C:\\Users\\b",
       "C:\\Users\\b\\AppData\\Roaming\\Ombrevale\\desktop.json"},
      {Platform::Windows, nullopt, "AppData", nullopt, "\\\\server\\b",
       "\\\\server\\b\\AppData\\Roaming\\Ombrevale\\desktop.json"},
      {Platform::Windows, nullopt, "\\AppData", nullopt, "C:Users",
       ".\\AppData\\Roaming\\Ombrevale\\desktop.json"},
      {Platform::Linux, nullopt, nullopt, "home/a", nullopt, "./.config/ombrevale/desktop.json"},
      {Platform::Linux, "xdg", nullopt, "", nullopt, "./.config/ombrevale/desktop.json"},
      {Platform::MacOS, nullopt, nullopt, "Users/a", nullopt,
       "./Library/Application Support/Ombrevale/desktop.json"},
      {Platform::Windows, nullopt, nullopt, "/home/a", "C:\\Users\\b",
       "C:\\Users\\b\\AppData\\Roaming\\Ombrevale\\desktop.json"},
      {Platform::Windows, nullopt, nullopt, nullopt, nullopt,
       ".\\AppData\\Roaming\\Ombrevale\\desktop.json"},
      {Platform::Linux, "/xdg", "C:\\x", "/home/a", nullopt, "/xdg/ombrevale/desktop.json"},
      {Platform::Linux, "relative", nullopt, "/home/a", nullopt,
       "/home/a/.config/ombrevale/desktop.json"},
      {Platform::Linux, "", nullopt, "/home/a", nullopt, "/home/a/.config/ombrevale/desktop.json"},
      {Platform::Linux, nullopt, nullopt, nullopt, nullopt, "./.config/ombrevale/desktop.json"},
      {Platform::Linux, nullopt, nullopt, "/home/\xFF", nullopt,
       "/home/\xFF/.config/ombrevale/desktop.json"},
      {Platform::MacOS, "/xdg", nullopt, "/Users/a", nullopt,
       "/Users/a/Library/Application Support/Ombrevale/desktop.json"},
  };
  for (const auto& c : cases) {
    // Paths are compared as native bytes, so the non-UTF-8 byte in HOME must pass through
    // unchanged.
    EXPECT_EQ(core::native_bytes(
                  default_config_path_with(c.platform, c.xdg, c.appdata, c.home, c.userprofile)),
              core::native_bytes(core::path_from_native_bytes(c.expected)));
  }
}

TEST(Paths, BrowserProfileDirLiesBesideTheSettings) {
  EXPECT_EQ(browser_profile_dir("/a/b/desktop.json"), "/a/b/browser-profile");
  // A bare file name gives a folder under ".", not a bare "browser-profile".
  EXPECT_EQ(browser_profile_dir("desktop.json"), "./browser-profile");
}

}  // namespace
}  // namespace omb_desktop::config
