#pragma once
// What the command line changes in the loaded settings, and the one place where it is
// folded in.
#include "config/desktop_config.h"

#include <cstdint>
#include <optional>
#include <string>

namespace omb_desktop::config {

// The changes asked for on the command line; absent or false changes nothing.
struct SettingsOverrides {
  std::optional<std::string> base_url{};  // --url, exactly as typed (trimmed when used)
  std::optional<std::string> profile{};   // --profile: trimmed; blank removes the profile
  bool tv = false;                      // --tv: turns TV mode on for good
  std::optional<std::uint32_t> width{};   // --width, raised to the smallest window
  std::optional<std::uint32_t> height{};  // --height, raised to the smallest window

  bool operator==(const SettingsOverrides&) const = default;
};

// Folds `overrides` into `settings`; every field it does not name stays as it is.
void apply_overrides(DesktopConfig& settings, const SettingsOverrides& overrides);

}  // namespace omb_desktop::config
