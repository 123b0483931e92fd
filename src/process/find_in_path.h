#pragma once
// The executable search: where a program named like the launcher candidates or the media
// players would be found, by the rules of the platform it runs on.
#include "core/platform.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace omb_desktop::process {

// Whether a path names a program that could be started. Any error while asking counts
// as "no".
using FileTest = std::function<bool(const std::filesystem::path&)>;

// The file system's answer: a regular file after following links, and on Linux and macOS
// one that this user may execute. A file that could only fail to start (a folder, a
// document without execute permission) is not a program, so the search goes on past it.
[[nodiscard]] bool is_program_file(const std::filesystem::path& path);

// The path from which `name` would run, or nothing.
//
// Windows: a name that is absolute or contains a backslash is tested as it stands.
// Otherwise every entry of the ";"-separated search path (an entry may be written in
// double quotes, so that it can hold a ";") is tried in order, first joined with the
// name, then, unless the name ends in ".exe" (case-sensitive), joined with the name and
// ".exe".
//
// Linux and macOS: a name that contains a "/" is tested as it stands (the program
// starter does not search for such names either). Otherwise every entry of the
// ":"-separated search path is tried in order joined with the name. No suffix is ever
// added.
//
// Only entries that are full paths (core::is_absolute_path) are searched: an empty or a
// relative entry, which the system's own searches take from the current folder, is
// skipped on every platform, so that a program planted there is never found.
//
// An unset search path finds nothing but the names tested as they stand. A name that
// holds a NUL character is never found.
[[nodiscard]] std::optional<std::filesystem::path> find_in_path(
    std::string_view name, core::Platform platform, const std::optional<std::string>& path_env,
    const FileTest& is_file = is_program_file);

// The same for this process: its platform, its PATH and the real file system.
[[nodiscard]] std::optional<std::filesystem::path> find_in_path(std::string_view name);

}  // namespace omb_desktop::process
