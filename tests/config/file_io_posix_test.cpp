/*
 * Tests write_new_file on POSIX. The function must create its file and never open an existing
 * entry, whether that entry is a file, a link to a file or a dangling link. When it creates the
 * file, the mode must be exactly the one it was given.
 */
#include "config/file_io.h"

#include "support/temp_dir.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace omb_desktop::config {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

// A new file is only ever created, never opened where something already is, so a link
// planted at its name cannot redirect the write.
TEST(FileIo, WriteNewFileCreatesOnlyAndWithExactlyTheMode) {
  enum class AtName { Nothing, File, LinkToFile, DanglingLink };
  struct Case {
    AtName at_name;
    bool created;
  };
  const Case cases[] = {{AtName::Nothing, true},
                        {AtName::File, false},
                        {AtName::LinkToFile, false},
                        {AtName::DanglingLink, false}};
  // A umask of 077 would cut the requested 0640 down to 0600, so getting 0640 back shows the mode
  // is set explicitly.
  const mode_t old_umask = ::umask(077);
  for (const auto& c : cases) {
    TempDir dir;
    const auto name = dir / "new";
    write_file(dir / "other", "other");
    if (c.at_name == AtName::File) write_file(name, "old");
    if (c.at_name == AtName::LinkToFile) std::filesystem::create_symlink(dir / "other", name);
    if (c.at_name == AtName::DanglingLink) std::filesystem::create_symlink(dir / "missing", name);

    auto written = write_new_file(name, "text", 0640);
    if (c.created) {
      ASSERT_TRUE(written.has_value()) << written.error().message();
      struct stat st {};
      ASSERT_EQ(::stat(name.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0640u);
      EXPECT_EQ(read_file(name), "text");
    } else {
      ASSERT_FALSE(written.has_value());
      // Any existing entry, a dangling link included, gives file_exists, and the entry is left in
      // place.
      EXPECT_EQ(written.error(), std::errc::file_exists);
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(name)));
    }
    EXPECT_EQ(read_file(dir / "other"), "other");
    // The dangling link's target never appears, so the link was not followed.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    if (c.at_name == AtName::File) {
      EXPECT_EQ(read_file(name), "old");
    }
  }
  ::umask(old_umask);
}

}  // namespace
}  // namespace omb_desktop::config
