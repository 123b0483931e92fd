/*
 * Tests render_lines, render_rows, render_too_small and present_frame against whole expected
 * screens. Expected rows are written as text, padded with pad to the frame width, and compared row
 * by row by expect_frame, so each test reads top to bottom. films_state gives a three-item Films
 * list that several tests reuse. Later tests feed control and format characters through every text
 * a frame shows. Through present_frame they check that each code point reaching the terminal is
 * drawn as itself.
 */
#include "tui/render.h"

#include "config/default_site.h"
#include "core/terminal_text.h"
#include "core/utf8.h"
#include "tui/display_width.h"
#include "tui/fake_backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace omb_desktop::tui {
namespace {

using Lines = std::vector<std::string>;

// `text` followed by spaces up to `width` characters; longer lines here are ASCII.
std::string pad(std::string text, std::size_t width = 100) {
  // Counts code points, not bytes, so rows holding em dashes or U+FFFD pad to the same width.
  // Truncation by substr cuts bytes, which matches code points only for ASCII.
  const std::size_t length = core::count_code_points(text);
  if (length > width) return text.substr(0, width);
  text.append(width - length, ' ');
  return text;
}

Lines padded(const Lines& lines, std::size_t width = 100) {
  Lines out;
  for (const auto& line : lines) out.push_back(pad(line, width));
  return out;
}

// Every tab name has a space on each side; the chosen one is bracketed in place of those spaces.
const std::string kTabBarHome =
    " [Home]  Films   Channels   Books   Audiobooks   Radio Drama   Music   Art   Objects   "
    "Search ";
const std::string kTabBarFilms =
    "  Home  [Films]  Channels   Books   Audiobooks   Radio Drama   Music   Art   Objects   "
    "Search ";
const std::string kRule(100, '-');
// With energy shown, the footer ends with the energy text after a bar.
const std::string kFooter =
    " [Tab] Section  [/] Search  [Enter] Open  [p] Profile  [q] Quit | intel-rapl: 1.0000 J (0.50 "
    "W avg over 2s)";
const std::string kEnergy = "intel-rapl: 1.0000 J (0.50 W avg over 2s)";

void expect_frame(const Lines& frame, const Lines& expected) {
  ASSERT_EQ(frame.size(), expected.size());
  for (std::size_t i = 0; i < frame.size(); ++i) EXPECT_EQ(frame[i], expected[i]) << "line " << i;
}

// Selects the second item, an art piece that does not play in the app, so the note row says where
// it opens.
TuiState films_state() {
  TuiState state;
  state.tab = TabKind::Films;
  auto night = testing::item("a", "Night of the Living Dead", true, "1968");
  auto statue = testing::item("b", "Bust of a Woman", false);
  statue.section = "Museum Art";
  statue.kind = "art";
  auto nosferatu = testing::item("c", "Nosferatu", true, "F. W. Murnau");
  nosferatu.in_app.text = "Public domain in the US.";
  state.items = {night, statue, nosferatu};
  state.selected = 1;
  state.status = "Loaded 3 items from /api/v1/titles.";
  return state;
}

TEST(RenderLines, DrawsTheSectionList) {
  TuiState state = films_state();
  Lines expected = {
      " OMBREVALE | profile: kids | /api/v1/titles ",
      kTabBarFilms,
      kRule,
      "   [Play] [film] Night of the Living Dead \u2014 1968",
      " > [Site] [art] Bust of a Woman",
      "   [Play] [film] Nosferatu \u2014 F. W. Murnau",
  };
  // Three items and 19 blanks fill the 22 list rows of a 30-row frame. Three rows sit above the
  // list (header, tabs, rule) and five below it (rule, note, URL, status, footer).
  for (int i = 0; i < 19; ++i) expected.emplace_back();
  expected.push_back(kRule);
  expected.push_back(" Museum Art | Bust of a Woman | Opens on " +
                     std::string(config::kDefaultSiteHost) + ".");
  expected.push_back(" URL: https://example.org/watch/b");
  expected.push_back(" Loaded 3 items from /api/v1/titles.");
  expected.push_back(kFooter);
  // The profile passed in appears in the header, followed by the API path of the tab.
  expect_frame(render_lines(state, 100, 30, "kids", kEnergy), padded(expected));

  // The note: the rights text, else whether it plays here.
  state.selected = 0;
  // Row 26 is the note row. When the item has no rights text, it shows the section, the title and
  // whether the item plays in-app.
  EXPECT_EQ(render_lines(state, 100, 30, "kids", kEnergy)[26],
            pad(" Films | Night of the Living Dead | Plays in-app."));
  state.selected = 2;
  EXPECT_EQ(render_lines(state, 100, 30, "kids", kEnergy)[26],
            pad(" Films | Nosferatu | Public domain in the US."));
}

TEST(RenderLines, DrawsAnEmptyListAndTheSearchPrompt) {
  TuiState state;
  state.mode = ViewMode::SearchInput;
  state.search_input = "night";
  state.status = "Search query (Enter to submit, Esc to cancel):";
  state.show_energy = false;
  // With no profile given the header shows adult. With show_energy off, the footer offers [e]
  // Energy and carries no reading.
  Lines expected = {
      " OMBREVALE | profile: adult | /api/v1/home ",
      kTabBarHome,
      kRule,
      " (No items in this view. Press / to search or Tab to switch sections.)",
  };
  // One placeholder row and 21 blanks make the 22 list rows.
  for (int i = 0; i < 21; ++i) expected.emplace_back();
  expected.push_back(kRule);
  expected.push_back(" No selection.");
  expected.emplace_back();
  // In search input, row 28 shows the query with an underscore cursor in place of the status. The
  // URL row is blank since nothing is selected.
  expected.push_back(" Search (/api/v1/search?q=): night_");
  expected.push_back(" [Tab] Section  [/] Search  [Enter] Open  [p] Profile  [e] Energy  [q] Quit");
  expect_frame(render_lines(state, 100, 30, std::nullopt, kEnergy), padded(expected));

  // Out of the prompt the status comes back.
  state.mode = ViewMode::Catalogue;
  EXPECT_EQ(render_lines(state, 100, 30, std::nullopt, kEnergy)[28],
            pad(" Search query (Enter to submit, Esc to cancel):"));
}

TEST(RenderLines, DrawsTheProfileChooser) {
  TuiState state;
  state.mode = ViewMode::ProfileSelect;
  state.status = "Choose profile (Enter selects, Esc cancels).";
  client::Profile kids;
  kids.id = "kids";
  kids.name = "Kids";
  kids.tier_label = "Under 12";
  client::Profile teen;
  teen.id = "teen";
  teen.name = "Teen";
  teen.tier_label = "12+";
  state.profiles = {kids, teen};
  // Cursor 2 selects Teen because index 0 is the adult entry placed before the profiles.
  state.profile_cursor = 2;
  Lines expected = {
      " OMBREVALE | profile: adult | /api/v1/home ",
      kTabBarHome,
      kRule,
      " Select Active Profile (?profile=):",
      "   adult (default, no ?profile=)",
      "   Kids (kids) [Under 12]",
      " > Teen (teen) [12+]",
  };
  // The chooser has no rule or note rows below the list. It has 3 rows on top, the title, three
  // entries and 21 blanks, then the status and the footer.
  for (int i = 0; i < 21; ++i) expected.emplace_back();
  expected.push_back(" Choose profile (Enter selects, Esc cancels).");
  expected.push_back(kFooter);
  expect_frame(render_lines(state, 100, 30, std::nullopt, kEnergy), padded(expected));

  // No profiles: only the entry for none, marked.
  state.profiles = {};
  state.profile_cursor = 0;
  const auto frame = render_lines(state, 100, 30, std::nullopt, kEnergy);
  EXPECT_EQ(frame[4], pad(" > adult (default, no ?profile=)"));
  EXPECT_EQ(frame[5], pad(""));
}

TEST(RenderLines, DrawsTheReaderAndClampsItsScroll) {
  TuiState state;
  state.mode = ViewMode::Reader;
  state.status = "Book reader: Up/Down or PgUp/PgDn scroll, Esc/b back, q quit.";
  std::string text;
  for (int i = 1; i <= 10; ++i) text += "Line " + std::to_string(i) + " of the book.\n";
  state.reader = ReaderState("Moby Dick", text);
  state.reader.scroll = 7;
  Lines expected = {
      " OMBREVALE | profile: adult | /api/v1/home ",
      " Reader: Moby Dick (line 1/10) ",
  };
  for (int i = 1; i <= 10; ++i) expected.push_back(" Line " + std::to_string(i) + " of the book.");
  for (int i = 0; i < 16; ++i) expected.emplace_back();
  expected.push_back(" Book reader: Up/Down or PgUp/PgDn scroll, Esc/b back, q quit.");
  expected.push_back(" [Esc/b] Back  [Up/Down/PgDn] Scroll  [q] Quit | " + kEnergy);
  expect_frame(render_lines(state, 100, 30, std::nullopt, kEnergy), padded(expected));
  EXPECT_EQ(state.reader.scroll, 0u);

  state.show_energy = false;
  EXPECT_EQ(render_lines(state, 100, 30, std::nullopt, kEnergy)[29],
            pad(" [Esc/b] Back  [Up/Down/PgDn] Scroll  [q] Quit"));
}

TEST(RenderLines, ReaderWrapsAtTheScreenWidthAndShowsEmptyDocuments) {
  TuiState state;
  state.mode = ViewMode::Reader;
  // 50 a's, a space and 50 b's make 101 characters, over the 98-character wrap of a 100-wide
  // screen, so the text breaks at the space into 2 lines.
  state.reader = ReaderState("Wide", std::string(50, 'a') + " " + std::string(50, 'b'));
  auto frame = render_lines(state, 100, 30, std::nullopt, "");
  EXPECT_EQ(frame[1], pad(" Reader: Wide (line 1/2) "));
  EXPECT_EQ(frame[2], pad(" " + std::string(50, 'a')));
  EXPECT_EQ(frame[3], pad(" " + std::string(50, 'b')));
  // Narrower: the wrap follows (width - 2, but at least 20).
  frame = render_lines(state, 60, 30, std::nullopt, "");
  // At width 60 the wrap is 58, and the text still takes 2 lines.
  EXPECT_EQ(frame[1], pad(" Reader: Wide (line 1/2) ", 60));

  state.reader = ReaderState("Blank", " \n");
  frame = render_lines(state, 100, 30, std::nullopt, "");
  EXPECT_EQ(frame[1], pad(" Reader: Blank (line 1/1) "));
  EXPECT_EQ(frame[2], pad(""));
  // An empty document shows a placeholder, while a document of one blank line shows a blank row.
  state.reader = ReaderState("Blank", "");
  frame = render_lines(state, 100, 30, std::nullopt, "");
  EXPECT_EQ(frame[2], pad(" (empty document)"));
}

TEST(RenderLines, KeepsTheMinimumSizeAndCutsLongLines) {
  TuiState state = films_state();
  // 10 by 5 is below the minimum, so the frame is drawn at 40 by 12 anyway and each row is cut to
  // 40 characters.
  const auto small = render_lines(state, 10, 5, std::nullopt, kEnergy);
  ASSERT_EQ(small.size(), 12u);
  for (const auto& line : small) EXPECT_EQ(core::count_code_points(line), 40u) << line;
  EXPECT_EQ(small[3], "   [Play] [film] Night of the Living Dea");

  const std::string long_profile(200, 'p');
  const auto frame = render_lines(state, 100, 30, long_profile, kEnergy);
  // The header prefix is 22 characters, which leaves 78 of the 100 columns for the profile, so the
  // API path is cut off.
  EXPECT_EQ(frame[0], " OMBREVALE | profile: " + std::string(78, 'p'));
  EXPECT_EQ(frame[0].find("/api"), std::string::npos);
}

// An 80 x 24 terminal: the same rows in the same order, the list shorter by six and every
// line cut at 80 characters.
TEST(RenderLines, DrawsTheSameRowsInASmallerTerminal) {
  TuiState state = films_state();
  Lines expected = {
      " OMBREVALE | profile: kids | /api/v1/titles ",
      kTabBarFilms.substr(0, 80),
      std::string(80, '-'),
      "   [Play] [film] Night of the Living Dead \u2014 1968",
      " > [Site] [art] Bust of a Woman",
      "   [Play] [film] Nosferatu \u2014 F. W. Murnau",
  };
  // At 24 rows the list has 16 rows (3 items and 13 blanks) instead of 22.
  for (int i = 0; i < 13; ++i) expected.emplace_back();
  expected.push_back(std::string(80, '-'));
  expected.push_back(" Museum Art | Bust of a Woman | Opens on " +
                     std::string(config::kDefaultSiteHost) + ".");
  expected.push_back(" URL: https://example.org/watch/b");
  expected.push_back(" Loaded 3 items from /api/v1/titles.");
  expected.push_back(kFooter);
  for (auto& line : expected) line = pad(line, 80);
  expect_frame(render_lines(state, 80, 24, "kids", kEnergy), expected);

  // The reader: wrapped at 78, with 20 text rows, and its last page follows them.
  state.mode = ViewMode::Reader;
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "Line " + std::to_string(i) + "\n";
  state.reader = ReaderState("Book", text);
  state.reader.scroll = 99;
  const auto reader = render_lines(state, 80, 24, std::nullopt, "");
  ASSERT_EQ(reader.size(), 24u);
  EXPECT_EQ(state.reader.scroll, 10u);
  EXPECT_EQ(reader[1], pad(" Reader: Book (line 11/30) ", 80));
  EXPECT_EQ(reader[2], pad(" Line 11", 80));
  EXPECT_EQ(reader[21], pad(" Line 30", 80));
}

TEST(RenderTooSmall, SaysHowLargeTheTerminalMustBeAndFitsInIt) {
  // At 30 by 10 the message wraps within the width, and [q] Quit goes on the last row with blanks
  // between.
  EXPECT_EQ(render_too_small(30, 10),
            padded({" Terminal too small", " Make it at least 40 columns",
                    " wide and 12 rows high.", "", "", "", "", "", "", " [q] Quit"},
                   30));
  // Each size is below 40 by 12. The row count must equal the height and every row must be exactly
  // the width; the Quit line is checked only when there are at least two rows.
  const std::pair<std::size_t, std::size_t> sizes[] = {{39, 12}, {100, 11}, {12, 4},
                                                       {5, 2},   {3, 1},    {1, 1}};
  for (const auto& [width, height] : sizes) {
    const auto lines = render_too_small(width, height);
    ASSERT_EQ(lines.size(), height) << width << "x" << height;
    for (const auto& line : lines)
      EXPECT_EQ(core::count_code_points(line), width) << width << "x" << height;
    EXPECT_EQ(lines.front(), pad(" Terminal too small", width));
    if (height > 1) {
      EXPECT_EQ(lines.back(), pad(" [q] Quit", width));
    }
  }
  // At 39 columns the message wraps after different words than at 30.
  EXPECT_EQ(render_too_small(39, 12)[1], pad(" Make it at least 40 columns wide and", 39));
  EXPECT_EQ(render_too_small(39, 12)[2], pad(" 12 rows high.", 39));
}

TEST(RenderLines, ListRowsStartAtTheScrollPosition) {
  TuiState state;
  // With scroll 1 the list starts at index 1, and the 22 list rows reach the selected item on the
  // last list row, row 24.
  state.items = testing::items(23);
  state.selected = 22;
  state.scroll = 1;
  const auto frame = render_lines(state, 100, 30, std::nullopt, "");
  EXPECT_EQ(frame[3], pad("   [Play] [film] Item 1"));
  EXPECT_EQ(frame[24], pad(" > [Play] [film] Item 22"));
  EXPECT_EQ(frame[26], pad(" Films | Item 22 | Plays in-app."));
  // None of these rows draws a subtitle separator.
  for (const auto& line : frame) EXPECT_EQ(line.find("\u2014"), std::string::npos);
}

// What reaches the terminal once the program's own escape sequences are taken out.
std::string visible_bytes(std::string bytes) {
  // Removes only the three sequences that present_frame writes, so any escape byte left over came
  // from the data.
  for (std::string_view own : {"\x1b[H", "\x1b[7m", "\x1b[0m"}) {
    for (auto at = bytes.find(own); at != std::string::npos; at = bytes.find(own))
      bytes.erase(at, own.size());
  }
  return bytes;
}

void expect_no_control_characters(const std::string& bytes) {
  std::size_t pos = 0;
  const std::string text = visible_bytes(bytes);
  ASSERT_TRUE(core::is_valid_utf8(text));
  while (pos < text.size()) {
    // next_code_point moves pos past the code point, so the newline case also advances.
    const char32_t cp = core::next_code_point(text, pos);
    if (cp == '\n') continue;  // between lines
    EXPECT_EQ(core::drawn_as(cp), core::Drawn::Itself)
        << "U+" << std::hex << static_cast<unsigned>(cp);
  }
}

TEST(RenderLines, NoControlCharacterFromTheCatalogueReachesTheTerminal) {
  // The string mixes escape-introduced sequences, C1 controls, DEL and bidirectional controls and
  // marks. It goes into each field of an item, the status, the profile and the energy text.
  const std::string hostile =
      "A\u202e\x1b[2J\x1b]0;owned\x07\x1b]52;c;cm0gLXJmIH4=\x07\xc2\x9d"
      "8;;x\xc2\x9c\x7f Z\u2067\u200f";
  TuiState state = films_state();
  client::CatalogItem item = state.items[1];
  item.title = hostile;
  item.subtitle = hostile;
  item.section = hostile;
  item.page = hostile;
  item.in_app.text = hostile;
  state.items.set(1, item);
  state.status = "Error loading /api/v1/titles: server returned HTTP 500 for x: " + hostile;
  const auto frame = render_lines(state, 100, 30, hostile, hostile);
  for (const auto& line : frame) EXPECT_EQ(core::count_code_points(line), 100u);
  // The override character and each escape byte become U+FFFD, while the printable characters of a
  // sequence remain as text.
  EXPECT_TRUE(frame[4].starts_with(" > [Site] [art] A\uFFFD\uFFFD[2J\uFFFD]0;owned\uFFFD"))
      << frame[4];
  const std::string bytes = present_frame(frame);
  expect_no_control_characters(bytes);

  state.mode = ViewMode::SearchInput;
  // Control characters typed into the search query are checked the same way.
  state.search_input = "\x04\x1b";
  expect_no_control_characters(present_frame(render_lines(state, 100, 30, std::nullopt, "")));

  state.mode = ViewMode::ProfileSelect;
  client::Profile evil;
  evil.id = hostile;
  evil.name = hostile;
  evil.tier_label = hostile;
  state.profiles = {evil};
  expect_no_control_characters(present_frame(render_lines(state, 100, 30, std::nullopt, "")));

  state.mode = ViewMode::Reader;
  // The hostile text also goes into the reader's title and body, along with a tab and colour
  // sequences.
  state.reader =
      ReaderState(hostile, "Chapter 1\n" + hostile + "\n\tIndented \x1b[31mred\x1b[0m\n");
  const auto reader = render_lines(state, 100, 30, std::nullopt, hostile);
  for (const auto& line : reader) EXPECT_EQ(core::count_code_points(line), 100u);
  expect_no_control_characters(present_frame(reader));
  // The tab adds nothing before Indented, and each escape byte of the colour sequences becomes
  // U+FFFD.
  EXPECT_EQ(reader[4], pad(" Indented \uFFFD[31mred\uFFFD[0m"));
}

// Zero-width and format characters hide in a title or pass for blanks: they are drawn
// as U+FFFD, or left out where they are invisible by design, and what is left out
// takes no room: a row still holds the frame's width in drawn characters.
TEST(RenderLines, FormatCharactersAreDrawnAsControlsOrLeftOut) {
  TuiState state = films_state();
  client::CatalogItem item = state.items[1];
  // Zero-width space, soft hyphen, byte order mark, joiner and word joiner are dropped. The line
  // and paragraph separators, the fillers, the annotation character and the tag characters become
  // U+FFFD.
  item.title =
      "Zero\u200bwidth soft\u00adhy\u00adphen \ufeffjoin\u200d\u2060ed "
      "line\u2028para\u2029fill\u3164\u115fer anno\ufff9tated tag\U000E0067\U000E007F";
  item.subtitle = std::string(200, 'x');
  state.items.set(1, item);
  const auto frame = render_lines(state, 100, 30, std::nullopt, "");
  // The 200-character subtitle is cut to what the 100-column row still holds after the title and
  // the separator, 18 characters here.
  EXPECT_EQ(frame[4],
            " > [Site] [art] Zerowidth softhyphen joined line\uFFFDpara\uFFFDfill\uFFFD\uFFFDer "
            "anno\uFFFDtated tag\uFFFD\uFFFD \u2014 " +
                std::string(18, 'x'));
  for (const auto& line : frame) EXPECT_EQ(core::count_code_points(line), 100u);
  expect_no_control_characters(present_frame(frame));
  // A title of nothing but such characters, however long, draws nothing of them.
  item.title.clear();
  // The 10000 zero-width spaces take no room, so T still shows right after the prefix.
  for (int i = 0; i < 10000; ++i) item.title += "\u200b";
  item.title += "T";
  item.subtitle.clear();
  state.items.set(1, item);
  EXPECT_EQ(render_lines(state, 100, 30, std::nullopt, "")[4], pad(" > [Site] [art] T"));
}

TEST(PresentFrame, HomesTheCursorAndReversesTheFirstAndLastLines) {
  // The cursor is homed first, and the first and last lines are in reverse video. Lines are joined
  // by line feeds, with none after the last.
  EXPECT_EQ(present_frame({"head", "one", "two", "foot"}),
            "\x1b[H\x1b[7mhead\x1b[0m\none\ntwo\n\x1b[7mfoot\x1b[0m");
}

// For a console that would show escape sequences as text: the lines alone, each frame
// written on from where the last one ended.
TEST(PresentFrame, PlainFramesHaveNoEscapeSequences) {
  // Plain joins the lines with line feeds and nothing else; a single line gets no line feed.
  EXPECT_EQ(present_frame({"head", "one", "two", "foot"}, FrameStyle::Plain),
            "head\none\ntwo\nfoot");
  EXPECT_EQ(present_frame({"only"}, FrameStyle::Plain), "only");
  // Escapes is the default style.
  EXPECT_EQ(present_frame({"head", "one", "two", "foot"}, FrameStyle::Escapes),
            present_frame({"head", "one", "two", "foot"}));
}

// The interactive frame: the same rows as the line mode's, each exactly as many display
// columns wide as the terminal, a Japanese title taking two columns a character.
TEST(RenderRows, FillsTheTerminalInDisplayColumns) {
  TuiState state;
  client::CatalogItem wide;
  wide.kind = "film";
  // Each of these characters takes two display columns.
  wide.title = "\u6771\u4eac\u7269\u8a9e";
  wide.subtitle = "\u5c0f\u6d25\u5b89\u4e8c\u90ce";
  wide.in_app.plays = true;
  client::CatalogItem marked;
  marked.kind = "film";
  // The combining accent takes no column of its own, and the soft hyphen is dropped, as row 4
  // shows.
  marked.title = "Cafe\u0301\u00ad";
  state.items = {wide, marked};
  for (const auto& [columns, rows] :
       {std::pair<std::size_t, std::size_t>{80, 24}, {41, 12}, {120, 40}}) {
    const ScreenRows screen = render_rows(state, columns, rows, std::nullopt, kEnergy, true);
    ASSERT_EQ(screen.size(), rows);
    // Every row's display width, not its code point count, must equal the column count.
    for (const auto& row : screen) EXPECT_EQ(display_width(row.text), columns) << row.text;
    EXPECT_TRUE(screen[3].text.starts_with(
        " > [Play] [film] \u6771\u4eac\u7269\u8a9e \u2014 \u5c0f\u6d25"));
    EXPECT_TRUE(screen[4].text.starts_with("   [Site] [film] Cafe\u0301 "));
    // The bars and the selected row in reverse video.
    for (std::size_t i = 0; i < rows; ++i)
      EXPECT_EQ(screen[i].reverse, i == 0 || i == 3 || i + 1 == rows) << i;
  }
  // Without reverse video for the selection, only the bars.
  const ScreenRows plain = render_rows(state, 80, 24, std::nullopt, kEnergy, false);
  EXPECT_FALSE(plain[3].reverse);
  EXPECT_TRUE(plain[0].reverse && plain[23].reverse);
  // The profile chooser marks its cursor's row.
  state.mode = ViewMode::ProfileSelect;
  client::Profile kids;
  kids.id = "kids";
  kids.name = "Kids";
  state.profiles = {kids};
  // Cursor 1 is Kids, on row 5, just after the adult entry on row 4.
  state.profile_cursor = 1;
  const ScreenRows chooser = render_rows(state, 80, 24, std::nullopt, kEnergy, true);
  EXPECT_TRUE(chooser[5].reverse && chooser[5].text.starts_with(" > Kids (kids)"));
  EXPECT_FALSE(chooser[4].reverse);
  // Below 40 x 12, the too-small screen, its bars reversed.
  const ScreenRows small = render_rows(state, 30, 10, std::nullopt, kEnergy, true);
  ASSERT_EQ(small.size(), 10u);
  EXPECT_TRUE(small[0].text.starts_with(" Terminal too small") && small[0].reverse);
  EXPECT_TRUE(small[9].reverse && !small[1].reverse);
}

}  // namespace
}  // namespace omb_desktop::tui
