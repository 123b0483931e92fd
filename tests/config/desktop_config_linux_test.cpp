#include "config/desktop_config.h"

#include "config/default_file.h"
#include "support/temp_dir.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <future>

namespace omb_desktop::config {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Shapes of the file system that make reading or writing fail even for root.
TEST(DesktopConfig, BadShapesAreReportedAndNothingIsRepaired) {
  TempDir dir;
  write_file(dir / "plain", "not a folder");
  const auto under_file = dir / "plain" / "desktop.json";
  auto load = DesktopConfig::load_from(under_file);
  ASSERT_FALSE(load.has_value());
  EXPECT_EQ(load.error().message(),
            "failed to read config at " + under_file.string() + ": Not a directory");
  auto save = DesktopConfig{}.save_to(under_file);
  ASSERT_FALSE(save.has_value());
  EXPECT_EQ(save.error().kind, ConfigError::Kind::Write);
  EXPECT_EQ(save.error().message().rfind("failed to write config at " + under_file.string() + ": ", 0), 0u);
  EXPECT_EQ(read_file(dir / "plain"), "not a folder");

  std::filesystem::create_directories(dir / "folder.json" / "inside");
  std::filesystem::create_directory_symlink(dir / "folder.json", dir / "link.json");
  for (const auto& path : {dir / "folder.json", dir / "link.json"}) {
    auto r = DesktopConfig::load_from(path);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().message(), "failed to read config at " + path.string() + ": Is a directory");
  }
  auto s = DesktopConfig{}.save_to(dir / "folder.json");
  ASSERT_FALSE(s.has_value());
  EXPECT_EQ(s.error().kind, ConfigError::Kind::Write);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.json" / "inside"));
}

// An immutable settings file makes the final rename fail; the old file must survive
// byte for byte.
TEST(DesktopConfig, FailedRenameLeavesTheOldFileIntact) {
  TempDir dir;
  const auto path = dir / "desktop.json";
  const std::string old = "{\"profile\": \"keep me\"}\n";
  write_file(path, old);
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  int flags = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 ||
      (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)) {
    ::close(fd);
    GTEST_SKIP() << "cannot mark files immutable here (needs root and ext4/xfs/btrfs)";
  }
  DesktopConfig changed;
  changed.profile = "new";
  auto saved = changed.save_to(path);
  flags &= ~FS_IMMUTABLE_FL;
  ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
  ::close(fd);
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error().message(),
            "failed to write config at " + path.string() + ": Operation not permitted");
  EXPECT_EQ(read_file(path), old);
}

// Only a regular file is read: a pipe must not block the program, a device must not feed
// it without end, and a file past 1 MiB is refused (exactly 1 MiB still loads).
TEST(DesktopConfig, OnlyARegularFileOfAtMostOneMebibyteIsRead) {
  TempDir dir;
  const auto fifo = dir / "fifo.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto pending = std::async(std::launch::async, [&] { return DesktopConfig::load_from(fifo); });
  if (pending.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
    ::close(::open(fifo.c_str(), O_WRONLY));  // lets the blocked reader go
    pending.wait();
    FAIL() << "loading from a FIFO blocked";
  }
  const std::string limit_text = "{}" + std::string((std::size_t{1} << 20) - 2, ' ');
  write_file(dir / "limit.json", limit_text);
  write_file(dir / "over.json", limit_text + " ");

  struct Case {
    std::filesystem::path path;
    std::string_view cause;  // empty when the file loads
  };
  const Case cases[] = {
      {fifo, "not a regular file"},
      {"/dev/null", "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {dir / "limit.json", ""},
      {dir / "over.json", "file is larger than 1 MiB"},
  };
  for (const auto& c : cases) {
    auto r = c.path == fifo ? pending.get() : DesktopConfig::load_from(c.path);
    if (c.cause.empty()) {
      ASSERT_TRUE(r.has_value()) << c.path << ": " << r.error().message();
      EXPECT_EQ(*r, DesktopConfig{});
      continue;
    }
    ASSERT_FALSE(r.has_value()) << c.path;
    EXPECT_EQ(r.error().kind, ConfigError::Kind::Read);
    EXPECT_EQ(r.error().message(),
              "failed to read config at " + c.path.string() + ": " + std::string(c.cause));
    EXPECT_EQ(r.error().causes(), std::vector<std::string>{std::string(c.cause)});
  }
  // Nor is anything but a regular file replaced by a save.
  auto saved = DesktopConfig{}.save_to(fifo);
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error().message(),
            "failed to write config at " + fifo.string() + ": not a regular file");
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::ranges::sort(names);
  return names;
}

unsigned mode_of(const std::filesystem::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 0777;
}

TEST(DesktopConfig, SaveKeepsTheFilesPermissionsAndMakesNewFilesPrivate) {
  struct Case {
    std::optional<unsigned> before;  // none: no file yet
    unsigned after;
  };
  const Case cases[] = {{std::nullopt, 0600}, {0600, 0600}, {0640, 0640}, {0644, 0644}};
  for (const auto& c : cases) {
    TempDir dir;
    const auto path = dir / "desktop.json";
    if (c.before) {
      write_file(path, "{}");
      std::filesystem::permissions(path, static_cast<std::filesystem::perms>(*c.before));
    }
    ASSERT_TRUE(DesktopConfig{}.save_to(path).has_value());
    EXPECT_EQ(mode_of(path), c.after) << std::oct << c.before.value_or(0);
    EXPECT_EQ(read_file(path), kDefaultFile);
  }
}

// A settings path that is a chain of links is written through: the file at its end is
// replaced (or created), the temporary file lives beside it, and the links stay links.
TEST(DesktopConfig, SaveWritesThroughLinks) {
  TempDir dir;
  std::filesystem::create_directories(dir / "store");
  std::filesystem::create_directories(dir / "dotfiles");
  write_file(dir / "store" / "omb.json", "{}");
  std::filesystem::permissions(dir / "store" / "omb.json", std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write);
  std::filesystem::create_symlink("omb.json", dir / "store" / "hop.json");
  std::filesystem::create_symlink("../store/hop.json", dir / "dotfiles" / "desktop.json");
  std::filesystem::create_symlink(dir / "store" / "later.json", dir / "dotfiles" / "new.json");

  DesktopConfig changed;
  changed.profile = "kid";
  ASSERT_TRUE(changed.save_to(dir / "dotfiles" / "desktop.json").has_value());
  ASSERT_TRUE(changed.save_to(dir / "dotfiles" / "new.json").has_value());

  for (const char* link : {"desktop.json", "new.json"}) {
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "dotfiles" / link)) << link;
    EXPECT_EQ(*DesktopConfig::load_from(dir / "dotfiles" / link), changed) << link;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "store" / "hop.json"));
  EXPECT_EQ(read_file(dir / "store" / "omb.json"), encode(changed));
  EXPECT_EQ(read_file(dir / "store" / "later.json"), encode(changed));
  EXPECT_EQ(mode_of(dir / "store" / "omb.json"), 0600u);
  EXPECT_EQ(mode_of(dir / "store" / "later.json"), 0600u);
  EXPECT_EQ(names_in(dir / "store"),
            (std::vector<std::string>{"hop.json", "later.json", "omb.json"}));
  EXPECT_EQ(names_in(dir / "dotfiles"), (std::vector<std::string>{"desktop.json", "new.json"}));
}

// Another user of a shared folder may plant a link where a save would put its temporary
// file; the save must never write through it.
TEST(DesktopConfig, SaveNeverWritesThroughAPlantedLink) {
  TempDir dir;
  write_file(dir / "victim", "precious\n");
  const auto planted = dir / (".desktop.json.tmp." + std::to_string(::getpid()));
  std::filesystem::create_symlink(dir / "victim", planted);
  ASSERT_TRUE(DesktopConfig{}.save_to(dir / "desktop.json").has_value());
  EXPECT_EQ(read_file(dir / "victim"), "precious\n");
  EXPECT_TRUE(std::filesystem::is_symlink(planted));
  EXPECT_EQ(read_file(dir / "desktop.json"), kDefaultFile);
}

// A write that fails part way (here the file-size limit, as a full disk would) reports
// the temporary file and removes it; the old settings stay as they were.
TEST(DesktopConfig, FailedWriteRemovesTheTemporaryFile) {
  TempDir dir;
  const auto path = dir / "desktop.json";
  const std::string old = "{\"profile\": \"keep me\"}\n";
  write_file(path, old);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16, 16};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(10);
    auto saved = DesktopConfig{}.save_to(path);
    if (saved.has_value()) ::_exit(11);
    const std::string message = saved.error().message();
    const std::string prefix = "failed to write config at " + (dir / ".desktop.json.tmp.").string();
    if (saved.error().kind != ConfigError::Kind::Write || !message.starts_with(prefix) ||
        !message.ends_with(": File too large")) {
      ::_exit(12);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no limit, 11: saved, 12: wrong error";
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"desktop.json"});
  EXPECT_EQ(read_file(path), old);
}

}  // namespace
}  // namespace omb_desktop::config

namespace omb_desktop::config {
namespace {

}  // namespace
}  // namespace omb_desktop::config
