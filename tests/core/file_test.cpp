#include "core/file.h"

#include "support/temp_dir.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

namespace omb_desktop::core {
namespace {

using testing::TempDir;
using testing::write_file;

// Each caller's rules decide what is refused; with none, anything readable is read whole.
TEST(File, ReadTextFileRefusesWhatTheRulesSay) {
  TempDir dir;
  const std::string limit_text(kMaxSmallFileBytes, 'a');
  write_file(dir / "text", "caf\xC3\xA9\n");
  write_file(dir / "latin1", "caf\xE9");
  write_file(dir / "limit", limit_text);
  write_file(dir / "over", limit_text + "a");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder");

  const ReadRules plain{};
  const ReadRules settings{.regular_file_only = true, .at_most_1_mib = true};
  struct Case {
    std::string name;
    ReadRules rules;
    std::string error;  // empty: the file's text comes back
  };
  const Case cases[] = {
      {"text", plain, ""},
      {"text", settings, ""},
      {"latin1", plain, "stream did not contain valid UTF-8"},
      {"latin1", settings, "stream did not contain valid UTF-8"},
      {"limit", settings, ""},
      {"over", settings, "file is larger than 1 MiB"},
      {"over", plain, ""},
      {"fifo", settings, "not a regular file"},
      {"folder", settings, "Is a directory"},
      {"folder", plain, "Is a directory"},
      {"missing", plain, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + (c.rules.regular_file_only ? " (settings rules)" : " (no rules)"));
    const auto read = read_text_file(dir / c.name, c.rules);
    if (c.error.empty()) {
      ASSERT_TRUE(read.has_value()) << read.error().message();
      EXPECT_EQ(*read, testing::read_file(dir / c.name));
    } else {
      ASSERT_FALSE(read.has_value());
      EXPECT_EQ(read.error().message(), c.error);
    }
  }
  EXPECT_EQ(read_text_file("/dev/zero", settings).error(), FileError::NotRegularFile);
}

}  // namespace
}  // namespace omb_desktop::core
