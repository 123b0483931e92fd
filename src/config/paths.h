#pragma once
// Where the settings file and the desktop window's browser profile live.
#include "core/platform.h"

#include <filesystem>
#include <optional>
#include <string>

namespace omb_desktop::config {

// The per-user settings path, from the environment of this process (and, when HOME is
// not a full path, the home folder the user database names for the real user). Never
// fails.
[[nodiscard]] std::filesystem::path default_config_path();

// The settings path for `platform` given the four environment values (absent when the
// variable is unset; native strings, not necessarily UTF-8). Each value counts only when
// it is a full path (core::absolute_path_value); an empty or relative one is as if unset.
//   Windows: %APPDATA%, else %USERPROFILE%\AppData\Roaming, else .\AppData\Roaming; then
//            Ombrevale\desktop.json.
//   Linux:   $XDG_CONFIG_HOME, else $HOME/.config, else ./.config; then
//            ombrevale/desktop.json.
//   macOS:   $HOME (else .)/Library/Application Support/Ombrevale/desktop.json.
[[nodiscard]] std::filesystem::path default_config_path_with(
    core::Platform platform, const std::optional<std::string>& xdg_config_home,
    const std::optional<std::string>& appdata, const std::optional<std::string>& home,
    const std::optional<std::string>& userprofile);

// The folder of the desktop window's private browser profile: "browser-profile" beside
// the settings file (under "." for a bare file name).
[[nodiscard]] std::filesystem::path browser_profile_dir(const std::filesystem::path& config_path);

}  // namespace omb_desktop::config
