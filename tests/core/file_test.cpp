/*
 * Drives read_text_file through a table of files and ReadRules. Each case gives either the
 * expected text or an expected std::error_condition, so the library's own FileError refusals and
 * system errno values share one column.
 */
#include "core/file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>

namespace omb_desktop::core {
namespace {

using testing::TempDir;
using testing::write_file;

// Turning a FileError into its default condition lets it compare with read.error() in the same way
// the std::errc entries do.
std::error_condition refusal(FileError e) { return make_error_code(e).default_error_condition(); }

// Each caller's rules decide what is refused; with none, anything readable is read whole.
TEST(File, ReadTextFileRefusesWhatTheRulesSay) {
  TempDir dir;
  const std::string limit_text(kMaxSmallFileBytes, 'a');
  write_file(dir / "text", "caf\xC3\xA9\n");
  write_file(dir / "latin1", "caf\xE9");
  write_file(dir / "limit", limit_text);
  // "limit" is exactly kMaxSmallFileBytes and is taken under settings rules; "over" is one byte
  // more. The limit is therefore inclusive and applies only with at_most_1_mib.
  write_file(dir / "over", limit_text + "a");
  std::filesystem::create_directory(dir / "folder");

  const ReadRules plain{};
  const ReadRules settings{.regular_file_only = true, .at_most_1_mib = true};
  struct Case {
    std::string name;
    ReadRules rules;
    std::error_condition error;  // none: the file's text comes back
  };
  const Case cases[] = {
      {"text", plain, {}},
      {"text", settings, {}},
      {"latin1", plain, refusal(FileError::NotUtf8)},
      {"latin1", settings, refusal(FileError::NotUtf8)},
      {"limit", settings, {}},
      {"over", settings, refusal(FileError::TooLarge)},
      {"over", plain, {}},
      {"folder", settings, std::errc::is_a_directory},
      {"folder", plain, std::errc::is_a_directory},
      {"missing", plain, std::errc::no_such_file_or_directory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + (c.rules.regular_file_only ? " (settings rules)" : " (no rules)"));
    const auto read = read_text_file(dir / c.name, c.rules);
    if (!c.error) {
      // ASSERT leaves the whole test, so a failing case hides the cases after it.
      ASSERT_TRUE(read.has_value()) << read.error().message();
      // The text must match the bytes on disk exactly, final line feed included.
      EXPECT_EQ(*read, testing::read_file(dir / c.name));
    } else {
      ASSERT_FALSE(read.has_value());
      EXPECT_EQ(read.error(), c.error) << read.error().message();
    }
  }
}

// The file's own refusals read as sentences in the report.
TEST(File, RefusalsHaveFixedMessages) {
  EXPECT_EQ(make_error_code(FileError::NotRegularFile).message(), "not a regular file");
  EXPECT_EQ(make_error_code(FileError::TooLarge).message(), "file is larger than 1 MiB");
  EXPECT_EQ(make_error_code(FileError::NotUtf8).message(), "stream did not contain valid UTF-8");
}

}  // namespace
}  // namespace omb_desktop::core
