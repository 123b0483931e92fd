#pragma once
// The settings record kept in desktop.json, and reading and writing that file.
#include "config/config_error.h"
#include "config/default_site.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace omb_desktop::config {

struct WindowGeometry {
  std::uint32_t width = 1280;
  std::uint32_t height = 800;
  std::optional<std::int32_t> x;
  std::optional<std::int32_t> y;
  bool maximized = false;

  bool operator==(const WindowGeometry&) const = default;
};

// A window's size in pixels.
struct WindowSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  bool operator==(const WindowSize&) const = default;
};

// The smallest desktop window; a smaller size, asked for or stored, is raised to it.
inline constexpr WindowSize kMinWindowSize{480, 360};

// `size` with each side raised to the smallest window's, on its own.
[[nodiscard]] WindowSize clamp_window_size(WindowSize size) noexcept;

struct DesktopConfig {
  std::string base_url{kDefaultSiteUrl};
  std::optional<std::string> profile;
  bool tv_mode = false;
  WindowGeometry window;
  std::optional<std::string> preferred_browser;
  bool eco_mode = false;  // stored and written back; no job acts on it
  // The terminal browser reads keys at once and fills the terminal. Written to the file
  // only when set, so that a file of someone who never sets it keeps its usual keys.
  bool tui_interactive = false;

  bool operator==(const DesktopConfig&) const = default;

  // Reads the settings file. A missing file, or one holding only white space, gives the
  // defaults; loading never writes anything. A profile that is not blank and, trimmed,
  // is no profile identifier (config/profile_id.h) is loaded as no profile.
  [[nodiscard]] static std::expected<DesktopConfig, ConfigError> load_from(
      const std::filesystem::path& path);

  // Writes the whole record through a temporary file in the same folder and a rename,
  // so readers see either the old file or the complete new one. A record whose file
  // would be larger than the reader accepts (1 MiB) is not written: `Write`, "file is
  // larger than 1 MiB".
  [[nodiscard]] std::expected<void, ConfigError> save_to(const std::filesystem::path& path) const;

  // The site's base address, trimmed and normalised (see launch_url.cpp).
  [[nodiscard]] std::expected<std::string, ConfigError> normalized_base_url() const;

  // The address the desktop window opens.
  [[nodiscard]] std::expected<std::string, ConfigError> launch_url(
      bool tv, std::optional<std::string_view> start_path) const;
};

// The file's text for a record, in its fixed layout, ending with one line feed.
[[nodiscard]] std::string encode(const DesktopConfig& config);

// Decodes the file's text (already known to be valid UTF-8 and not blank), a profile
// that cannot be one dropped as `load_from` says.
[[nodiscard]] std::expected<DesktopConfig, core::Cause> decode(std::string_view text);

}  // namespace omb_desktop::config
