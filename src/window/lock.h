#pragma once
// One desktop window per user: a lock file that records the owner's process id and is
// held open, with an exclusive lock on it, for as long as the window lives.
#include "window/window_error.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <system_error>

namespace omb_desktop::window {

// Where the lock file lies: "ombrevale-desktop.lock" in the runtime folder when one is
// given and not empty, else "ombrevale-desktop-{user_id}.lock" in the temporary folder.
// Touches no file.
[[nodiscard]] std::filesystem::path default_lock_path_with(
    const std::optional<std::filesystem::path>& runtime_dir, const std::filesystem::path& temp_dir,
    std::uint32_t user_id);

// The lock file path for this user, from XDG_RUNTIME_DIR, the temporary folder and the
// user id. Folders named by the environment count only as full paths
// (core::environment_path): POSIX takes the temporary folder from TMPDIR, else /tmp;
// Windows from TMP, TEMP or USERPROFILE, else the Windows folder's Temp.
[[nodiscard]] std::filesystem::path default_lock_path();

// The cause of the Lock error for a lock file that belongs to another user: in a shared
// temporary folder anyone can create the file first, and holding it would keep this
// user's window from ever opening.
[[nodiscard]] std::error_code lock_of_another_user();

// The cause of the Lock error for a lock file with more than one link: a hard link planted
// at the lock path (in a shared temporary folder) would have another file of the user's
// truncated and overwritten.
[[nodiscard]] std::error_code lock_with_other_links();

class SingleInstanceLock {
 public:
  // Opens (creating it and its folder when needed) the lock file, never through a
  // symbolic link, locks it, and writes this process's id into it. Another live holder
  // is AlreadyRunning; a file left by an earlier run is simply taken over. A file that
  // another user owns (Lock, lock_of_another_user) or that has other links (Lock,
  // lock_with_other_links) is refused before it is locked.
  [[nodiscard]] static std::expected<SingleInstanceLock, WindowError> acquire(
      const std::filesystem::path& path);

  SingleInstanceLock(SingleInstanceLock&& other) noexcept;
  SingleInstanceLock& operator=(SingleInstanceLock&& other) noexcept;
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;
  // Releases the lock by closing the file; the file stays with the last owner's id.
  ~SingleInstanceLock();

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  SingleInstanceLock(std::filesystem::path path, std::intptr_t handle)
      : path_(std::move(path)), handle_(handle) {}
  void close() noexcept;

  std::filesystem::path path_;
  std::intptr_t handle_ = -1;  // the platform's handle of the open file
};

}  // namespace omb_desktop::window
