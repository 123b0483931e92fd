#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "energy/reader.h"
#include "energy/reader_platform.h"

namespace omb_desktop::energy {

EnergyAvailability read_current() { return read_rapl_from_dir(std::filesystem::path(kPowercapDir)); }

std::expected<std::string, std::error_code> read_file_bytes(const std::filesystem::path& path) {
  auto failure = [](int err) {
    return std::unexpected(std::error_code(err, std::system_category()));
  };
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return failure(errno);

  std::string data;
  char buffer[4096];
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return failure(err);
    }
    if (n == 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return data;
}

}  // namespace omb_desktop::energy
