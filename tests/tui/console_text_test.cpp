#include "tui/console_text.h"

#include <gtest/gtest.h>

#include <string>

namespace omb_desktop::tui {
namespace {

TEST(ConsoleText, ALineReadFromTheConsoleBecomesUtf8) {
  struct Case {
    std::u16string units;
    std::string bytes;
  };
  const Case cases[] = {
      {u"j\r\n", "j\r\n"},
      {u"\r\n", "\r\n"},
      {u"\x1b[A", "\x1b[A"},
      {u"\u00e9t\u00e9 \U0001F600\r\n", "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80\r\n"},
      {std::u16string{u'\xD800', u'q'}, "\xEF\xBF\xBDq"},
      // Ctrl-Z then Enter ends the input; elsewhere in a line it is just a character.
      {u"\x1a\r\n", ""},
      {u"\x1a", ""},
      {u"q\x1a\r\n", "q\x1a\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(console_input_bytes(c.units), c.bytes) << c.bytes;
}

TEST(ConsoleText, AFrameBecomesTheConsolesText) {
  EXPECT_EQ(console_output_text("\x1b[H\x1b[7m Caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x98\x80\x1b[0m\n"),
            u"\x1b[H\x1b[7m Caf\u00e9 \u2192 \U0001F600\x1b[0m\r\n");
  // A cut character shows as one replacement, never as a half surrogate pair.
  EXPECT_EQ(console_output_text("ab\xF0\x9F\x98"), u"ab\uFFFD");
  EXPECT_EQ(console_output_text("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
}

// A console that wraps a full row only at the next character moves straight down at a
// line feed: every row starts at the left edge only with a carriage return before it.
TEST(ConsoleText, EveryLineFeedGoesBackToTheRowsStart) {
  EXPECT_EQ(console_output_text("head\none\n\nfoot"), u"head\r\none\r\n\r\nfoot");
  EXPECT_EQ(console_output_text("\n"), u"\r\n");
  EXPECT_EQ(console_output_text("a\r\nb"), u"a\r\nb");
  EXPECT_EQ(console_output_text("a\rb"), u"a\rb");
}

}  // namespace
}  // namespace omb_desktop::tui
