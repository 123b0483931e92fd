#include "window/lock.h"

#include <fmt/format.h>

namespace omb_desktop::window {

std::filesystem::path default_lock_path_with(const std::optional<std::filesystem::path>& runtime_dir,
                                             const std::filesystem::path& temp_dir, std::uint32_t user_id) {
  if (runtime_dir && !runtime_dir->empty()) return *runtime_dir / "ombrevale-desktop.lock";
  return temp_dir / fmt::format("ombrevale-desktop-{}.lock", user_id);
}

SingleInstanceLock::SingleInstanceLock(SingleInstanceLock&& other) noexcept
    : path_(std::move(other.path_)), handle_(other.handle_) {
  other.handle_ = -1;
}

SingleInstanceLock& SingleInstanceLock::operator=(SingleInstanceLock&& other) noexcept {
  if (this != &other) {
    close();
    path_ = std::move(other.path_);
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

SingleInstanceLock::~SingleInstanceLock() { close(); }

}  // namespace omb_desktop::window
