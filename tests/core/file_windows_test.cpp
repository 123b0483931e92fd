#include "core/file.h"

#include <gtest/gtest.h>

namespace omb_desktop::core {
namespace {

// A device is refused before a byte is read.
TEST(File, SettingsRulesRefuseDevices) {
  const ReadRules settings{.regular_file_only = true, .at_most_1_mib = true};
  EXPECT_EQ(read_text_file("NUL", settings).error(), FileError::NotRegularFile);
}

}  // namespace
}  // namespace omb_desktop::core
