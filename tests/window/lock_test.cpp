/*
 * Checks default_lock_path_with directly with a given runtime folder, temporary folder and user
 * id. An empty runtime path falls back to the temporary folder.
 */
#include "window/lock.h"

#include <gtest/gtest.h>

namespace omb_desktop::window {
namespace {

TEST(DefaultLockPath, RuntimeFolderElseTemporaryFolderWithTheUserId) {
  EXPECT_EQ(default_lock_path_with(std::filesystem::path("/run/user/1000"), "/tmp", 1000),
            "/run/user/1000/ombrevale-desktop.lock");
  EXPECT_EQ(default_lock_path_with(std::filesystem::path(""), "/tmp", 1000),
            "/tmp/ombrevale-desktop-1000.lock");
  EXPECT_EQ(default_lock_path_with(std::nullopt, "/var/tmp", 0),
            "/var/tmp/ombrevale-desktop-0.lock");
  // The largest 32-bit id is written in full decimal.
  EXPECT_EQ(default_lock_path_with(std::nullopt, "/tmp", 4294967295u),
            "/tmp/ombrevale-desktop-4294967295.lock");
}

}  // namespace
}  // namespace omb_desktop::window
