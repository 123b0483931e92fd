#pragma once
// The reader's platform pieces, besides `read_current`: reading a small file whole, with
// the operating system's reason when that fails. Implemented in reader_<platform>.cpp.
#include <expected>
#include <filesystem>
#include <string>
#include <system_error>

namespace omb_desktop::energy {

[[nodiscard]] std::expected<std::string, std::error_code> read_file_bytes(
    const std::filesystem::path& path);

}  // namespace omb_desktop::energy
