/*
 * Builds the text of each screen, one fixed-width line per row. The header comes first, then the
 * body for the current mode (catalogue list, profile chooser or reader), then the status line and
 * the key footer. Every line passes through Frame, which cleans it and fits it to the width in
 * characters or in display columns. render_lines measures in characters. render_rows measures in
 * columns, switches to a "too small" notice below the smallest size and marks the rows to show
 * reversed. present_frame joins lines into one output string. State is taken mutably because the
 * reader body clamps its scroll position and uses the reader's wrapped-text result.
 */
#include "tui/render.h"

#include "client/activation.h"
#include "core/terminal_text.h"
#include "core/utf8.h"
#include "tui/display_width.h"

#include <algorithm>

#include <fmt/format.h>

namespace omb_desktop::tui {

namespace {

// ANSI sequences: cursor to the top-left corner, reverse video on, and all attributes reset. They
// are used by every FrameStyle other than Plain.
constexpr std::string_view kCursorHome = "\x1b[H";
constexpr std::string_view kReverseVideo = "\x1b[7m";
constexpr std::string_view kNormalVideo = "\x1b[0m";

constexpr std::string_view kEmptyList =
    " (No items in this view. Press / to search or Tab to switch sections.)";
constexpr std::string_view kNoSelection = " No selection.";
constexpr std::string_view kChooserHeading = " Select Active Profile (?profile=):";
constexpr std::string_view kNoProfileEntry = "adult (default, no ?profile=)";

constexpr std::string_view kTooSmallTitle = " Terminal too small";
constexpr std::string_view kTooSmallKeys = " [q] Quit";

constexpr std::string_view kReaderKeys = " [Esc/b] Back  [Up/Down/PgDn] Scroll  [q] Quit";
constexpr std::string_view kCatalogueKeys =
    " [Tab] Section  [/] Search  [Enter] Open  [p] Profile  [q] Quit";
// This list has [e] Energy and is used only when show_energy is false. When the meter is shown,
// kCatalogueKeys is joined with it instead.
constexpr std::string_view kCatalogueKeysNoMeter =
    " [Tab] Section  [/] Search  [Enter] Open  [p] Profile  [e] Energy  [q] Quit";

// Collects the lines of one frame, each cleaned and made exactly the frame's width.
class Frame {
 public:
  // Characters is the default measure, and render_too_small relies on it.
  explicit Frame(std::size_t width, TextMeasure measure = TextMeasure::Characters)
      : width_(width), measure_(measure) {}

  [[nodiscard]] TextMeasure measure() const { return measure_; }

  // Only the characters that fit are built; what is left out (core/terminal_text.h) takes
  // no room. In columns, marks take none either, so a few more characters are looked at.
  void add(std::string_view text) {
    if (measure_ == TextMeasure::Columns) {
      lines_.push_back(fit_columns(core::replace_control_characters(text, 4 * width_), width_));
      return;
    }
    lines_.push_back(truncate_pad(core::replace_control_characters(text, width_), width_));
  }
  // Both lines are exactly width characters, so they need no fitting.
  void blank() { lines_.emplace_back(width_, ' '); }
  void rule() { lines_.emplace_back(width_, '-'); }

  // Callable only on an rvalue. It moves the lines out, so the frame is not used after
  // std::move(frame).take().
  [[nodiscard]] std::vector<std::string> take() && { return std::move(lines_); }

 private:
  std::size_t width_;
  TextMeasure measure_;
  std::vector<std::string> lines_;
};

std::string header(const TuiState& state, std::optional<std::string_view> profile) {
  // With no profile the header reads "adult", matching the chooser's no-profile entry.
  return fmt::format(" OMBREVALE | profile: {} | {} ", profile.value_or("adult"),
                     endpoint(state.tab));
}

std::string tab_bar(TabKind current) {
  std::string bar = " ";
  for (std::size_t i = 0; i < kTabCount; ++i) {
    if (i > 0) bar += ' ';
    const TabKind tab = kAllTabs[i];
    // The current tab gets brackets and the others get spaces. Each label therefore takes its
    // length plus two either way, and the bar does not shift as the selection moves.
    bar += tab == current ? fmt::format("[{}]", label(tab)) : fmt::format(" {} ", label(tab));
  }
  return bar;
}

std::string status_line(const TuiState& state) {
  if (state.mode == ViewMode::SearchInput) {
    // The trailing underscore stands for the text cursor after the typed query.
    return fmt::format(" Search (/api/v1/search?q=): {}_", state.search_input);
  }
  return " " + state.status;
}

std::string footer(const TuiState& state, std::string_view energy_line) {
  const bool reader = state.mode == ViewMode::Reader;
  if (!state.show_energy) return std::string(reader ? kReaderKeys : kCatalogueKeysNoMeter);
  return fmt::format("{} | {}", reader ? kReaderKeys : kCatalogueKeys, energy_line);
}

std::string item_row(const client::CatalogItem& item, bool selected) {
  // The em dash separator appears only when there is a subtitle.
  const std::string subtitle = item.subtitle.empty() ? std::string() : " \u2014 " + item.subtitle;
  // For example: " > [Play] [kind] Title — Subtitle" for the selected item that plays in-app.
  return fmt::format(" {} [{}] [{}] {}{}", selected ? ">" : " ",
                     item.in_app.plays ? "Play" : "Site", item.kind, item.title, subtitle);
}

std::string item_note(const client::CatalogItem& item) {
  // Notes are chosen in this order: the item's own text, then "Plays in-app.", then the site note.
  if (!item.in_app.text.empty()) return item.in_app.text;
  if (item.in_app.plays) return "Plays in-app.";
  return client::opens_on_note();
}

void catalogue_frame(const TuiState& state, std::size_t height, Frame& frame) {
  frame.add(tab_bar(state.tab));
  frame.rule();
  const std::size_t rows = list_rows(height);
  if (state.items.empty()) {
    frame.add(kEmptyList);
    // The message takes the first list row and blanks fill the rest, so the frame height does not
    // depend on the list.
    for (std::size_t i = 1; i < rows; ++i) frame.blank();
  } else {
    for (std::size_t i = 0; i < rows; ++i) {
      // List rows start at state.scroll. Rows past the last item are blank.
      const std::size_t index = state.scroll + i;
      if (index < state.items.size()) {
        frame.add(item_row(state.items[index], index == state.selected));
      } else {
        frame.blank();
      }
    }
  }
  frame.rule();
  // The detail area is always two lines; a blank pads the no-selection case.
  if (state.selected < state.items.size()) {
    const auto& item = state.items[state.selected];
    frame.add(fmt::format(" {} | {} | {}", item.section, item.title, item_note(item)));
    frame.add(" URL: " + item.page);
  } else {
    frame.add(kNoSelection);
    frame.blank();
  }
}

void chooser_frame(const TuiState& state, std::size_t height, Frame& frame) {
  frame.add(tab_bar(state.tab));
  frame.rule();
  frame.add(kChooserHeading);
  // Header, tab bar, rule and heading take four rows, and status and footer take two, so the frame
  // is exactly height rows.
  const std::size_t rows = height - 6;
  for (std::size_t i = 0; i < rows; ++i) {
    std::string entry;
    if (i == 0) {
      // Row 0 is the no-profile choice, so profile n sits at row n + 1 and profile_cursor 0
      // selects the default.
      entry = kNoProfileEntry;
    } else if (i - 1 < state.profiles.size()) {
      const auto& profile = state.profiles[i - 1];
      entry = fmt::format("{} ({}) [{}]", profile.name, profile.id, profile.tier_label);
    } else {
      frame.blank();
      continue;
    }
    frame.add(fmt::format(" {} {}", i == state.profile_cursor ? ">" : " ", entry));
  }
}

void reader_frame(TuiState& state, std::size_t width, std::size_t height, Frame& frame) {
  ReaderState& reader = state.reader;
  // Text wraps at width - 2; each shown line gets one leading space.
  const WrappedText& lines = reader.wrapped(width - 2, frame.measure());
  const std::uint64_t total = lines.size();
  const std::uint64_t rows = height - 4;
  const std::uint64_t last_page = total > rows ? total - rows : 0;
  // For example, 100 lines with 20 rows gives a last page of 80, so Bottom's huge value becomes
  // 80. When the text fits in the rows, the scroll is 0.
  reader.scroll = std::min(reader.scroll, last_page);
  frame.add(fmt::format(" Reader: {} (line {}/{}) ", reader.title, reader.scroll + 1, total));
  // Only the visible lines are built; the scroll position is within the document now.
  const std::vector<std::string> visible = lines.lines(
      reader.text(), static_cast<std::size_t>(reader.scroll), static_cast<std::size_t>(rows));
  // Missing lines are filled with single spaces so the frame keeps its height.
  for (std::size_t j = 0; j < rows; ++j)
    frame.add(j < visible.size() ? " " + visible[j] : std::string(" "));
}

// `text` filled into lines of at most `width` characters, words kept whole where they fit.
std::vector<std::string> fill(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t length = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    // Words are split on single spaces. Runs of spaces yield empty words, which are skipped.
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    const std::size_t word_length = core::count_code_points(word);
    // Length counts code points. A word longer than width still gets a line of its own, unbroken.
    // For example, width 10 and "aaaa bbbb cc" gives "aaaa bbbb" (9), then "cc", since 9 + 1 + 2 >
    // 10.
    if (length > 0 && length + 1 + word_length > width) {
      lines.push_back(std::move(line));
      line.clear();
      length = 0;
    }
    if (length > 0) {
      line += ' ';
      ++length;
    }
    line += word;
    length += word_length;
  }
  if (length > 0) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> frame_lines(TuiState& state, std::size_t width, std::size_t height,
                                     std::optional<std::string_view> profile,
                                     std::string_view energy_line, TextMeasure measure) {
  // Sizes below the smallest frame are raised to it, so every body can assume at least that much
  // room.
  width = std::max(width, kSmallestFrameWidth);
  height = std::max(height, kSmallestFrameHeight);
  Frame frame(width, measure);
  frame.add(header(state, profile));
  switch (state.mode) {
    case ViewMode::Reader:
      reader_frame(state, width, height, frame);
      break;
    case ViewMode::ProfileSelect:
      chooser_frame(state, height, frame);
      break;
    case ViewMode::Catalogue:
    case ViewMode::SearchInput:
      catalogue_frame(state, height, frame);
      break;
  }
  frame.add(status_line(state));
  frame.add(footer(state, energy_line));
  return std::move(frame).take();
}

// The row that shows the selected item or profile, when one is on the screen.
std::optional<std::size_t> selected_row(const TuiState& state, std::size_t height) {
  if (state.mode == ViewMode::Catalogue || state.mode == ViewMode::SearchInput) {
    // A selection outside the list or scrolled above the top has no row.
    if (state.selected >= state.items.size() || state.selected < state.scroll) return std::nullopt;
    const std::size_t row = state.selected - state.scroll;
    // Three rows (header, tab bar and rule) sit above the first list row.
    return row < list_rows(height) ? std::optional(3 + row) : std::nullopt;
  }
  // The chooser's first entry is on row 4, below the heading. Only the first height - 6 entries
  // are on screen.
  if (state.mode == ViewMode::ProfileSelect && state.profile_cursor < height - 6)
    return 4 + state.profile_cursor;
  return std::nullopt;
}

}  // namespace

std::vector<std::string> render_lines(TuiState& state, std::size_t width, std::size_t height,
                                      std::optional<std::string_view> profile,
                                      std::string_view energy_line) {
  return frame_lines(state, width, height, profile, energy_line, TextMeasure::Characters);
}

std::vector<std::string> render_too_small(std::size_t width, std::size_t height) {
  // Zero sizes are raised to 1 so at least the title line is produced.
  width = std::max<std::size_t>(width, 1);
  height = std::max<std::size_t>(height, 1);
  Frame frame(width);
  frame.add(kTooSmallTitle);
  // A one-row terminal shows only the title, with no keys line.
  if (height == 1) return std::move(frame).take();
  const std::string request = fmt::format("Make it at least {} columns wide and {} rows high.",
                                          kSmallestFrameWidth, kSmallestFrameHeight);
  // One column less, because each body line gets a leading space.
  const std::vector<std::string> body = fill(request, width > 1 ? width - 1 : 1);
  // One row is kept for the title and one for the keys. For example, height 5 leaves 3 body rows.
  for (std::size_t row = 0; row + 2 < height; ++row) {
    if (row < body.size()) {
      frame.add(" " + body[row]);
    } else {
      frame.blank();
    }
  }
  frame.add(kTooSmallKeys);
  return std::move(frame).take();
}

ScreenRows render_rows(TuiState& state, std::size_t columns, std::size_t rows,
                       std::optional<std::string_view> profile, std::string_view energy_line,
                       bool reverse_selection) {
  const bool too_small = below_smallest_frame(columns, rows);
  std::vector<std::string> lines =
      too_small ? render_too_small(columns, rows)
                : frame_lines(state, columns, rows, profile, energy_line, TextMeasure::Columns);
  const std::optional<std::size_t> selected =
      reverse_selection && !too_small ? selected_row(state, lines.size()) : std::nullopt;
  ScreenRows out;
  out.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The header and footer are always flagged, plus the selected row. The comparison with the
    // optional is true only when it holds this index.
    out.push_back(ScreenRow{std::move(lines[i]), i == 0 || i + 1 == lines.size() || i == selected});
  }
  return out;
}

std::string present_frame(const std::vector<std::string>& lines, FrameStyle style) {
  // Plain output is the lines joined by newlines, with no trailing newline and no escape codes.
  if (style == FrameStyle::Plain) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) out += '\n';
      out += lines[i];
    }
    return out;
  }
  // Reserves room for the cursor-home code, two reverse/reset pairs and each line with a newline.
  // That is one byte more than the newlines need.
  std::size_t size = kCursorHome.size() + 2 * (kReverseVideo.size() + kNormalVideo.size());
  for (const auto& line : lines) size += line.size() + 1;
  std::string out;
  out.reserve(size);
  out += kCursorHome;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    // Only the first and last lines are wrapped in reverse video here; the selected-row flag from
    // render_rows is not used.
    if (i == 0 || i + 1 == lines.size()) {
      out += kReverseVideo;
      out += lines[i];
      out += kNormalVideo;
    } else {
      out += lines[i];
    }
  }
  return out;
}

}  // namespace omb_desktop::tui
