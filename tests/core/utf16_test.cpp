#include "core/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace omb_desktop::core {
namespace {

struct Case {
  std::u16string utf16;
  std::string wtf8;
  std::string lossy;
};

// ASCII, two- and three-byte characters, a pair (U+1F600), and unpaired surrogates at
// the start, the middle and the end, both halves, and a low half before a high one.
TEST(Utf16, ConvertsBothWaysKeepingUnpairedSurrogatesOnlyInWtf8) {
  const Case cases[] = {
      {u"", "", ""},
      {u"desktop.json", "desktop.json", "desktop.json"},
      {u"fa\u00DF \u20AC", "fa\xC3\x9F \xE2\x82\xAC", "fa\xC3\x9F \xE2\x82\xAC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {std::u16string{u'a', char16_t{0xD800}, u'b'}, "a\xED\xA0\x80" "b", "a\xEF\xBF\xBD" "b"},
      {std::u16string{char16_t{0xDC00}}, "\xED\xB0\x80", "\xEF\xBF\xBD"},
      {std::u16string{u'x', char16_t{0xDBFF}}, "x\xED\xAF\xBF", "x\xEF\xBF\xBD"},
      {std::u16string{char16_t{0xDC00}, char16_t{0xD800}}, "\xED\xB0\x80\xED\xA0\x80",
       "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wtf8_from_utf16(c.utf16), c.wtf8);
    EXPECT_EQ(utf8_from_utf16_lossy(c.utf16), c.lossy);
    EXPECT_EQ(utf16_from_wtf8(c.wtf8), c.utf16);
  }
}

TEST(Utf16, IllFormedBytesBecomeReplacementCharacters) {
  EXPECT_EQ(utf16_from_wtf8("a\xFF" "b"), u"a\uFFFDb");
  EXPECT_EQ(utf16_from_wtf8("\xC0\xAF"), u"\uFFFD");          // overlong
  EXPECT_EQ(utf16_from_wtf8("\xE2\x82"), u"\uFFFD");          // cut short
  EXPECT_EQ(utf16_from_wtf8("\xF4\x90\x80\x80"), u"\uFFFD");  // above U+10FFFF
  EXPECT_EQ(utf16_from_wtf8("\x80x"), u"\uFFFDx");
}

}  // namespace
}  // namespace omb_desktop::core
