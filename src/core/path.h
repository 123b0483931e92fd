#pragma once
// File-system paths as text for the user.
#include <filesystem>
#include <string>

namespace omb_desktop::core {

// `path` as the user should see it: its text, with bytes that are not well-formed UTF-8
// replaced by U+FFFD.
[[nodiscard]] std::string display_path(const std::filesystem::path& path);

}  // namespace omb_desktop::core
