#include "config/file_io.h"

#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <cerrno>

namespace omb_desktop::config {

namespace {

// Links followed at most, as the system does for a path.
constexpr int kMaxLinks = 63;

std::error_code last_error() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

}  // namespace

std::expected<std::filesystem::path, std::error_code> resolve_links(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(current, ec);
    if (status.type() == std::filesystem::file_type::not_found) return current;
    if (ec) return std::unexpected(ec);
    if (status.type() != std::filesystem::file_type::symlink) return current;
    std::filesystem::path target = std::filesystem::read_symlink(current, ec);
    if (ec) return std::unexpected(ec);
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return std::unexpected(std::error_code(ELOOP, std::generic_category()));
}

// Windows keeps a file's access rules in its access list, which a new file inherits from
// its folder; there are no permission bits to keep. An existing file answers 0600.
std::expected<std::optional<unsigned>, std::error_code> file_permissions(const std::filesystem::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
    return std::unexpected(std::error_code(static_cast<int>(error), std::system_category()));
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::unexpected(std::error_code(EISDIR, std::generic_category()));
  }
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return std::unexpected(make_error_code(core::FileError::NotRegularFile));
  return 0600u;
}

std::expected<void, std::error_code> write_new_file(const std::filesystem::path& path, std::string_view bytes,
                                                    unsigned /*mode*/) {
  // CREATE_NEW refuses an existing name, a link there included; nobody else may open the
  // file until it is complete.
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::unexpected(last_error());
  auto fail = [&](std::error_code ec) {
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
    ::DeleteFileW(path.c_str());
    return std::unexpected(ec);
  };
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) return fail(last_error());
    bytes.remove_prefix(written);
  }
  if (!::FlushFileBuffers(file)) return fail(last_error());
  const BOOL closed = ::CloseHandle(file);
  file = INVALID_HANDLE_VALUE;
  if (!closed) return fail(last_error());
  return {};
}

std::expected<void, std::error_code> rename_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  // WRITE_THROUGH: the call returns once the new name is on the disk.
  if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return std::unexpected(last_error());
  }
  return {};
}

void remove_file(const std::filesystem::path& path) noexcept { ::DeleteFileW(path.c_str()); }

// The rename was written through already (rename_file).
std::expected<void, std::error_code> sync_folder(const std::filesystem::path& /*folder*/) { return {}; }

std::expected<void, std::error_code> random_bytes(std::span<unsigned char> bytes) {
  const NTSTATUS status =
      ::BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  if (status < 0) return std::unexpected(std::error_code(EIO, std::generic_category()));
  return {};
}

}  // namespace omb_desktop::config
