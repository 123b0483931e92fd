#include "window/flatpak.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace omb_desktop::window {
namespace {

// FLATPAK_USER_DIR, XDG_DATA_HOME, HOME, FLATPAK_SYSTEM_DIR.
FlatpakEnvironment env(std::optional<std::string> user_dir, std::optional<std::string> data_home,
                       std::optional<std::string> home, std::optional<std::string> system_dir) {
  return FlatpakEnvironment{.flatpak_user_dir = std::move(user_dir),
                            .xdg_data_home = std::move(data_home),
                            .home = std::move(home),
                            .flatpak_system_dir = std::move(system_dir)};
}

TEST(FlatpakExportDirs, TheUsersInstallationFirstThenTheSystems) {
  struct Case {
    FlatpakEnvironment env;
    std::vector<std::filesystem::path> dirs;
  };
  const std::filesystem::path system = "/var/lib/flatpak/exports/bin";
  const std::filesystem::path home_user = "/home/u/.local/share/flatpak/exports/bin";
  const auto none = std::nullopt;
  const std::vector<Case> cases = {
      {env(none, none, "/home/u", none), {home_user, system}},
      {env(none, "/data", "/home/u", none), {"/data/flatpak/exports/bin", system}},
      // A relative or empty XDG_DATA_HOME does not count, as for every XDG folder.
      {env(none, "data", "/home/u", none), {home_user, system}},
      {env(none, "", "/home/u", none), {home_user, system}},
      // Flatpak's own variables move either installation; empty ones do not count.
      {env("/fu", "/data", "/home/u", "/fs"), {"/fu/exports/bin", "/fs/exports/bin"}},
      {env("", none, "/home/u", ""), {home_user, system}},
      // Nor do relative ones, which would lie under whatever folder the program started in.
      {env("fu", none, "/home/u", "fs"), {home_user, system}},
      {env(".", "data", "home/u", "./fs"), {system}},
      // No home: only the system's installation.
      {env(none, none, none, none), {system}},
      {env(none, none, "", none), {system}},
      {env(none, none, ".", none), {system}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(flatpak_export_dirs(c.env), c.dirs)
        << c.env.flatpak_user_dir.value_or("-") << " " << c.env.xdg_data_home.value_or("-") << " "
        << c.env.home.value_or("-") << " " << c.env.flatpak_system_dir.value_or("-");
  }
}

}  // namespace
}  // namespace omb_desktop::window
