#include "config/file_io.h"

#include "config/desktop_config.h"
#include "support/temp_dir.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace omb_desktop::config {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

// A new file is only ever created, never opened where a file already is.
TEST(FileIo, WriteNewFileCreatesOnly) {
  TempDir dir;
  ASSERT_TRUE(write_new_file(dir / "new", "text", 0600).has_value());
  EXPECT_EQ(read_file(dir / "new"), "text");
  const auto again = write_new_file(dir / "new", "other", 0600);
  ASSERT_FALSE(again.has_value());
  EXPECT_EQ(again.error(), std::errc::file_exists);
  EXPECT_EQ(read_file(dir / "new"), "text");
}

// The rename replaces the old file in one step; while another program holds the old
// file open without letting others delete it, the save fails and the old file and its
// text stay as they were.
TEST(FileIo, SaveReplacesTheFileWholeOrNotAtAll) {
  TempDir dir;
  const auto path = dir / "desktop.json";
  write_file(path, "{\"profile\": \"old\"}\n");
  DesktopConfig config;
  config.profile = "new";

  HANDLE held = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const auto refused = config.save_to(path);
  ::CloseHandle(held);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(read_file(path), "{\"profile\": \"old\"}\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "a temporary file was left";

  ASSERT_TRUE(config.save_to(path).has_value());
  EXPECT_EQ(DesktopConfig::load_from(path).value().profile, "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A folder in the settings file's place is reported, and left as it is.
TEST(FileIo, AFolderInPlaceOfTheSettingsIsAnError) {
  TempDir dir;
  std::filesystem::create_directories(dir / "desktop.json" / "inside");
  const auto loaded = DesktopConfig::load_from(dir / "desktop.json");
  ASSERT_FALSE(loaded.has_value());
  EXPECT_EQ(loaded.error().kind, ConfigError::Kind::Read);
  const auto saved = DesktopConfig{}.save_to(dir / "desktop.json");
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error().kind, ConfigError::Kind::Write);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "desktop.json" / "inside"));
}

}  // namespace
}  // namespace omb_desktop::config
