#include "process/find_in_path.h"

#include "core/environment.h"
#include "core/path.h"

#include <vector>

namespace omb_desktop::process {

namespace {

using core::Platform;

bool is_windows_separator(char c) {
  return c == '\\' || c == '/';
}

bool tested_as_it_stands(std::string_view name, Platform platform) {
  if (platform == Platform::Windows) {
    return core::is_absolute_path(platform, name) || name.find('\\') != std::string_view::npos;
  }
  return name.find('/') != std::string_view::npos;
}

// The search path's entries. Windows: ";" separates entries except inside double
// quotes, and the quotes themselves are dropped. Elsewhere: ":" separates entries.
// Empty entries are kept (see searched_folder).
std::vector<std::string> split_search_path(std::string_view value, Platform platform) {
  std::vector<std::string> entries;
  std::string current;
  if (platform == Platform::Windows) {
    bool quoted = false;
    for (const char c : value) {
      if (c == '"') {
        quoted = !quoted;
      } else if (c == ';' && !quoted) {
        entries.push_back(std::move(current));
        current.clear();
      } else {
        current.push_back(c);
      }
    }
  } else {
    for (const char c : value) {
      if (c == ':') {
        entries.push_back(std::move(current));
        current.clear();
      } else {
        current.push_back(c);
      }
    }
  }
  entries.push_back(std::move(current));
  return entries;
}

// Whether an entry of the search path is searched: only a folder given by its full path.
// An empty entry (which the system's own searches take for the current folder) and a
// relative one would let a program planted in whatever folder this program was started
// from stand in for the one asked for.
bool searched_folder(std::string_view dir, Platform platform) {
  return core::is_absolute_path(platform, dir);
}

// `dir` (a full path) joined with `name` by the platform's separator. No separator is
// added after one that is already there.
std::filesystem::path join(std::string_view dir, std::string_view name, Platform platform) {
  std::string out(dir);
  const bool has_separator =
      platform == Platform::Windows ? is_windows_separator(out.back()) : out.back() == '/';
  if (!has_separator) out.push_back(platform == Platform::Windows ? '\\' : '/');
  out.append(name);
  return core::path_from_native_bytes(out);
}

bool ends_with_exe(std::string_view name) {
  return name.ends_with(".exe");
}

}  // namespace

std::optional<std::filesystem::path> find_in_path(std::string_view name, Platform platform,
                                                  const std::optional<std::string>& path_env,
                                                  const FileTest& is_file) {
  // No program name holds a NUL; the file system would see only the text before it and
  // report a different program.
  if (name.find('\0') != std::string_view::npos) return std::nullopt;
  if (tested_as_it_stands(name, platform)) {
    std::filesystem::path candidate = core::path_from_native_bytes(name);
    if (is_file(candidate)) return candidate;
    return std::nullopt;
  }
  if (!path_env) return std::nullopt;
  const bool add_suffix = platform == Platform::Windows && !ends_with_exe(name);
  for (const std::string& dir : split_search_path(*path_env, platform)) {
    if (!searched_folder(dir, platform)) continue;
    std::filesystem::path plain = join(dir, name, platform);
    if (is_file(plain)) return plain;
    if (add_suffix) {
      std::filesystem::path with_suffix = join(dir, std::string(name) + ".exe", platform);
      if (is_file(with_suffix)) return with_suffix;
    }
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> find_in_path(std::string_view name) {
  return find_in_path(name, core::current_platform(), core::environment_variable("PATH"));
}

}  // namespace omb_desktop::process
