#include "process/find_in_path.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace omb_desktop::process {
namespace {

using core::Platform;

TEST(FindInPath, RealFilesFollowLinksAndSkipFoldersAndBrokenLinks) {
  testing::TempDir dir;
  for (const char* d : {"a", "b", "c", "d"}) std::filesystem::create_directories(dir / d);
  std::filesystem::create_directories(dir / "a" / "chromium");  // a folder is not a hit
  std::filesystem::create_symlink(dir / "nowhere", dir / "b" / "chromium");  // nor a broken link
  testing::write_file(dir / "real-chromium", "");
  std::filesystem::create_symlink(dir / "real-chromium",
                                  dir / "c" / "chromium");  // a link to a file is
  testing::write_file(dir / "d" / "chromium", "");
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

}  // namespace
}  // namespace omb_desktop::process
