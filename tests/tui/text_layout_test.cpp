#include "tui/text_layout.h"

#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace omb_desktop::tui {
namespace {

using Lines = std::vector<std::string>;

TEST(TruncatePad, MakesTextExactlyTheWidthInCharacters) {
  struct Case {
    std::string text;
    std::size_t width;
    std::string out;
  };
  const Case cases[] = {
      {"abcd", 6, "abcd  "},
      {"abcdef", 4, "abcd"},
      {"abcd", 4, "abcd"},
      {"abcd", 0, ""},
      {"", 3, "   "},
      {"ab\u00e9cd", 3, "ab\u00e9"},  // a two-byte character at the cut stays whole
      {"ab\u00e9cd", 2, "ab"},
      {"\u4e16\u754c", 3, "\u4e16\u754c "},  // a wide character counts as one
      {"e\u0301x", 2, "e\u0301"},            // so does a combining mark
  };
  for (const auto& c : cases) {
    const std::string out = truncate_pad(c.text, c.width);
    EXPECT_EQ(out, c.out) << c.text << " at " << c.width;
    EXPECT_EQ(core::count_code_points(out), c.width);
  }
}

TEST(WrapText, FillsWordsUpToTheLimit) {
  struct Case {
    std::string text;
    std::size_t width;
    Lines lines;
  };
  const Case cases[] = {
      {"", 30, {"(empty document)"}},
      {"   \t ", 30, {""}},
      {"\n\n\n", 30, {"", "", ""}},
      {"a\r\nb", 30, {"a", "b"}},
      {"a\r\nb\r\n", 30, {"a", "b"}},
      {"  a   b  ", 30, {"a b"}},
      {"a\n\nb\n", 30, {"a", "", "b"}},
      // The limit is at least 20.
      {"aaaa bbbb cccc dddd eeee", 5, {"aaaa bbbb cccc dddd", "eeee"}},
      {"aaaa bbbb cccc dddd eeee", 24, {"aaaa bbbb cccc dddd eeee"}},
      {"aaaa bbbb cccc dddd eeee", 23, {"aaaa bbbb cccc dddd", "eeee"}},
      // A word longer than the limit stands alone, unbroken.
      {"x " + std::string(30, 'w') + " y", 20, {"x", std::string(30, 'w'), "y"}},
      // Unicode white space separates words; characters are counted, not bytes.
      {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u3000\u00e9\u00e9\u00e9\u00e9"
       "\u00e9\u00e9"
       "\u00e9\u00e9\u00e9\u2003z",
       20,
       {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9 "
        "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
        "\u00e9\u00e9\u00e9",
        "z"}},
      {"a\u00a0b\u0085c\u2028d\u202fe\u205ff\vg\fh", 30, {"a b c d e f g h"}},
      // A zero-width space is not White_Space.
      {"a\u200bb c", 30, {"a\u200bb c"}},
      // A carriage return alone is white space inside a line.
      {"a\rb", 30, {"a b"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wrap_text(c.text, c.width), c.lines) << ::testing::PrintToString(c.text);
  }
}

TEST(WrapText, RepairsBytesThatAreNotUtf8) {
  EXPECT_EQ(wrap_text("a\xff b", 30), Lines{"a\uFFFD b"});
}

// The reader keeps only the line count and a mark every few lines, and wraps the
// visible lines again from the mark before them: any run of lines must come out as the
// whole wrap has it, including runs that begin inside a long paragraph.
TEST(WrapDocument, GivesTheLinesOfWrapText) {
  std::string paragraph;  // one source line that wraps to hundreds of lines
  std::string book;       // many short source lines of every kind
  for (int i = 0; i < 1500; ++i) {
    const std::string word =
        std::string(static_cast<std::size_t>(1 + i * 7 % 13), static_cast<char>('a' + i % 26));
    paragraph += word + (i % 5 == 0 ? "\u3000" : " ");
    book += word + (i % 3 == 0 ? " \t" : i % 7 == 0 ? "\r\n" : i % 11 == 0 ? "\n  \n" : "\n");
    if (i % 97 == 0) book += std::string(45, 'w') + "\n";
  }
  struct Case {
    std::string name;
    std::string text;
    std::size_t width;
  };
  const Case cases[] = {
      {"paragraph", paragraph, 30},
      {"paragraph, narrow", paragraph, 5},
      {"book", book, 24},
      {"book with ill-formed bytes", "\xff\xfe x\n" + book + "\xc3", 40},
      {"line feeds", std::string(300, '\n'), 98},
      {"one line", "a few words", 98},
      {"empty", "", 98},
  };
  for (const auto& c : cases) {
    const Lines all = wrap_text(c.text, c.width);
    const WrappedText wrapped = wrap_document(c.text, c.width);
    ASSERT_EQ(wrapped.size(), all.size()) << c.name;
    for (std::size_t first = 0; first <= all.size(); ++first) {
      for (const std::size_t count : {std::size_t{1}, std::size_t{26}, all.size()}) {
        const std::size_t last = std::min(all.size(), first + count);
        const Lines expected(all.begin() + static_cast<std::ptrdiff_t>(first),
                             all.begin() + static_cast<std::ptrdiff_t>(last));
        ASSERT_EQ(wrapped.lines(c.text, first, count), expected)
            << c.name << ", from " << first << ", " << count;
      }
    }
  }
}

TEST(WrapDocument, CountsDisplayColumnsWhenAsked) {
  // Ten ideographs are ten characters but twenty columns.
  const std::string ideographs = "\u65e5\u672c\u8a9e\u65e5\u672c\u8a9e\u65e5\u672c\u8a9e\u65e5";
  const std::string text = ideographs + " " + ideographs + " ab";
  EXPECT_EQ(wrap_text(text, 23), (std::vector<std::string>{ideographs + " " + ideographs, "ab"}));
  const WrappedText columns = wrap_document(text, 23, TextMeasure::Columns);
  EXPECT_EQ(columns.lines(text, 0, 9), (std::vector<std::string>{ideographs, ideographs + " ab"}));
  // A mark adds no column.
  const std::string marked =
      "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301 aaaaaaaaa";
  EXPECT_EQ(wrap_document(marked, 20, TextMeasure::Columns).size(), 1u);
  EXPECT_EQ(wrap_document(marked, 20).size(), 2u);
}

// Every line of a long document, wrapped at one width, is found again by where it begins,
// also beyond the marks kept every kStride lines; and any byte lies in the line before
// the next one's beginning.
TEST(WrappedText, FindsLinesByOffsetAndOffsetsByLine) {
  std::string text;
  for (int i = 0; i < 300; ++i) {
    text += "word";
    text += std::to_string(i);
    text += i % 7 == 0 ? '\n' : ' ';
  }
  const WrappedText wrapped = wrap_document(text, 20);
  ASSERT_GT(wrapped.size(), 2 * WrappedText::kStride);
  const auto all = wrapped.lines(text, 0, wrapped.size());
  for (std::size_t line = 0; line < wrapped.size(); ++line) {
    const std::size_t offset = wrapped.line_offset(text, line);
    EXPECT_TRUE(std::string_view(text).substr(offset).starts_with(all[line])) << line;
    EXPECT_EQ(wrapped.line_at(text, offset), line);
    EXPECT_EQ(wrapped.line_at(text, offset + 2), line);
  }
  EXPECT_EQ(wrapped.line_at(text, text.size() + 10), wrapped.size() - 1);
  EXPECT_EQ(wrap_document("", 20).line_at("", 5), 0u);
}

}  // namespace
}  // namespace omb_desktop::tui
