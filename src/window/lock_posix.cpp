#include "window/lock.h"

#include "core/environment.h"
#include "core/error.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace omb_desktop::window {

std::filesystem::path default_lock_path() {
  std::optional<std::filesystem::path> runtime_dir;
  if (auto value = core::environment_path("XDG_RUNTIME_DIR")) runtime_dir = std::move(*value);
  // The temporary folder: TMPDIR when it is a full path, else /tmp.
  const std::filesystem::path temp_dir = core::environment_path("TMPDIR").value_or("/tmp");
  return default_lock_path_with(runtime_dir, temp_dir, static_cast<std::uint32_t>(::getuid()));
}

std::expected<SingleInstanceLock, WindowError> SingleInstanceLock::acquire(
    const std::filesystem::path& path) {
  const std::filesystem::path parent = path.parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) return std::unexpected(WindowError::lock(path, ec));
  }

  // No truncation on open: the file may belong to a live window whose id must survive
  // until the lock below says otherwise. O_NOFOLLOW keeps the truncation and the write
  // on the lock file itself even in a shared temporary folder; O_CLOEXEC keeps the
  // browser (and anything else started later) from inheriting the lock.
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return std::unexpected(WindowError::lock(path, core::last_os_error()));

  // Only a file of this user's own is its lock: one that another user created first (the
  // temporary folder is shared) is refused rather than waited on, truncated or written.
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    const std::error_code ec = core::last_os_error();
    ::close(fd);
    return std::unexpected(WindowError::lock(path, ec));
  }
  if (status.st_uid != ::geteuid()) {
    ::close(fd);
    return std::unexpected(WindowError::lock(path, lock_of_another_user()));
  }
  // Nor is a file with other names: the truncation and the write below would reach another
  // file of the user's through a hard link planted at the path.
  if (status.st_nlink > 1) {
    ::close(fd);
    return std::unexpected(WindowError::lock(path, lock_with_other_links()));
  }

  // The exclusion: an exclusive lock on the open file, held until the file is closed.
  // The system drops it when the holder dies, so a file left by a dead window is free.
  int locked = -1;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const std::error_code ec = core::last_os_error();
    ::close(fd);
    if (ec == std::errc::operation_would_block || ec == std::errc::resource_unavailable_try_again) {
      return std::unexpected(WindowError::already_running(path));
    }
    return std::unexpected(WindowError::lock(path, ec));
  }

  // The owner's id; failures here leave the lock held and are not worth a failed launch.
  (void)::ftruncate(fd, 0);
  const std::string content = std::to_string(::getpid()) + "\n";
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = ::pwrite(fd, content.data() + written, content.size() - written,
                               static_cast<off_t>(written));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  return SingleInstanceLock(path, fd);
}

void SingleInstanceLock::close() noexcept {
  if (handle_ >= 0) {
    ::close(static_cast<int>(handle_));
    handle_ = -1;
  }
}

}  // namespace omb_desktop::window
