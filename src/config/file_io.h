#pragma once
// The few file operations the settings file needs besides reading it (core/file.h), with
// the operating system's error codes kept for the report.
#include "core/file.h"

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace omb_desktop::config {

// How the settings file is read: only a regular file, of at most 1 MiB.
inline constexpr core::ReadRules kSettingsFileRules{.regular_file_only = true,
                                                    .at_most_1_mib = true};

// `path` itself, or, when it is a symbolic link, the end of its chain of links (which
// need not exist).
[[nodiscard]] std::expected<std::filesystem::path, std::error_code> resolve_links(
    const std::filesystem::path& path);

// The permission bits of the file at `path`, or none when there is no file. A folder is
// EISDIR and anything else that is not a regular file is core::FileError::NotRegularFile.
[[nodiscard]] std::expected<std::optional<unsigned>, std::error_code> file_permissions(
    const std::filesystem::path& path);

// Creates `path`, which must not exist yet (not even as a link), with exactly the
// permission bits `mode`, writes `bytes` and flushes them to the disk. On any failure
// after creating it the file is removed again; EEXIST means the name is taken.
[[nodiscard]] std::expected<void, std::error_code> write_new_file(const std::filesystem::path& path,
                                                                  std::string_view bytes,
                                                                  unsigned mode);

// Renames `from` onto `to`, replacing an existing file.
[[nodiscard]] std::expected<void, std::error_code> rename_file(const std::filesystem::path& from,
                                                               const std::filesystem::path& to);

// Removes a file, ignoring any failure (for cleaning up after an error).
void remove_file(const std::filesystem::path& path) noexcept;

// Flushes a folder's entries (a completed rename) to the disk.
[[nodiscard]] std::expected<void, std::error_code> sync_folder(const std::filesystem::path& folder);

// Fills `bytes` from the system's random source, for names others cannot guess.
[[nodiscard]] std::expected<void, std::error_code> random_bytes(std::span<unsigned char> bytes);

}  // namespace omb_desktop::config
