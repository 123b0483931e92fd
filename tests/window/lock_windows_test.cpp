/*
 * Tests the Windows lock and its default path. The name always carries user id 0, and the folder
 * comes from full paths in TMP, TEMP, then USERPROFILE, with XDG_RUNTIME_DIR ignored when
 * relative. The lock tests mirror the POSIX ones: a held lock refuses a second acquire, a released
 * lock can be taken again with its file rewritten, and a hard-linked file is refused unchanged.
 */
#include "window/lock.h"

#include "core/path.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace omb_desktop::window {
namespace {

using testing::read_file;
using testing::ScopedEnv;
using testing::TempDir;
using testing::write_file;

std::string own_id() {
  return std::to_string(::GetCurrentProcessId()) + "\n";
}

TEST(DefaultLockPathWindows, TheTemporaryFolderWithUserIdZero) {
  TempDir dir;
  ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  // TMP and TEMP both point at the same temporary folder, so the result does not depend on which
  // one is read first.
  ScopedEnv tmp("TMP", core::native_bytes(dir.path()));
  ScopedEnv temp("TEMP", core::native_bytes(dir.path()));
  EXPECT_EQ(default_lock_path(), dir / "ombrevale-desktop-0.lock");
}

// Folders from the environment count only as full paths.
TEST(DefaultLockPathWindows, RelativeFoldersFromTheEnvironmentCountAsUnset) {
  TempDir dir;
  ScopedEnv runtime("XDG_RUNTIME_DIR", "run");
  ScopedEnv tmp("TMP", "tmp");
  ScopedEnv temp("TEMP", core::native_bytes(dir.path()));
  EXPECT_EQ(default_lock_path(), dir / "ombrevale-desktop-0.lock");
  // A path rooted without a drive is not a full path, so TEMP counts as unset and USERPROFILE is
  // used.
  ScopedEnv no_temp("TEMP", R"(\Temp)");
  ScopedEnv profile("USERPROFILE", core::native_bytes(dir / "profile"));
  EXPECT_EQ(default_lock_path(), dir / "profile" / "ombrevale-desktop-0.lock");
}

TEST(SingleInstanceLockWindows, HeldUntilReleasedAndReusedAfterwards) {
  TempDir dir;
  const auto path = dir / "a" / "b" / "ombrevale-desktop-0.lock";
  {
    auto first = SingleInstanceLock::acquire(path);
    ASSERT_TRUE(first.has_value()) << first.error().message();
    EXPECT_EQ(read_file(path), own_id());  // others may read it meanwhile
    // The same process asking again while holding the lock is refused as AlreadyRunning.
    auto second = SingleInstanceLock::acquire(path);
    ASSERT_FALSE(second.has_value());
    EXPECT_EQ(second.error().kind, WindowError::Kind::AlreadyRunning);
  }
  // The leftover text is longer than an id, so the exact match below shows the whole file is
  // replaced.
  write_file(path, "123456789012345678\nold\n");
  auto again = SingleInstanceLock::acquire(path);
  ASSERT_TRUE(again.has_value()) << again.error().message();
  EXPECT_EQ(read_file(path), own_id());
}

TEST(SingleInstanceLockWindows, AFileWithOtherLinksIsRefusedAndLeftAsItIs) {
  TempDir dir;
  const auto precious = dir / "precious.txt";
  write_file(precious, "keep me\n");
  const auto path = dir / "ombrevale-desktop-0.lock";
  // The planted hard link makes the lock path a second name of precious.txt.
  std::filesystem::create_hard_link(precious, path);
  auto lock = SingleInstanceLock::acquire(path);
  ASSERT_FALSE(lock.has_value());
  EXPECT_EQ(lock.error().kind, WindowError::Kind::Lock);
  EXPECT_EQ(lock.error().causes(), (std::vector<std::string>{"the lock file has other links"}));
  EXPECT_EQ(read_file(precious), "keep me\n");
}

}  // namespace
}  // namespace omb_desktop::window
