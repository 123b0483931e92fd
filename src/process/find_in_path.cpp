#include "process/find_in_path.h"

#include "core/environment.h"
#include "core/path.h"

#include <system_error>
#include <vector>

namespace omb_desktop::process {

namespace {

using core::Platform;

bool is_windows_separator(char c) {
  return c == '\\' || c == '/';
}

bool is_ascii_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool tested_as_it_stands(std::string_view name, Platform platform) {
  if (platform == Platform::Windows) {
    return is_windows_absolute(name) || name.find('\\') != std::string_view::npos;
  }
  return name.find('/') != std::string_view::npos;
}

// The search path's entries. Windows: ";" separates entries except inside double
// quotes, and the quotes themselves are dropped. Elsewhere: ":" separates entries.
// Empty entries are kept.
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

// `dir` joined with `name` by the platform's separator; an empty folder is the current
// one (the name alone). No separator is added after one that is already there.
std::filesystem::path join(std::string_view dir, std::string_view name, Platform platform) {
  std::string out(dir);
  if (!out.empty()) {
    const char last = out.back();
    const bool has_separator =
        platform == Platform::Windows ? is_windows_separator(last) : last == '/';
    if (!has_separator) out.push_back(platform == Platform::Windows ? '\\' : '/');
  } else if (platform != Platform::Windows) {
    out = "./";
  }
  out.append(name);
  return core::path_from_native_bytes(out);
}

bool ends_with_exe(std::string_view name) {
  return name.ends_with(".exe");
}

}  // namespace

bool is_windows_absolute(std::string_view path) {
  if (path.size() >= 3 && is_ascii_letter(path[0]) && path[1] == ':' &&
      is_windows_separator(path[2])) {
    return true;
  }
  return path.size() >= 2 && is_windows_separator(path[0]) && is_windows_separator(path[1]);
}

bool exists_as_file(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) && !ec;
}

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
