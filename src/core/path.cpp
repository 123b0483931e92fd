/*
 * Decides from the text alone, without touching the file system, whether a native path string is
 * absolute on a given platform.
 */
#include "core/path.h"

namespace omb_desktop::core {

namespace {

bool is_windows_separator(char c) {
  return c == '\\' || c == '/';
}

bool is_ascii_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool is_absolute_path(Platform platform, std::string_view path) {
  if (platform != Platform::Windows) return path.starts_with('/');
  // For example, "C:\x" and "c:/" pass, while "C:" (two characters) and "C:dir" fail.
  if (path.size() >= 3 && is_ascii_letter(path[0]) && path[1] == ':' &&
      is_windows_separator(path[2])) {
    return true;
  }
  // Two leading separators in either slash form, such as "\\server" or "//server".
  return path.size() >= 2 && is_windows_separator(path[0]) && is_windows_separator(path[1]);
}

}  // namespace omb_desktop::core
