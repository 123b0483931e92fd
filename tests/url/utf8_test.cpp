#include "url/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace omb_desktop::url::detail {
namespace {

std::string lossy(std::string_view bytes) {
  std::string out;
  append_utf8_lossy(out, bytes);
  return out;
}

constexpr std::string_view kFffd = "\xEF\xBF\xBD";

TEST(UrlUtf8, OneReplacementPerMaximalIllFormedSubpart) {
  const struct {
    std::string_view bytes;
    int replacements;
  } cases[] = {
      {"\x80", 1},                  // lone continuation byte
      {"\xC0\xAF", 2},              // overlong: C0 is never a lead byte
      {"\xE0\x80\x80", 3},          // overlong three-byte form
      {"\xED\xA0\x80", 3},          // a surrogate
      {"\xF4\x90\x80\x80", 4},      // above U+10FFFF
      {"\xE2\x82", 1},              // truncated at the end
      {"\xF0\x9F\x98", 1},          // truncated four-byte form
      {"\xF0\x9F\x98" "a", 1},      // truncated before ASCII
      {"\xFF\xFE", 2},
  };
  for (const auto& c : cases) {
    std::string want;
    for (int i = 0; i < c.replacements; ++i) want += kFffd;
    EXPECT_EQ(lossy(c.bytes), want + (c.bytes.back() == 'a' ? "a" : "")) << testing::PrintToString(c.bytes);
    EXPECT_FALSE(is_valid_utf8(c.bytes));
  }
}

TEST(UrlUtf8, WellFormedTextStays) {
  const std::string_view text = "a\xC3\xA9\xE2\x98\x83\xF0\x9F\x92\xA9\xEF\xBF\xBF\xF4\x8F\xBF\xBF";
  EXPECT_TRUE(is_valid_utf8(text));
  EXPECT_EQ(lossy(text), text);
  EXPECT_TRUE(is_valid_utf8(""));
}

}  // namespace
}  // namespace omb_desktop::url::detail
