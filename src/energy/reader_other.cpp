#include <fstream>

#include "energy/reader.h"
#include "energy/reader_platform.h"

namespace omb_desktop::energy {

// No power-capping interface here: the counters are never read.
EnergyAvailability read_current() { return unsupported_platform_reading(); }

std::expected<std::string, std::error_code> read_file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected(std::make_error_code(std::errc::io_error));
  std::string data;
  char buffer[4096];
  while (in) {
    in.read(buffer, sizeof buffer);
    data.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return std::unexpected(std::make_error_code(std::errc::io_error));
  return data;
}

}  // namespace omb_desktop::energy
