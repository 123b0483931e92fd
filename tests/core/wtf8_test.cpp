#include "core/wtf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace omb_desktop::core {
namespace {

TEST(Wtf8, WideStringsTravelAsBytesAndComeBackExactly) {
  struct Case {
    std::u16string units;
    std::string bytes;
  };
  const Case cases[] = {
      {u"", ""},
      {u"plain", "plain"},
      {u"caf\u00e9 \u20ac", "caf\xC3\xA9 \xE2\x82\xAC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},  // a pair is one four-byte character
      {std::u16string(1, u'\xD800'), "\xED\xA0\x80"},
      {std::u16string(1, u'\xDFFF'), "\xED\xBF\xBF"},
      // A trail before its lead is two unpaired halves, not a pair.
      {std::u16string{u'\xDC00', u'\xD800'}, "\xED\xB0\x80\xED\xA0\x80"},
      {std::u16string{u'a', u'\xD83D', u'b', u'\xDE00'},
       "a\xED\xA0\xBD"
       "b\xED\xB8\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wtf8_from_utf16(c.units), c.bytes);
    EXPECT_EQ(utf16_from_wtf8(c.bytes), c.units) << c.bytes;
  }
}

TEST(Wtf8, IllFormedBytesBecomeReplacementCharacters) {
  struct Case {
    std::string_view bytes;
    std::u16string units;
  };
  const Case cases[] = {
      {"a\xFF"
       "b",
       u"a\uFFFDb"},
      {"\xE2\x82", u"\uFFFD"},                            // a cut sequence: one replacement
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      // A pair written as two halves is not how a pair travels.
      {"\xED\xA0\xBD\xED\xB8\x80", u"\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf16_from_wtf8(c.bytes), c.units) << c.bytes;
}

TEST(Wtf8, LossyUtf8ReplacesUnpairedSurrogatesOnly) {
  EXPECT_EQ(utf8_from_utf16_lossy(u"caf\u00e9 \U0001F600"), "caf\xC3\xA9 \xF0\x9F\x98\x80");
  EXPECT_EQ(utf8_from_utf16_lossy(std::u16string{u'j', u'\xD800', u'k', u'\xDC00'}),
            "j\xEF\xBF\xBDk\xEF\xBF\xBD");
}

}  // namespace
}  // namespace omb_desktop::core
