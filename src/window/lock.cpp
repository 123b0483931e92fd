/*
 * Holds the platform-independent half of the single-instance lock: where the lock file lies, the
 * error codes for refused lock files, and moving and destroying SingleInstanceLock. acquire and
 * close are defined once per platform, and the destructor and move assignment rely on close.
 */
#include "window/lock.h"

#include <fmt/format.h>

#include <string>

namespace omb_desktop::window {

namespace {

// Any code other than kOtherLinks, kAnotherUser included, reads as the other-user message.
class LockCategory final : public std::error_category {
 public:
  [[nodiscard]] const char* name() const noexcept override { return "single-instance lock"; }
  [[nodiscard]] std::string message(int condition) const override {
    if (condition == kOtherLinks) return "the lock file has other links";
    return "the lock file belongs to another user";
  }

  static constexpr int kAnotherUser = 1;
  static constexpr int kOtherLinks = 2;
};

// A single static instance, so codes made by separate calls compare equal.
const LockCategory& lock_category() {
  static const LockCategory category;
  return category;
}

}  // namespace

std::error_code lock_of_another_user() {
  return {LockCategory::kAnotherUser, lock_category()};
}

std::error_code lock_with_other_links() {
  return {LockCategory::kOtherLinks, lock_category()};
}

std::filesystem::path default_lock_path_with(
    const std::optional<std::filesystem::path>& runtime_dir, const std::filesystem::path& temp_dir,
    std::uint32_t user_id) {
  // An empty runtime folder counts as absent. For example, "/run/user/1000" gives
  // "/run/user/1000/ombrevale-desktop.lock"; with none, "/tmp" and user 1000 give
  // "/tmp/ombrevale-desktop-1000.lock".
  if (runtime_dir && !runtime_dir->empty()) return *runtime_dir / "ombrevale-desktop.lock";
  return temp_dir / fmt::format("ombrevale-desktop-{}.lock", user_id);
}

SingleInstanceLock::SingleInstanceLock(SingleInstanceLock&& other) noexcept
    : path_(std::move(other.path_)), handle_(other.handle_) {
  // The source gives up its handle, so only one object ever closes the file.
  other.handle_ = -1;
}

SingleInstanceLock& SingleInstanceLock::operator=(SingleInstanceLock&& other) noexcept {
  if (this != &other) {
    // Releases this object's own lock before taking over the other's; the self-check keeps the
    // kept handle from being closed.
    close();
    path_ = std::move(other.path_);
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

SingleInstanceLock::~SingleInstanceLock() {
  close();
}

}  // namespace omb_desktop::window
