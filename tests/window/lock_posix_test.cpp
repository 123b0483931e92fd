/*
 * Tests the POSIX single-instance lock and its default path. The default path uses
 * XDG_RUNTIME_DIR, else TMPDIR, else /tmp, and puts the user id in the name whenever the runtime
 * folder is not used. Each lock test calls SingleInstanceLock::acquire on a path inside a TempDir
 * and checks the result and the file left behind. On success the file holds the holder's process
 * id. When a symbolic link, a hard link or another user's file is refused, the file keeps its
 * contents. A forked holder and a started child show that only the live process that took the lock
 * holds it.
 */
#include "window/lock.h"

#include "process/process.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace omb_desktop::window {
namespace {

using testing::read_file;
using testing::ScopedEnv;
using testing::TempDir;
using testing::write_file;

// The text a successful acquire leaves in the lock file: the decimal process id and a newline.
std::string own_id() {
  return std::to_string(::getpid()) + "\n";
}

// Folders from the environment count only as full paths: a relative runtime or temporary
// folder would put the lock under whatever folder the program started in.
TEST(DefaultLockPath, RelativeFoldersFromTheEnvironmentCountAsUnset) {
  const std::string uid = std::to_string(::getuid());
  // std::nullopt stands for an unset variable, and an empty string for one that is set but empty.
  // Both fall through to the next folder.
  struct Case {
    std::optional<std::string> runtime, tmpdir;
    std::string lock;
  };
  // Traced: for {".", "tmp"} both values are relative, so /tmp is used with the uid. For {"",
  // "/var/tmp/"} the trailing slash gives no doubled separator in the result.
  const Case cases[] = {
      {"/run/user/7", "/var/tmp", "/run/user/7/ombrevale-desktop.lock"},
      {"run", "/var/tmp", "/var/tmp/ombrevale-desktop-" + uid + ".lock"},
      {"", "/var/tmp/", "/var/tmp/ombrevale-desktop-" + uid + ".lock"},
      {".", "tmp", "/tmp/ombrevale-desktop-" + uid + ".lock"},
      {std::nullopt, "", "/tmp/ombrevale-desktop-" + uid + ".lock"},
      {std::nullopt, std::nullopt, "/tmp/ombrevale-desktop-" + uid + ".lock"},
  };
  for (const Case& c : cases) {
    const ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
    const ScopedEnv tmpdir("TMPDIR", c.tmpdir);
    // The streamed values name the failing case, because one loop checks every row.
    EXPECT_EQ(default_lock_path(), c.lock)
        << c.runtime.value_or("unset") << " " << c.tmpdir.value_or("unset");
  }
}

TEST(SingleInstanceLock, HeldUntilReleasedAndReusedAfterwards) {
  TempDir dir;
  const auto path = dir / "run" / "user" / "ombrevale-desktop.lock";
  {
    // The run/user folders do not exist yet, so success here shows that acquire makes missing
    // parent folders.
    auto first = SingleInstanceLock::acquire(path);  // creates the folder chain
    ASSERT_TRUE(first.has_value()) << first.error().message();
    EXPECT_EQ(first->path(), path);
    EXPECT_EQ(read_file(path), own_id());

    // A second acquire in the same process is refused while the first is in scope.
    auto second = SingleInstanceLock::acquire(path);
    ASSERT_FALSE(second.has_value());
    EXPECT_EQ(second.error().kind, WindowError::Kind::AlreadyRunning);
    EXPECT_EQ(second.error().message(),
              "an Ombrevale desktop window is already running (lock: " + path.string() + ")");
    EXPECT_TRUE(second.error().causes().empty());
    EXPECT_EQ(read_file(path), own_id());  // the holder's id survives the attempt
  }
  EXPECT_EQ(read_file(path), own_id());  // released: the file stays with the last owner's id

  // The planted text is longer than an id. The exact match afterwards shows that acquire replaces
  // the whole file instead of writing over its start.
  write_file(path, "123456789012345678\nold\n");
  auto again = SingleInstanceLock::acquire(path);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(read_file(path), own_id());
}

TEST(SingleInstanceLock, AHolderThatDiesLeavesTheLockFree) {
  TempDir dir;
  const auto path = dir / "ombrevale-desktop.lock";
  int ready[2];
  // The pipe lets the parent wait until the child has tried the lock, so the check below cannot
  // run before the child holds it.
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    auto lock = SingleInstanceLock::acquire(path);
    // The child reports 'y' or 'n' and then pauses, holding the lock until the parent kills it.
    const char ok = lock ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    ::pause();
    ::_exit(0);
  }
  ::close(ready[1]);
  // The write end was closed above, so if the child dies without writing, read returns 0 and the
  // assert fails instead of blocking.
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(ok, 'y');
  EXPECT_EQ(read_file(path), std::to_string(holder) + "\n");

  // The lock belongs to another live process, so this is refused as AlreadyRunning.
  auto blocked = SingleInstanceLock::acquire(path);
  ASSERT_FALSE(blocked.has_value());
  EXPECT_EQ(blocked.error().kind, WindowError::Kind::AlreadyRunning);

  ::kill(holder, SIGKILL);
  // SIGKILL runs no cleanup in the holder. Waiting until it is reaped shows that the lock is freed
  // by its death alone.
  int status = 0;
  ::waitpid(holder, &status, 0);
  auto taken = SingleInstanceLock::acquire(path);
  ASSERT_TRUE(taken.has_value()) << taken.error().message();
  EXPECT_EQ(read_file(path), own_id());
}

TEST(SingleInstanceLock, ProgramsStartedWhileHoldingItDoNotInheritIt) {
  TempDir dir;
  const auto path = dir / "ombrevale-desktop.lock";
  // The lock lives only inside the lambda, so it is released on return while the sleep child it
  // started keeps running.
  auto child = [&]() -> std::expected<process::Child, process::ProcessError> {
    auto lock = SingleInstanceLock::acquire(path);
    EXPECT_TRUE(lock.has_value());
    return process::start_child("sleep", {"30"});
  }();
  ASSERT_TRUE(child.has_value());
  // The lock was released when it went out of scope, although the child still runs.
  auto again = SingleInstanceLock::acquire(path);
  EXPECT_TRUE(again.has_value());
  ::kill(static_cast<pid_t>(child->id), SIGKILL);
  (void)process::wait_for_child(*child);
}

TEST(SingleInstanceLock, ASymbolicLinkAtThePathIsRefusedAndItsTargetUntouched) {
  TempDir dir;
  const auto target = dir / "precious.txt";
  write_file(target, "keep me\n");
  const auto path = dir / "ombrevale-desktop.lock";
  std::filesystem::create_symlink(target, path);
  auto lock = SingleInstanceLock::acquire(path);
  ASSERT_FALSE(lock.has_value());
  EXPECT_EQ(lock.error().kind, WindowError::Kind::Lock);
  // The expected reason is built from ELOOP with the system category, so the test does not depend
  // on the platform's wording.
  const std::string reason = std::error_code(ELOOP, std::system_category()).message();
  EXPECT_EQ(lock.error().message(),
            "failed to acquire single-instance lock at " + path.string() + ": " + reason);
  EXPECT_EQ(lock.error().causes(), (std::vector<std::string>{reason}));
  EXPECT_EQ(read_file(target), "keep me\n");
}

// A hard link planted at the lock path (possible in a shared temporary folder where links
// to other users' files are not restricted) would have the linked file truncated.
TEST(SingleInstanceLock, AFileWithOtherLinksIsRefusedAndLeftAsItIs) {
  TempDir dir;
  const auto precious = dir / "precious.txt";
  write_file(precious, "keep me\n");
  const auto path = dir / "ombrevale-desktop.lock";
  std::filesystem::create_hard_link(precious, path);
  auto lock = SingleInstanceLock::acquire(path);
  ASSERT_FALSE(lock.has_value());
  EXPECT_EQ(lock.error().kind, WindowError::Kind::Lock);
  EXPECT_EQ(lock.error().message(), "failed to acquire single-instance lock at " + path.string() +
                                        ": the lock file has other links");
  EXPECT_EQ(lock.error().causes(), (std::vector<std::string>{"the lock file has other links"}));
  EXPECT_EQ(read_file(precious), "keep me\n");
  // Once it is the only name of its file, it is the lock again.
  std::filesystem::remove(precious);
  auto taken = SingleInstanceLock::acquire(path);
  ASSERT_TRUE(taken.has_value()) << taken.error().message();
  EXPECT_EQ(read_file(path), own_id());
}

TEST(SingleInstanceLock, AFileOfAnotherUserIsRefusedAndLeftAsItIs) {
  // As root the file is handed to another user. Otherwise the null device (root's, open
  // to everyone) stands in for a file that someone else planted.
  TempDir dir;
  // The name only matters in the root case. Otherwise the path is replaced below.
  std::filesystem::path path = dir / "ombrevale-desktop-1000.lock";
  if (::geteuid() == 0) {
    write_file(path, "4242\n");
    ASSERT_EQ(::chown(path.c_str(), 4242, 4242), 0);
  } else {
    path = "/dev/null";
  }
  auto lock = SingleInstanceLock::acquire(path);
  ASSERT_FALSE(lock.has_value());
  EXPECT_EQ(lock.error().kind, WindowError::Kind::Lock);
  EXPECT_EQ(lock.error().message(), "failed to acquire single-instance lock at " + path.string() +
                                        ": the lock file belongs to another user");
  EXPECT_EQ(lock.error().causes(),
            (std::vector<std::string>{"the lock file belongs to another user"}));
  // Only the root case has planted contents to check.
  if (::geteuid() == 0) {
    EXPECT_EQ(read_file(path), "4242\n");
  }
}

TEST(SingleInstanceLock, AFolderThatCannotBeMadeIsALockError) {
  TempDir dir;
  write_file(dir / "file", "");
  // A regular file sits where a folder is needed, so the folder chain cannot be made.
  const auto path = dir / "file" / "sub" / "ombrevale-desktop.lock";
  auto lock = SingleInstanceLock::acquire(path);
  ASSERT_FALSE(lock.has_value());
  EXPECT_EQ(lock.error().kind, WindowError::Kind::Lock);
  // Only the prefix is checked, because the system's reason text varies.
  EXPECT_TRUE(lock.error().message().starts_with("failed to acquire single-instance lock at " +
                                                 path.string() + ": "));
  EXPECT_EQ(lock.error().causes().size(), 1u);
}

TEST(SingleInstanceLock, ABareFileNameOpensInTheCurrentFolder) {
  TempDir dir;
  const auto before = std::filesystem::current_path();
  // The bare name has no parent folder, so acquire must not try to create one.
  std::filesystem::current_path(dir.path());
  {
    auto lock = SingleInstanceLock::acquire("ombrevale-desktop.lock");
    EXPECT_TRUE(lock.has_value());
  }
  // The folder is restored before the checks, so a failed assert does not leave later tests in the
  // temporary folder.
  std::filesystem::current_path(before);
  EXPECT_EQ(read_file(dir / "ombrevale-desktop.lock"), own_id());
  // Exactly one entry shows that acquire created nothing beside the lock file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace omb_desktop::window
