/*
 * On POSIX the path's native string is the byte form itself, so conversions pass it through
 * unchanged; only display_path and path_text look at UTF-8 validity.
 */
#include "core/path.h"

#include "core/utf8.h"

namespace omb_desktop::core {

std::string display_path(const std::filesystem::path& path) { return decode_utf8_lossy(path.native()); }

std::optional<std::string> path_text(const std::filesystem::path& path) {
  if (!is_valid_utf8(path.native())) return std::nullopt;
  return path.native();
}

std::filesystem::path path_from_native_bytes(std::string_view bytes) { return std::filesystem::path(bytes); }

std::string native_bytes(const std::filesystem::path& path) { return path.native(); }

}  // namespace omb_desktop::core
