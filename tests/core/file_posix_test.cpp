#include "core/file.h"

#include "support/temp_dir.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace omb_desktop::core {
namespace {

// A pipe or a device is refused before a byte is read: a FIFO without a writer would
// block the read, and /dev/zero would feed it without end.
TEST(File, SettingsRulesRefusePipesAndDevices) {
  testing::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  const ReadRules settings{.regular_file_only = true, .at_most_1_mib = true};
  EXPECT_EQ(read_text_file(dir / "fifo", settings).error(), FileError::NotRegularFile);
  EXPECT_EQ(read_text_file("/dev/zero", settings).error(), FileError::NotRegularFile);
  EXPECT_EQ(read_text_file("/dev/null", settings).error(), FileError::NotRegularFile);
  // Without the rules, an error-free device is simply read.
  EXPECT_EQ(read_text_file("/dev/null", ReadRules{}).value_or("x"), "");
}

// The system's own message for a folder, as the report shows it.
TEST(File, AFolderSaysIsADirectory) {
  testing::TempDir dir;
  EXPECT_EQ(read_text_file(dir.path(), ReadRules{}).error().message(), "Is a directory");
}

}  // namespace
}  // namespace omb_desktop::core
