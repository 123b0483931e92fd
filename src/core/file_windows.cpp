/*
 * Reads a whole file on Windows through a self-closing handle. It opens the file with shared
 * access and asks GetFileType whether it lies on disk. For disk files it refuses folders and, when
 * asked, oversized files from the handle's information. It then calls ReadFile in 16 KiB chunks
 * and checks UTF-8 at the end.
 */
#include "core/file.h"

#include "core/utf8.h"

#include <windows.h>

#include <cerrno>
#include <cstdint>

namespace omb_desktop::core {

namespace {

// Must be called right after the failing call, before anything else can change the thread's last
// error.
std::error_code last_error() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

// Owns one HANDLE and closes it at destruction unless it is INVALID_HANDLE_VALUE; it cannot be
// copied.
class Handle {
 public:
  explicit Handle(HANDLE handle) noexcept : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  [[nodiscard]] HANDLE get() const noexcept { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

std::expected<std::string, std::error_code> read_text_file(const std::filesystem::path& path,
                                                           ReadRules rules) {
  // Others may go on reading, writing, renaming or deleting the file meanwhile, as they
  // may on POSIX systems. FILE_FLAG_BACKUP_SEMANTICS lets a folder open, to be told apart.
  Handle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return std::unexpected(last_error());

  std::string out;
  // Only disk files count as regular; pipes and character devices do not.
  const bool on_disk = ::GetFileType(file.get()) == FILE_TYPE_DISK;
  if (rules.regular_file_only && !on_disk) return std::unexpected(make_error_code(FileError::NotRegularFile));
  // Folder and size checks run for every disk file, even without regular_file_only, so a folder is
  // always refused as EISDIR.
  if (on_disk) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.get(), &info)) return std::unexpected(last_error());
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return std::unexpected(std::error_code(EISDIR, std::generic_category()));
    }
    if (rules.at_most_1_mib) {
      // Joins the two 32-bit halves; for example, high 1 and low 0 give 4 GiB, which is refused.
      const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
      if (size > kMaxSmallFileBytes) return std::unexpected(make_error_code(FileError::TooLarge));
      out.reserve(static_cast<std::size_t>(size));
    }
  }
  char buffer[16384];
  while (true) {
    DWORD n = 0;
    if (!::ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr)) {
      // A pipe whose writer has closed ends with ERROR_BROKEN_PIPE, which is taken as the end of
      // the data.
      if (::GetLastError() == ERROR_BROKEN_PIPE) break;
      return std::unexpected(last_error());
    }
    if (n == 0) break;
    out.append(buffer, n);
    // The per-chunk check also bounds sources with no size known up front, and files that grow
    // after the size check.
    if (rules.at_most_1_mib && out.size() > kMaxSmallFileBytes) {
      return std::unexpected(make_error_code(FileError::TooLarge));
    }
  }
  // The UTF-8 check runs once on the whole text, so chunk boundaries inside a character do no
  // harm.
  if (!is_valid_utf8(out)) return std::unexpected(make_error_code(FileError::NotUtf8));
  return out;
}

}  // namespace omb_desktop::core
