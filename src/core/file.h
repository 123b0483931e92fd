#pragma once
// Reading a whole file as UTF-8 text, with the operating system's error codes kept for
// the report. Each caller chooses what it refuses (see ReadRules).
#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <system_error>

namespace omb_desktop::core {

// The most a file read with `ReadRules::at_most_1_mib` may hold.
inline constexpr std::size_t kMaxSmallFileBytes = std::size_t{1} << 20;

// A whole-file read's own refusals, reported like the system's errors.
enum class FileError {
  NotRegularFile = 1,  // "not a regular file"
  TooLarge,            // "file is larger than 1 MiB"
  NotUtf8,             // "stream did not contain valid UTF-8"
};
[[nodiscard]] std::error_code make_error_code(FileError e) noexcept;

// What a whole-file read refuses besides the system's own failures.
struct ReadRules {
  // Anything but a regular file is NotRegularFile (a folder: EISDIR), found before a
  // byte is read, so a pipe or device never blocks the read or feeds it without end.
  bool regular_file_only = false;
  // More than kMaxSmallFileBytes, also when the file grows while it is read, is TooLarge.
  bool at_most_1_mib = false;
};

// The whole file at `path` as text; bytes that are not well-formed UTF-8 are NotUtf8.
[[nodiscard]] std::expected<std::string, std::error_code> read_text_file(
    const std::filesystem::path& path, ReadRules rules);

}  // namespace omb_desktop::core

template <>
struct std::is_error_code_enum<omb_desktop::core::FileError> : std::true_type {};
