#include "config/paths.h"

#include "support/scoped_env.h"

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace omb_desktop::config {
namespace {

using testing::ScopedEnv;

// Without a usable HOME (unset, empty or relative) the settings go to the home folder the
// user database names, never under the current folder.
TEST(Paths, WithoutHomeTheUserDatabaseNamesTheHomeFolder) {
  const passwd* user = ::getpwuid(::getuid());
  if (user == nullptr || user->pw_dir == nullptr || user->pw_dir[0] == '\0') {
    GTEST_SKIP() << "this user has no home folder in the user database";
  }
  const std::string expected = std::string(user->pw_dir) + "/.config/ombrevale/desktop.json";
  const ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt);
  for (const std::optional<std::string>& home :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>("home/u"), std::optional<std::string>(".")}) {
    const ScopedEnv h("HOME", home);
    EXPECT_EQ(default_config_path().native(), expected) << home.value_or("unset");
  }
  const ScopedEnv h("HOME", "/elsewhere");
  EXPECT_EQ(default_config_path().native(), "/elsewhere/.config/ombrevale/desktop.json");
}

}  // namespace
}  // namespace omb_desktop::config
