#pragma once
// Chromium-family browsers installed as Flatpaks. Flatpak puts a launching command for each
// installed application, named by its application id, in the "exports/bin" folder of its
// installation: the user's own (~/.local/share/flatpak) and the system's (/var/lib/flatpak).
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace omb_desktop::window {

// The browsers' application ids, in the order they are tried (the order of the browsers
// looked for on PATH): Microsoft Edge, Google Chrome, Brave, Chromium.
[[nodiscard]] std::span<const std::string_view> flatpak_browser_ids();

// The environment values that move Flatpak's installations (absent when unset).
struct FlatpakEnvironment {
  std::optional<std::string> flatpak_user_dir;    // FLATPAK_USER_DIR
  std::optional<std::string> xdg_data_home;       // XDG_DATA_HOME
  std::optional<std::string> home;                // HOME
  std::optional<std::string> flatpak_system_dir;  // FLATPAK_SYSTEM_DIR
};

// The exports/bin folders to look in, the user's installation first (as `flatpak run`
// prefers it), then the system's. A value counts only when it is a full path
// (core::absolute_path_value); an empty or relative one is as if unset:
//   user:   $FLATPAK_USER_DIR, else $XDG_DATA_HOME/flatpak, else
//           $HOME/.local/share/flatpak, else none;
//   system: $FLATPAK_SYSTEM_DIR, else /var/lib/flatpak.
[[nodiscard]] std::vector<std::filesystem::path> flatpak_export_dirs(const FlatpakEnvironment& env);

// The same from this process's environment.
[[nodiscard]] std::vector<std::filesystem::path> flatpak_export_dirs();

}  // namespace omb_desktop::window
