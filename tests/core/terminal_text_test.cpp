#include "core/terminal_text.h"

#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace omb_desktop::core {
namespace {

TEST(ReplaceControlCharacters, ReplacesC0DelAndC1OneForOne) {
  struct Case {
    std::string text;
    std::string out;
  };
  const Case cases[] = {
      {"plain text \u00e9\u00a0\u20ac", "plain text \u00e9\u00a0\u20ac"},
      {"\x1b[2J\x07", "\uFFFD[2J\uFFFD"},
      {"\x1b]52;c;aGk=\x07", "\uFFFD]52;c;aGk=\uFFFD"},
      {"a\tb\nc\rd", "a\uFFFDb\uFFFDc\uFFFDd"},
      {std::string("\0x", 2), "\uFFFDx"},
      {"\x7f", "\uFFFD"},
      {"\u009d0;title\u009c", "\uFFFD0;title\uFFFD"},
      {"\u0080\u0085\u009f\u00a0", "\uFFFD\uFFFD\uFFFD\u00a0"},
      {"\xc2", "\uFFFD"},  // ill-formed bytes too
      {"\x9b"
       "31m",
       "\uFFFD31m"},  // a lone C1 byte is not UTF-8 either
  };
  for (const auto& c : cases) {
    const std::string out = replace_control_characters(c.text);
    EXPECT_EQ(out, c.out) << ::testing::PrintToString(c.text);
    EXPECT_TRUE(is_valid_utf8(out));
  }
}

// A right-to-left override in a title would draw the rest of its row reversed, and an
// isolate left open would carry on into the frame's later text.
TEST(ReplaceControlCharacters, ReplacesBidirectionalFormattingCharacters) {
  const char32_t controls[] = {0x061C, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C,
                               0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069};
  for (const char32_t cp : controls) {
    std::string text = "title ";
    append_utf8(text, cp);
    text += "txet";
    EXPECT_EQ(replace_control_characters(text), "title \uFFFDtxet")
        << std::hex << static_cast<unsigned>(cp);
  }
  // Their neighbours, and characters sharing their leading bytes, are ordinary text.
  const char32_t kept[] = {0x061B, 0x061D, 0x2010, 0x2014, 0x201C, 0x202F, 0x2065, 0x2070, 0x20AC};
  for (const char32_t cp : kept) {
    std::string text = "a";
    append_utf8(text, cp);
    EXPECT_EQ(replace_control_characters(text), text) << std::hex << static_cast<unsigned>(cp);
  }
}

// Format characters (general category Cf, from the Unicode data), the line and paragraph
// separators and the Hangul fillers are controls too; those invisible by design are
// left out. Their neighbours in the table are ordinary text.
TEST(ReplaceControlCharacters, FormatCharactersAreReplacedOrLeftOut) {
  const char32_t replaced[] = {
      0x0600,  0x0605,  0x06DD,  0x070F,  0x0890,  0x08E2,  0x180E,  0x2028,  0x2029,  0x2061,
      0x2064,  0x206A,  0x206F,  0xFFF9,  0xFFFB,  0x110BD, 0x110CD, 0x13430, 0x1343F, 0x1BCA0,
      0x1D173, 0x1D17A, 0xE0001, 0xE0020, 0xE0067, 0xE007F, 0x115F,  0x1160,  0x3164,  0xFFA0};
  const char32_t left_out[] = {0x00AD, 0x200B, 0x200C, 0x200D, 0x2060, 0xFEFF};
  const char32_t kept[] = {0x00AC, 0x00AE, 0x05FF, 0x0606,  0x180F,  0x2027,  0x2030,
                           0x205F, 0xFEFE, 0xFF00, 0xFFFC,  0x115E,  0x1161,  0x3163,
                           0x3165, 0xFF9F, 0xFFA1, 0x13440, 0xE0000, 0xE0080, 0xE0100};
  const auto around = [](char32_t cp) {
    std::string text = "a";
    append_utf8(text, cp);
    return text + "b";
  };
  for (const char32_t cp : replaced) {
    EXPECT_EQ(drawn_as(cp), Drawn::Replaced) << std::hex << static_cast<unsigned>(cp);
    EXPECT_EQ(replace_control_characters(around(cp)), "a\uFFFDb")
        << std::hex << static_cast<unsigned>(cp);
  }
  for (const char32_t cp : left_out) {
    EXPECT_EQ(drawn_as(cp), Drawn::LeftOut) << std::hex << static_cast<unsigned>(cp);
    EXPECT_EQ(replace_control_characters(around(cp)), "ab")
        << std::hex << static_cast<unsigned>(cp);
  }
  for (const char32_t cp : kept) {
    EXPECT_EQ(drawn_as(cp), Drawn::Itself) << std::hex << static_cast<unsigned>(cp);
    EXPECT_EQ(replace_control_characters(around(cp)), around(cp))
        << std::hex << static_cast<unsigned>(cp);
  }
}

// The limit counts drawn characters: what is left out takes no room, replacements do.
TEST(ReplaceControlCharacters, KeepsAtMostTheLimitOfDrawnCharacters) {
  EXPECT_EQ(replace_control_characters("a\u00adb\u200bcdef", 3), "abc");
  EXPECT_EQ(replace_control_characters("\x1bxyz", 2), "\uFFFDx");
  EXPECT_EQ(replace_control_characters("\xff\xfe\u00e9z", 3), "\uFFFD\uFFFD\u00e9");
  EXPECT_EQ(replace_control_characters("ab", 0), "");
  EXPECT_EQ(replace_control_characters("\u200b\u200b", 5), "");
}

}  // namespace
}  // namespace omb_desktop::core
