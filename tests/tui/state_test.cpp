#include "tui/state.h"

#include <gtest/gtest.h>

#include <string>

namespace omb_desktop::tui {
namespace {

// Wrapped anew at another width, the reader keeps its place: the first visible line is
// the one holding the text the old first line began with.
TEST(ReaderState, KeepsItsPlaceWhenTheWidthChanges) {
  std::string text;
  for (int i = 0; i < 2000; ++i) {
    text += 'w';
    text += std::to_string(i);
    text += ' ';
  }
  ReaderState reader("Book", text);
  const auto wide = reader.wrapped(80).lines(text, 0, 1000);
  reader.scroll = 30;
  const std::string first_word = wide[30].substr(0, wide[30].find(' '));

  const WrappedText& narrow = reader.wrapped(30);
  const auto line = narrow.lines(text, reader.scroll, 1).front();
  EXPECT_NE(line.find(first_word), std::string::npos) << line << " / " << first_word;
  EXPECT_GT(reader.scroll, 30u);

  // Counted in columns, ASCII text wraps as in characters, and the place stays.
  reader.scroll = 30;
  (void)reader.wrapped(80);
  reader.scroll = 30;
  (void)reader.wrapped(80, TextMeasure::Columns);
  EXPECT_EQ(reader.scroll, 30u);

  // At the top it stays at the top.
  reader.scroll = 0;
  (void)reader.wrapped(40);
  EXPECT_EQ(reader.scroll, 0u);
}

}  // namespace
}  // namespace omb_desktop::tui
