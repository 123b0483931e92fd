/*
 * Reads a whole file on POSIX through a self-closing descriptor. It opens the file and, when a
 * rule asks, uses fstat to refuse non-regular or oversized files before any read. It then reads 16
 * KiB chunks to the end and accepts only valid UTF-8.
 */
#include "core/file.h"

#include "core/error.h"
#include "core/file_descriptor.h"
#include "core/utf8.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace omb_desktop::core {

std::expected<std::string, std::error_code> read_text_file(const std::filesystem::path& path,
                                                           ReadRules rules) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below anyway.
  const int flags = O_RDONLY | O_CLOEXEC | (rules.regular_file_only ? O_NOCTTY | O_NONBLOCK : 0);
  int raw = -1;
  // Retries open whenever a signal interrupts it.
  do {
    raw = ::open(path.c_str(), flags);
  } while (raw < 0 && errno == EINTR);
  FileDescriptor fd(raw);
  if (fd.get() < 0) return std::unexpected(last_os_error());

  std::string out;
  if (rules.regular_file_only || rules.at_most_1_mib) {
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return std::unexpected(last_os_error());
    // A folder is reported as the system's EISDIR; any other non-regular file is reported as
    // NotRegularFile.
    if (rules.regular_file_only && !S_ISREG(st.st_mode)) {
      if (S_ISDIR(st.st_mode))
        return std::unexpected(std::error_code(EISDIR, std::system_category()));
      return std::unexpected(make_error_code(FileError::NotRegularFile));
    }
    if (rules.at_most_1_mib) {
      // A negative st_size counts as too large. Reserving the reported size spares regrowth while
      // reading.
      if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > kMaxSmallFileBytes) {
        return std::unexpected(make_error_code(FileError::TooLarge));
      }
      out.reserve(static_cast<std::size_t>(st.st_size));
    }
  }
  char buffer[16384];
  while (true) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      // An interrupted read is simply retried.
      if (errno == EINTR) continue;
      return std::unexpected(last_os_error());
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
    // Checked again per chunk because the file may grow after fstat. For example, a 1 MiB file
    // that gains bytes before the read fails here.
    if (rules.at_most_1_mib && out.size() > kMaxSmallFileBytes) {
      return std::unexpected(make_error_code(FileError::TooLarge));
    }
  }
  // Validity is judged only on the complete text, so a multi-byte character split across chunks is
  // not refused.
  if (!is_valid_utf8(out)) return std::unexpected(make_error_code(FileError::NotUtf8));
  return out;
}

}  // namespace omb_desktop::core
