#include "window/lock.h"

#include "core/environment.h"
#include "core/path.h"

#include <windows.h>

#include <array>
#include <string>
#include <system_error>
#include <utility>

namespace omb_desktop::window {

namespace {

std::error_code last_win32_error() {
  return {static_cast<int>(::GetLastError()), std::system_category()};
}

// The temporary folder the system would name (GetTempPath reads TMP, TEMP, USERPROFILE),
// taking only full paths from the environment; else Temp in the Windows folder.
std::filesystem::path temporary_folder() {
  for (const char* name : {"TMP", "TEMP", "USERPROFILE"}) {
    if (auto value = core::environment_path(name)) return core::path_from_native_bytes(*value);
  }
  std::array<wchar_t, MAX_PATH + 1> buffer{};
  const UINT length = ::GetWindowsDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
  if (length == 0 || length >= buffer.size()) return R"(C:\Windows\Temp)";
  return std::filesystem::path(std::wstring(buffer.data(), length)) / "Temp";
}

}  // namespace

std::filesystem::path default_lock_path() {
  std::optional<std::filesystem::path> runtime_dir;
  if (auto value = core::environment_path("XDG_RUNTIME_DIR")) {
    runtime_dir = core::path_from_native_bytes(*value);
  }
  // Windows has no user number to put into the name.
  return default_lock_path_with(runtime_dir, temporary_folder(), 0);
}

std::expected<SingleInstanceLock, WindowError> SingleInstanceLock::acquire(
    const std::filesystem::path& path) {
  const std::filesystem::path parent = path.parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) return std::unexpected(WindowError::lock(path, ec));
  }

  // Opened with the ordinary sharing (others may read, write and delete it), without
  // truncation, not inherited by programs started later, and on a link itself rather
  // than its target, so that a link planted at the path can be refused below.
  HANDLE file =
      ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return std::unexpected(WindowError::lock(path, last_win32_error()));
  const auto fail = [&](std::error_code ec) {
    ::CloseHandle(file);
    return std::unexpected(WindowError::lock(path, ec));
  };
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file, &info)) return fail(last_win32_error());
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return fail({ERROR_CANT_ACCESS_FILE, std::system_category()});
  }
  // Nor is a file with other names, which the truncation and the write would reach.
  if (info.nNumberOfLinks > 1) return fail(lock_with_other_links());

  // The exclusion: a lock on a byte far past the content, so the content itself stays
  // readable; the system drops it when the handle closes or the holder dies.
  OVERLAPPED far_away{};
  far_away.Offset = MAXDWORD;
  far_away.OffsetHigh = MAXDWORD;
  if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                    &far_away)) {
    const DWORD code = ::GetLastError();
    ::CloseHandle(file);
    if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) {
      return std::unexpected(WindowError::already_running(path));
    }
    return std::unexpected(
        WindowError::lock(path, {static_cast<int>(code), std::system_category()}));
  }

  // The owner's id; failures here leave the lock held and are not worth a failed launch.
  (void)::SetEndOfFile(file);
  const std::string content = std::to_string(::GetCurrentProcessId()) + "\n";
  DWORD written = 0;
  (void)::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  return SingleInstanceLock(path, reinterpret_cast<std::intptr_t>(file));
}

void SingleInstanceLock::close() noexcept {
  if (handle_ != -1) {
    ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = -1;
  }
}

}  // namespace omb_desktop::window
