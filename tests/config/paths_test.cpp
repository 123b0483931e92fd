#include "config/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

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
  const Case cases[] = {
      {Platform::Windows, nullopt, "C:\\Users\\a\\AppData\\Roaming", nullopt, "C:\\Users\\b",
       "C:\\Users\\a\\AppData\\Roaming\\Ombrevale\\desktop.json"},
      {Platform::Windows, "/xdg", "", "/home/a", "C:\\Users\\b", "Ombrevale\\desktop.json"},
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
    EXPECT_EQ(default_config_path_with(c.platform, c.xdg, c.appdata, c.home, c.userprofile).native(),
              c.expected);
  }
}

// Sets or removes an environment variable for the scope of a test.
class EnvVar {
 public:
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Without a usable HOME the settings go to the home folder the user database names,
// never under the current folder.
TEST(Paths, WithoutHomeTheUserDatabaseNamesTheHomeFolder) {
  const passwd* user = ::getpwuid(::getuid());
  if (user == nullptr || user->pw_dir == nullptr || user->pw_dir[0] == '\0') {
    GTEST_SKIP() << "this user has no home folder in the user database";
  }
  const std::string expected = std::string(user->pw_dir) + "/.config/ombrevale/desktop.json";
  const EnvVar xdg("XDG_CONFIG_HOME", std::nullopt);
  for (const std::optional<std::string>& home :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    const EnvVar h("HOME", home);
    EXPECT_EQ(default_config_path().native(), expected) << (home ? "empty" : "unset");
  }
  const EnvVar h("HOME", "/elsewhere");
  EXPECT_EQ(default_config_path().native(), "/elsewhere/.config/ombrevale/desktop.json");
}

TEST(Paths, BrowserProfileDirLiesBesideTheSettings) {
  EXPECT_EQ(browser_profile_dir("/a/b/desktop.json"), "/a/b/browser-profile");
  EXPECT_EQ(browser_profile_dir("desktop.json"), "./browser-profile");
}

}  // namespace
}  // namespace omb_desktop::config
