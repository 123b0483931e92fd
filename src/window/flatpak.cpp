/*
 * Finds Flatpak's exports/bin folders from environment values, each accepted only as an absolute
 * Linux path, and names the browser application ids to look for in them. The overload with no
 * arguments reads this process's environment and hands it to the one that takes a
 * FlatpakEnvironment.
 */
#include "window/flatpak.h"

#include "core/environment.h"
#include "core/path.h"

#include <array>

namespace omb_desktop::window {

namespace {

constexpr std::array<std::string_view, 4> kBrowserIds = {
    "com.microsoft.Edge",
    "com.google.Chrome",
    "com.brave.Browser",
    "org.chromium.Chromium",
};

// A folder named by the environment, when it is a full path (Flatpak is Linux's).
std::optional<std::filesystem::path> folder(const std::optional<std::string>& value) {
  auto given = core::absolute_path_value(core::Platform::Linux, value);
  if (!given) return std::nullopt;
  // The checked value is turned into a path from its raw bytes.
  return core::path_from_native_bytes(*given);
}

std::optional<std::filesystem::path> user_installation(const FlatpakEnvironment& env) {
  if (auto dir = folder(env.flatpak_user_dir)) return dir;
  // Each fallback is tried only when the value before it is missing, empty or relative.
  if (auto data_home = folder(env.xdg_data_home)) return *data_home / "flatpak";
  if (auto home = folder(env.home)) return *home / ".local/share/flatpak";
  return std::nullopt;
}

}  // namespace

std::span<const std::string_view> flatpak_browser_ids() {
  return kBrowserIds;
}

std::vector<std::filesystem::path> flatpak_export_dirs(const FlatpakEnvironment& env) {
  std::vector<std::filesystem::path> dirs;
  // When no user value is usable, the user folder is left out, so the list holds one or two
  // folders.
  if (auto user = user_installation(env)) dirs.push_back(*user / "exports/bin");
  const std::filesystem::path system =
      folder(env.flatpak_system_dir).value_or(std::filesystem::path("/var/lib/flatpak"));
  dirs.push_back(system / "exports/bin");
  return dirs;
}

std::vector<std::filesystem::path> flatpak_export_dirs() {
  return flatpak_export_dirs(FlatpakEnvironment{
      .flatpak_user_dir = core::environment_variable("FLATPAK_USER_DIR"),
      .xdg_data_home = core::environment_variable("XDG_DATA_HOME"),
      .home = core::environment_variable("HOME"),
      .flatpak_system_dir = core::environment_variable("FLATPAK_SYSTEM_DIR"),
  });
}

}  // namespace omb_desktop::window
