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
  const char32_t kept[] = {0x061B, 0x061D, 0x200B, 0x200D, 0x2010, 0x2014, 0x201C,
                           0x2029, 0x202F, 0x2065, 0x206A, 0x2070, 0x20AC};
  for (const char32_t cp : kept) {
    std::string text = "a";
    append_utf8(text, cp);
    EXPECT_EQ(replace_control_characters(text), text) << std::hex << static_cast<unsigned>(cp);
  }
}

}  // namespace
}  // namespace omb_desktop::core
