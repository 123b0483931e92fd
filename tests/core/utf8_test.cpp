#include "core/utf8.h"

#include <gtest/gtest.h>

namespace omb_desktop::core {
namespace {

TEST(Utf8, Validation) {
  EXPECT_TRUE(is_valid_utf8("plain"));
  EXPECT_TRUE(is_valid_utf8("caf\xC3\xA9 \xF0\x9F\x98\x80"));
  for (std::string_view bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\xFF"}) {
    EXPECT_FALSE(is_valid_utf8(bad)) << bad;
  }
}

TEST(Utf8, LossyDecodingReplacesMaximalSubparts) {
  EXPECT_EQ(decode_utf8_lossy("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
  // A truncated three-byte sequence is one replacement, not two.
  EXPECT_EQ(decode_utf8_lossy("\xE2\x82" "x"), "\xEF\xBF\xBDx");
}

TEST(Utf8, CountingCuttingAndTrimming) {
  EXPECT_EQ(count_code_points("a\xC3\xA9\xE2\x80\x94"), 3u);
  EXPECT_EQ(first_code_points("a\xC3\xA9z", 2), "a\xC3\xA9");
  EXPECT_EQ(first_code_points("ab", 5), "ab");
  EXPECT_EQ(trim("\xE3\x80\x80 \t kid 1 \n\xC2\xA0"), "kid 1");
  EXPECT_EQ(trim("   "), "");
}

}  // namespace
}  // namespace omb_desktop::core
