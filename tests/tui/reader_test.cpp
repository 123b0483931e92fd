/*
 * Tests the book reader: stripping HTML to text, the page step, key handling on the reader's
 * scroll, opening a book through a fake backend, and the reader frame drawn by render_lines. Each
 * key test starts from reading(), a reader state at a chosen scroll, and checks the scroll, mode,
 * quit flag and side effect the handler leaves. The frame test joins the two halves:
 * handle_reader_key may set a scroll past the end, and render_lines clamps it to the last page.
 */
#include "tui/reader.h"

#include "tui/fake_backend.h"
#include "tui/render.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace omb_desktop::tui {
namespace {

using testing::FakeBackend;

TEST(StripHtmlForReader, TagsBecomeSpacesAndFiveEntitiesAreDecoded) {
  struct Case {
    std::string html;
    std::string text;
  };
  // Each tag, closed or not, becomes one space, and a tag left open swallows the rest of the
  // input. Entities other than the five decoded ones stay as written, a lone '>' turns into a
  // space, and non-ASCII text passes through.
  const Case cases[] = {
      {"<p>Hello</p>", " Hello "},
      {"a > b", "a   b"},
      {"&amp;lt;", "<"},
      {"&amp;quot;x&amp;amp;", "\"x&amp;"},  // each entity is decoded once
      {"&#233; &eacute; &#x41;", "&#233; &eacute; &#x41;"},
      {"before <b unclosed and more text", "before "},
      {"A&nbsp;B &lt;C&gt; &quot;D&quot;", "A B <C> \"D\""},
      {"<h1 class=\"t\">Title</h1>\n<p>One<br/>two</p>\n", " Title \n One two \n"},
      {"caf\u00e9 <i>\u00fcber</i>", "caf\u00e9  \u00fcber "},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(strip_html_for_reader(c.html), c.text) << c.html;
}

TEST(ReaderPageStep, IsTwoLessThanTheTextRowsButAtLeastFive) {
  // A 30-row screen gives a step of 24, while heights 10 and 3 both give 4, so the step bottoms
  // out there on small screens.
  EXPECT_EQ(reader_page_step(30), 24u);
  EXPECT_EQ(reader_page_step(11), 5u);
  EXPECT_EQ(reader_page_step(10), 4u);
  EXPECT_EQ(reader_page_step(3), 4u);
}

TuiState reading(std::uint64_t scroll) {
  TuiState state;
  state.mode = ViewMode::Reader;
  state.reader = ReaderState("Book", "text");
  state.reader.scroll = scroll;
  return state;
}

TEST(HandleReaderKey, ScrollsByLinesAndPages) {
  // max checks that Down and PageDown stop at the largest value instead of wrapping. bottom is the
  // scroll that G and End set, which the renderer later clamps to the last page.
  constexpr auto max = std::numeric_limits<std::uint64_t>::max();
  constexpr auto bottom = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  struct Case {
    std::uint64_t from;
    Key key;
    std::size_t height;
    std::uint64_t to;
  };
  const Case cases[] = {
      {5, Key{KeyCode::Up}, 30, 4},
      {5, Key::character('k'), 30, 4},
      {0, Key{KeyCode::Up}, 30, 0},
      {5, Key{KeyCode::Down}, 30, 6},
      {5, Key::character('j'), 30, 6},
      {max, Key{KeyCode::Down}, 30, max},
      {0, Key{KeyCode::PageDown}, 30, 24},
      {0, Key::character(' '), 30, 24},
      {0, Key{KeyCode::PageDown}, 10, 4},
      {0, Key{KeyCode::PageDown}, 11, 5},
      {max - 3, Key{KeyCode::PageDown}, 30, max},
      {30, Key{KeyCode::PageUp}, 30, 6},
      {10, Key{KeyCode::PageUp}, 30, 0},
      {77, Key::character('g'), 30, 0},
      {3, Key::character('G'), 30, bottom},
      {77, Key{KeyCode::Home}, 30, 0},
      {3, Key{KeyCode::End}, 30, bottom},
      // Keys without a meaning here change nothing.
      {7, Key{KeyCode::Enter}, 30, 7},
      {7, Key{KeyCode::Tab}, 30, 7},
      {7, Key{KeyCode::Left}, 30, 7},
      {7, Key{KeyCode::Backspace}, 30, 7},
      {7, Key::character('x'), 30, 7},
      {7, Key::character('J'), 30, 7},
  };
  // For every key the side effect is None and the view stays in the reader without quitting; only
  // the scroll differs.
  for (const auto& c : cases) {
    TuiState state = reading(c.from);
    EXPECT_EQ(handle_reader_key(state, c.key, c.height), SideEffect{effect::None{}});
    EXPECT_EQ(state.reader.scroll, c.to) << c.from << " key " << static_cast<int>(c.key.code) << " "
                                         << static_cast<std::uint32_t>(c.key.ch);
    EXPECT_EQ(state.mode, ViewMode::Reader);
    EXPECT_FALSE(state.quit);
  }
}

TEST(HandleReaderKey, QuitsAndGoesBack) {
  TuiState state = reading(3);
  EXPECT_EQ(handle_reader_key(state, Key::character('q'), 30), SideEffect{effect::Quit{}});
  EXPECT_TRUE(state.quit);

  // Esc and b both leave the reader for the catalogue and keep the loaded text.
  for (Key back : {Key{KeyCode::Esc}, Key::character('b')}) {
    TuiState s = reading(3);
    EXPECT_EQ(handle_reader_key(s, back, 30), SideEffect{effect::None{}});
    EXPECT_EQ(s.mode, ViewMode::Catalogue);
    EXPECT_EQ(s.status, "Returned to catalogue.");
    EXPECT_EQ(s.reader.text(), "text");  // the document stays
  }
}

TEST(OpenInReader, ShowsTheTextFromTheTop) {
  FakeBackend backend;
  backend.texts["https://example.org/84.txt"] = std::string("Call me Ishmael.");
  // The state starts at scroll 40 in the catalogue, so the test shows that opening a book resets
  // the scroll to 0.
  TuiState state = reading(40);
  state.mode = ViewMode::Catalogue;
  const auto book = testing::item("84", "Moby Dick");
  const client::ReadText text{"gutenberg", "84", "https://example.org/84.txt", false};
  EXPECT_EQ(open_in_reader(state, backend, book, text), SideEffect{effect::None{}});
  // The last field of ReadText picks the format asked of the backend: false gives plain, true
  // gives html.
  EXPECT_EQ(backend.calls,
            std::vector<std::string>{"load_book_text https://example.org/84.txt plain"});
  EXPECT_EQ(state.mode, ViewMode::Reader);
  EXPECT_EQ(state.reader.title, "Moby Dick");
  EXPECT_EQ(state.reader.text(), "Call me Ishmael.");
  EXPECT_EQ(state.reader.scroll, 0u);
  EXPECT_EQ(state.status, "Book reader: Up/Down or PgUp/PgDn scroll, Esc/b back, q quit.");
}

TEST(OpenInReader, FallsBackToTheSitePageWhenTheTextFails) {
  FakeBackend backend;
  TuiState state;
  const auto book = testing::item("se", "Dracula");
  const client::ReadText text{"standard-ebooks", "se", "https://example.org/se.html", true};
  // No text is registered in the fake backend for this URL, so loading fails. The status carries
  // the error, and the result is to open the book's page in a browser instead.
  EXPECT_EQ(open_in_reader(state, backend, book, text), SideEffect{effect::OpenBrowser{book.page}});
  EXPECT_EQ(backend.calls,
            std::vector<std::string>{"load_book_text https://example.org/se.html html"});
  EXPECT_EQ(state.mode, ViewMode::Catalogue);
  EXPECT_EQ(
      state.status,
      "Could not load book text (server returned HTTP 404 for https://example.org/se.html: gone); "
      "opening site page.");
}

TEST(ReaderFrame, GoesToTheLastPageAndBackToTheTop) {
  std::string text;
  for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + "\n";
  TuiState state = reading(0);
  state.reader.set_text(text);
  EXPECT_EQ(handle_reader_key(state, Key::character('G'), 30), SideEffect{effect::None{}});
  auto frame = render_lines(state, 100, 30, std::nullopt, "");
  EXPECT_EQ(state.reader.scroll, 74u);
  EXPECT_TRUE(frame[1].starts_with(" Reader: Book (line 75/100) "));
  EXPECT_TRUE(frame[2].starts_with(" line 75 "));
  EXPECT_TRUE(frame[27].starts_with(" line 100 "));
  // Moving down at the end leaves the view where it is.
  EXPECT_EQ(handle_reader_key(state, Key{KeyCode::Down}, 30), SideEffect{effect::None{}});
  // Down moved the scroll past the last page; the render clamps it back, so the title still says
  // 75/100.
  frame = render_lines(state, 100, 30, std::nullopt, "");
  EXPECT_TRUE(frame[1].starts_with(" Reader: Book (line 75/100) "));
  EXPECT_EQ(handle_reader_key(state, Key::character('g'), 30), SideEffect{effect::None{}});
  frame = render_lines(state, 100, 30, std::nullopt, "");
  EXPECT_TRUE(frame[1].starts_with(" Reader: Book (line 1/100) "));
  EXPECT_TRUE(frame[2].starts_with(" line 1 "));
}
}  // namespace
}  // namespace omb_desktop::tui
