#include "process/process.h"

#include "support/descendants.h"
#include "support/fake_programs.h"
#include "support/temp_dir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace omb_desktop::process {
namespace {

using namespace std::chrono_literals;
using testing::FakePrograms;
using testing::TempDir;

// A descriptor of this process that a started program would inherit if nothing closed
// it: open without close-on-exec, like one this program itself inherited.
class InheritableDescriptor {
 public:
  explicit InheritableDescriptor(const std::filesystem::path& file)
      : fd_(::open(file.c_str(), O_RDWR | O_CREAT, 0600)) {}
  ~InheritableDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  InheritableDescriptor(const InheritableDescriptor&) = delete;
  InheritableDescriptor& operator=(const InheritableDescriptor&) = delete;
  [[nodiscard]] int fd() const { return fd_; }

 private:
  int fd_;
};

TEST(StartChild, ChildrenGetTheStandardDescriptorsOnly) {
  TempDir dir;
  FakePrograms fakes;
  fakes.add_recorder("browser");
  fakes.add_recorder("player");
  const InheritableDescriptor extra(dir / "inheritable");
  ASSERT_GE(extra.fd(), 3);

  auto child = start_child((fakes.bin() / "browser").string(), {"a"});
  ASSERT_TRUE(child.has_value());
  EXPECT_EQ(wait_for_child(*child), (ChildEnd{.signalled = false, .code = 0}));
  ASSERT_TRUE(start_detached((fakes.bin() / "player").string(), {"b"}).has_value());

  const std::vector<std::string> standard = {"0", "1", "2"};
  for (const char* name : {"browser", "player"}) {
    SCOPED_TRACE(name);
    const auto runs = fakes.wait_for_runs(name, 1, 10s);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].descriptors, standard);
    EXPECT_EQ(runs[0].streams, (std::vector<std::string>{"/dev/null", "/dev/null", "/dev/null"}));
  }
}

TEST(StartChild, HowTheChildEndedIsReported) {
  FakePrograms fakes;
  fakes.add_script("ends", "case $1 in exit*) exit ${1#exit} ;; *) kill -$1 $$ ;; esac");
  struct Case {
    std::string how;
    ChildEnd end;
  };
  const Case cases[] = {
      {"exit0", {.signalled = false, .code = 0}},
      {"exit3", {.signalled = false, .code = 3}},
      {"KILL", {.signalled = true, .code = SIGKILL}},
      // A signal this program ignores is back at its default action in the child.
      {"PIPE", {.signalled = true, .code = SIGPIPE}},
  };
  const auto old_pipe = ::signal(SIGPIPE, SIG_IGN);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    auto child = start_child((fakes.bin() / "ends").string(), {c.how});
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(wait_for_child(*child), c.end);
  }
  ::signal(SIGPIPE, old_pipe);
  EXPECT_EQ(wait_for_child(Child{::getpid()}), std::nullopt);  // not a child: the wait fails
}

TEST(StartChild, ANulInTheProgramOrAnArgumentIsRefused) {
  using namespace std::string_literals;
  const testing::Descendants spawned;
  FakePrograms fakes;
  fakes.add_recorder("prog");
  const std::string prog = (fakes.bin() / "prog").string();
  const auto refused = [](const auto& started) {
    return !started.has_value() && started.error().kind == ProcessError::Kind::Spawn &&
           started.error().os_error == std::error_code(EINVAL, std::system_category());
  };
  EXPECT_TRUE(refused(start_child(prog + "\0-x"s, {})));
  EXPECT_TRUE(refused(start_child(prog, {"ok", "a\0b"s})));
  EXPECT_TRUE(refused(start_detached(prog + "\0"s, {})));
  ASSERT_TRUE(spawned.wait_until_all_ended(10s));
  EXPECT_TRUE(fakes.runs("prog").empty());
}

// A program planted in the current folder never stands in for the one on PATH, whatever
// empty or relative entries PATH holds: the system's own search would take those from the
// current folder.
TEST(StartChild, NeverRunsAProgramFromTheCurrentFolder) {
  const testing::Descendants spawned;
  FakePrograms fakes;
  FakePrograms planted;
  fakes.add_recorder("mpv");
  planted.add_recorder("mpv");
  planted.add_recorder("vlc");
  const std::string bin = fakes.bin().string();
  const std::vector<std::string> paths = {":" + bin, ".:" + bin, "../bin:" + bin};
  struct InFolder {
    std::filesystem::path before = std::filesystem::current_path();
    explicit InFolder(const std::filesystem::path& dir) { std::filesystem::current_path(dir); }
    ~InFolder() { std::filesystem::current_path(before); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;
  };
  std::optional<InFolder> in_planted(std::in_place, planted.bin());
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const testing::ScopedEnv env("PATH", path);
    auto child = start_child("mpv", {"x"});
    if (child) {
      (void)wait_for_child(*child);
    } else {
      ADD_FAILURE() << child.error().message();
    }
    // Only the planted one has this name: nothing is found.
    auto missing = start_detached("vlc", {});
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().os_error, std::error_code(ENOENT, std::system_category()));
  }
  in_planted.reset();
  ASSERT_TRUE(spawned.wait_until_all_ended(10s));
  EXPECT_EQ(fakes.runs("mpv").size(), paths.size());
  EXPECT_TRUE(planted.runs("mpv").empty());
  EXPECT_TRUE(planted.runs("vlc").empty());
}

}  // namespace
}  // namespace omb_desktop::process
