#pragma once
// The few file operations the settings file needs, with the operating system's error
// codes kept for the report.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace omb_desktop::config {

// The whole file as bytes.
[[nodiscard]] std::expected<std::string, std::error_code> read_text_file(
    const std::filesystem::path& path);

// Creates or truncates the file and writes `bytes` to it.
[[nodiscard]] std::expected<void, std::error_code> write_file(const std::filesystem::path& path,
                                                              std::string_view bytes);

// Renames `from` onto `to`, replacing an existing file.
[[nodiscard]] std::expected<void, std::error_code> rename_file(const std::filesystem::path& from,
                                                               const std::filesystem::path& to);

[[nodiscard]] unsigned long current_process_id() noexcept;

}  // namespace omb_desktop::config
