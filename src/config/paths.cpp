/*
 * Works out where desktop.json lives on each platform from environment values passed in, so the
 * rule can be computed for any platform on any host, and names the browser profile folder beside
 * it. Environment folders that are not absolute are ignored, and a missing home falls back to the
 * current directory.
 */
#include "config/paths.h"

#include "core/environment.h"
#include "core/path.h"

namespace omb_desktop::config {

namespace {

// Joins path pieces with the separator of `platform`, so that the Windows rule gives
// Windows paths wherever it is computed. An empty base adds no separator.
std::string join(core::Platform platform, std::string base, std::string_view part) {
  const char sep = platform == core::Platform::Windows ? '\\' : '/';
  // On Windows both separators count; elsewhere only "/", so a base ending in a backslash still
  // gets a "/" added there.
  const bool ends_with_sep =
      !base.empty() &&
      (base.back() == '/' || (platform == core::Platform::Windows && base.back() == '\\'));
  if (!base.empty() && !ends_with_sep) base.push_back(sep);
  base.append(part);
  return base;
}

}  // namespace

std::filesystem::path default_config_path_with(core::Platform platform,
                                               const std::optional<std::string>& xdg_config_home,
                                               const std::optional<std::string>& appdata,
                                               const std::optional<std::string>& home,
                                               const std::optional<std::string>& userprofile) {
  using core::Platform;
  // Folders named by the environment count only as full paths.
  const auto folder = [platform](const std::optional<std::string>& value) {
    return core::absolute_path_value(platform, value);
  };
  std::string path;
  switch (platform) {
    case Platform::Windows: {
      std::string base;
      if (auto roaming = folder(appdata)) {
        base = std::move(*roaming);
      } else {
        base =
            join(platform, join(platform, folder(userprofile).value_or("."), "AppData"), "Roaming");
      }
      path = join(platform, join(platform, std::move(base), "Ombrevale"), "desktop.json");
      break;
    }
    case Platform::Linux: {
      std::string base;
      if (auto config_home = folder(xdg_config_home)) {
        base = std::move(*config_home);
      } else {
        // e.g. HOME /home/u and no usable XDG_CONFIG_HOME give
        // /home/u/.config/ombrevale/desktop.json; only this platform's folder name is lower-case.
        base = join(platform, folder(home).value_or("."), ".config");
      }
      path = join(platform, join(platform, std::move(base), "ombrevale"), "desktop.json");
      break;
    }
    case Platform::MacOS: {
      // With no usable HOME the path starts at ".", e.g. ./Library/Application
      // Support/Ombrevale/desktop.json.
      const std::string base = folder(home).value_or(".");
      path = join(platform, join(platform, join(platform, base, "Library"), "Application Support"),
                  "Ombrevale");
      path = join(platform, std::move(path), "desktop.json");
      break;
    }
  }
  return core::path_from_native_bytes(path);
}

std::filesystem::path browser_profile_dir(const std::filesystem::path& config_path) {
  const std::filesystem::path parent = config_path.parent_path();
  // A bare file name has an empty parent, so the profile folder becomes ./browser-profile.
  return (parent.empty() ? std::filesystem::path(".") : parent) / "browser-profile";
}

}  // namespace omb_desktop::config
