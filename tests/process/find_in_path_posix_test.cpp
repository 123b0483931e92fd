#include "process/find_in_path.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace omb_desktop::process {
namespace {

using core::Platform;

// A file this user may execute: only such a file is a program.
void write_program(const std::filesystem::path& path) {
  testing::write_file(path, "#!/bin/sh\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

TEST(FindInPath, RealFilesFollowLinksAndSkipFoldersAndBrokenLinks) {
  testing::TempDir dir;
  for (const char* d : {"a", "b", "c", "d"}) std::filesystem::create_directories(dir / d);
  std::filesystem::create_directories(dir / "a" / "chromium");  // a folder is not a hit
  std::filesystem::create_symlink(dir / "nowhere", dir / "b" / "chromium");  // nor a broken link
  write_program(dir / "real-chromium");
  std::filesystem::create_symlink(dir / "real-chromium",
                                  dir / "c" / "chromium");  // a link to a file is
  write_program(dir / "d" / "chromium");
  const std::string path = (dir / "a").string() + ":" + (dir / "b").string() + ":" +
                           (dir / "c").string() + ":" + (dir / "d").string();

  EXPECT_EQ(find_in_path("chromium", Platform::Linux, path), dir / "c" / "chromium");
  EXPECT_EQ(find_in_path("brave", Platform::Linux, path), std::nullopt);
  EXPECT_EQ(find_in_path((dir / "c" / "chromium").string(), Platform::Linux, std::nullopt),
            dir / "c" / "chromium");
  EXPECT_EQ(find_in_path((dir / "a" / "chromium").string(), Platform::Linux, path), std::nullopt);
  // Beneath a file, asking fails (not a directory): a miss, not an error.
  EXPECT_EQ(find_in_path("x", Platform::Linux, (dir / "real-chromium").string()), std::nullopt);
  // A name with a NUL in it is a miss, not the program named by the text before the NUL.
  using namespace std::string_literals;
  for (const std::string& name :
       {"chromium\0-evil"s, (dir / "d" / "chromium").string() + "\0x"s, "\0"s}) {
    EXPECT_EQ(find_in_path(name, Platform::Linux, path), std::nullopt) << name.size();
  }
}

// A file that cannot be executed could only fail to start: the search goes on past it,
// to the next folder or, for a name that stands by itself, finds nothing.
TEST(FindInPath, FilesThatCannotBeExecutedAreNoPrograms) {
  testing::TempDir dir;
  for (const char* d : {"a", "b", "c"}) std::filesystem::create_directories(dir / d);
  testing::write_file(dir / "a" / "mpv", "not a program");  // no execute permission
  testing::write_file(dir / "real-mpv", "");
  std::filesystem::create_symlink(dir / "real-mpv", dir / "b" / "mpv");  // nor has its target
  write_program(dir / "c" / "mpv");
  const std::string path =
      (dir / "a").string() + ":" + (dir / "b").string() + ":" + (dir / "c").string();
  EXPECT_EQ(find_in_path("mpv", Platform::Linux, path), dir / "c" / "mpv");
  EXPECT_EQ(find_in_path((dir / "a" / "mpv").string(), Platform::Linux, path), std::nullopt);
  EXPECT_FALSE(is_program_file(dir / "a" / "mpv"));
  EXPECT_FALSE(is_program_file(dir / "b" / "mpv"));
  EXPECT_FALSE(is_program_file(dir / "a"));  // a folder may be executable, but is no program
  EXPECT_TRUE(is_program_file(dir / "c" / "mpv"));
}

}  // namespace
}  // namespace omb_desktop::process
