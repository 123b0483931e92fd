/*
 * Converts between Windows UTF-16 paths and the program's WTF-8 byte form, viewing the path's
 * wchar_t units as char16_t.
 */
#include "core/path.h"

#include "core/utf16.h"
#include "core/utf8.h"

#include <string>

namespace omb_desktop::core {

namespace {

// The reinterpret_casts in this file depend on the two types having the same size.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows strings are UTF-16");

// The view points into the path's own storage, so it must not outlive the path.
std::u16string_view units(const std::filesystem::path& path) {
  return {reinterpret_cast<const char16_t*>(path.native().data()), path.native().size()};
}

}  // namespace

std::string display_path(const std::filesystem::path& path) { return utf8_from_utf16_lossy(units(path)); }

std::optional<std::string> path_text(const std::filesystem::path& path) {
  // WTF-8 is valid UTF-8 exactly when the UTF-16 held no unpaired surrogate, so this check decides
  // whether the path is text.
  std::string text = wtf8_from_utf16(units(path));
  if (!is_valid_utf8(text)) return std::nullopt;
  return text;
}

std::filesystem::path path_from_native_bytes(std::string_view bytes) {
  const std::u16string wide = utf16_from_wtf8(bytes);
  return std::filesystem::path(std::wstring(reinterpret_cast<const wchar_t*>(wide.data()), wide.size()));
}

std::string native_bytes(const std::filesystem::path& path) { return wtf8_from_utf16(units(path)); }

}  // namespace omb_desktop::core
