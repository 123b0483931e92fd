#pragma once
// File-system paths as text: for the user, and as the bytes the program carries native
// strings in (the command line, the environment). On POSIX systems those bytes are the
// native string itself; on Windows they are WTF-8 (core/utf16.h), which keeps any UTF-16
// string exactly, unpaired surrogates included.
#include "core/platform.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace omb_desktop::core {

// `path` as the user should see it: its text, with whatever is not valid Unicode
// replaced by U+FFFD.
[[nodiscard]] std::string display_path(const std::filesystem::path& path);

// `path`'s text when it is valid Unicode, else none.
[[nodiscard]] std::optional<std::string> path_text(const std::filesystem::path& path);

// The path whose native string `bytes` stands for, and the reverse.
[[nodiscard]] std::filesystem::path path_from_native_bytes(std::string_view bytes);
[[nodiscard]] std::string native_bytes(const std::filesystem::path& path);

// Whether the native string `path` names the same place from every current folder on
// `platform`: it starts with "/" on Linux and macOS; on Windows it is a drive with a root
// ("C:\", "C:/") or a UNC path ("\\server"), while "\dir" (the current drive's) and
// "C:dir" (that drive's current folder) are not.
[[nodiscard]] bool is_absolute_path(Platform platform, std::string_view path);

}  // namespace omb_desktop::core
