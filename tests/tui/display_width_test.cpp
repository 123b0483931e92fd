#include "tui/display_width.h"

#include <gtest/gtest.h>

#include <string>

namespace omb_desktop::tui {
namespace {

TEST(DisplayWidth, CountsColumnsByTheUnicodeData) {
  struct Case {
    char32_t cp;
    std::size_t columns;
  };
  const Case cases[] = {
      {U'a', 1},          {U'\u00e9', 1},
      {U'\u2014', 1},  // em dash: ambiguous, one
      {U'\u0301', 0},  // combining acute accent (Mn)
      {U'\u20dd', 0},  // enclosing circle (Me)
      {U'\u00ad', 0},     {U'\u200b', 0},
      {U'\u200d', 0},                      // soft hyphen, zero-width space and joiner (Cf)
      {U'\ufeff', 0},                      // byte-order mark (Cf)
      {U'\u65e5', 2},     {U'\u3042', 2},  // CJK ideograph, hiragana (W)
      {U'\uff21', 2},                      // fullwidth A (F)
      {U'\uac00', 2},                      // Hangul syllable (W)
      {U'\U0001F600', 2},                  // emoji (W)
      {U'\U00020000', 2},                  // CJK Extension B (W)
      {U'\u302a', 0},                      // a mark that is also wide: no column
      {U'\uff61', 1},                      // halfwidth ideographic full stop (H)
      {U'\ufffd', 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(char_columns(c.cp), c.columns) << "U+" << std::hex << static_cast<unsigned>(c.cp);
  }
  EXPECT_EQ(display_width("abc"), 3u);
  EXPECT_EQ(display_width("\u65e5\u672c\u8a9e"), 6u);
  EXPECT_EQ(display_width("e\u0301"), 1u);
  EXPECT_EQ(display_width(""), 0u);
}

TEST(FitColumns, MakesTextExactlyAsWideAsAsked) {
  struct Case {
    std::string text;
    std::size_t columns;
    std::string fitted;
  };
  const Case cases[] = {
      {"abc", 5, "abc  "},
      {"abcdef", 4, "abcd"},
      {"", 3, "   "},
      {"abc", 0, ""},
      // Wide characters take two columns; one that would stand across the edge is left
      // out and its column filled with a space.
      {"\u65e5\u672c\u8a9e", 6, "\u65e5\u672c\u8a9e"},
      {"\u65e5\u672c\u8a9e", 5, "\u65e5\u672c "},
      {"\u65e5\u672c\u8a9e", 8, "\u65e5\u672c\u8a9e  "},
      {"a\u65e5", 2, "a "},
      // Marks stay with the character before them, also at the edge.
      {"e\u0301t\u00e9", 2, "e\u0301t"},
      {"abe\u0301", 3, "abe\u0301"},
      // Format characters are dropped.
      {"a\u00adb\u200dc", 4, "abc "},
  };
  for (const auto& c : cases) {
    const std::string fitted = fit_columns(c.text, c.columns);
    EXPECT_EQ(fitted, c.fitted) << c.text << " at " << c.columns;
    EXPECT_EQ(display_width(fitted), c.columns) << c.text << " at " << c.columns;
  }
}

}  // namespace
}  // namespace omb_desktop::tui
