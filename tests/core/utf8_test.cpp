#include "core/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace omb_desktop::core {
namespace {

TEST(Utf8, Validation) {
  EXPECT_TRUE(is_valid_utf8("plain"));
  EXPECT_TRUE(is_valid_utf8("caf\xC3\xA9 \xF0\x9F\x98\x80"));
  for (std::string_view bad :
       {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\xFF"}) {
    EXPECT_FALSE(is_valid_utf8(bad)) << bad;
  }
}

constexpr std::string_view kFffd = "\xEF\xBF\xBD";

// The URL layer reads its input through the same decoder: each maximal ill-formed
// subpart becomes one U+FFFD, as the WHATWG Encoding Standard's decoder does.
TEST(Utf8, LossyDecodingReplacesMaximalSubparts) {
  EXPECT_EQ(decode_utf8_lossy("a\xFF"
                              "b"),
            "a\xEF\xBF\xBD"
            "b");
  // A truncated three-byte sequence is one replacement, not two.
  EXPECT_EQ(decode_utf8_lossy("\xE2\x82"
                              "x"),
            "\xEF\xBF\xBDx");

  const struct {
    std::string_view bytes;
    int replacements;
  } cases[] = {
      {"\x80", 1},              // lone continuation byte
      {"\xC0\xAF", 2},          // overlong: C0 is never a lead byte
      {"\xE0\x80\x80", 3},      // overlong three-byte form
      {"\xED\xA0\x80", 3},      // a surrogate
      {"\xF4\x90\x80\x80", 4},  // above U+10FFFF
      {"\xE2\x82", 1},          // truncated at the end
      {"\xF0\x9F\x98", 1},      // truncated four-byte form
      {"\xF0\x9F\x98"
       "a",
       1},  // truncated before ASCII
      {"\xFF\xFE", 2},
  };
  for (const auto& c : cases) {
    std::string want;
    for (int i = 0; i < c.replacements; ++i) want += kFffd;
    if (c.bytes.back() == 'a') want += "a";
    EXPECT_EQ(decode_utf8_lossy(c.bytes), want) << ::testing::PrintToString(c.bytes);
    std::string appended = "x";
    append_utf8_lossy(appended, c.bytes);
    EXPECT_EQ(appended, "x" + want) << ::testing::PrintToString(c.bytes);
    EXPECT_FALSE(is_valid_utf8(c.bytes));
  }
}

TEST(Utf8, WellFormedTextStays) {
  const std::string_view text = "a\xC3\xA9\xE2\x98\x83\xF0\x9F\x92\xA9\xEF\xBF\xBF\xF4\x8F\xBF\xBF";
  EXPECT_TRUE(is_valid_utf8(text));
  EXPECT_TRUE(is_valid_utf8(""));
  EXPECT_EQ(decode_utf8_lossy(text), text);
  std::string appended;
  append_utf8_lossy(appended, text);
  EXPECT_EQ(appended, text);
}

TEST(Utf8, CountingCuttingAndTrimming) {
  EXPECT_EQ(count_code_points("a\xC3\xA9\xE2\x80\x94"), 3u);
  EXPECT_EQ(first_code_points("a\xC3\xA9z", 2), "a\xC3\xA9");
  EXPECT_EQ(first_code_points("ab", 5), "ab");
  EXPECT_EQ(trim("\xE3\x80\x80 \t kid 1 \n\xC2\xA0"), "kid 1");
  EXPECT_EQ(trim("   "), "");
}

TEST(Utf8, TrimmedOrNoneTreatsBlankAsNone) {
  const struct {
    std::optional<std::string_view> text;
    std::optional<std::string> result;
  } cases[] = {
      {std::nullopt, std::nullopt},       {"", std::nullopt},   {"   ", std::nullopt},
      {"\t\n\xE3\x80\x80", std::nullopt}, {" kid 1 ", "kid 1"}, {"kid", "kid"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trimmed_or_none(c.text), c.result)
        << ::testing::PrintToString(c.text.value_or("(none)"));
    if (c.text) {
      EXPECT_EQ(is_blank(*c.text), !c.result) << ::testing::PrintToString(*c.text);
    }
  }
}

}  // namespace
}  // namespace omb_desktop::core
