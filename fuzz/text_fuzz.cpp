// Fuzzes the terminal browser's text functions and frames. The first bytes choose the
// screen (mode, size, positions, how many items and profiles), the rest are the texts the
// catalogue, the user and the book supply. Every frame must have exactly its height in
// lines and its width in characters on every line, with no control character (C0, DEL,
// C1, format characters, line and paragraph separators, Hangul fillers) left in it; the
// text functions keep their own promises.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/terminal_text.h"
#include "core/utf8.h"
#include "fuzz_support.h"
#include "tui/reader.h"
#include "tui/render.h"
#include "tui/state.h"
#include "tui/text_layout.h"

namespace {

namespace core = omb_desktop::core;
namespace tui = omb_desktop::tui;
using omb_desktop::fuzz::check;
using omb_desktop::fuzz::fail;

bool is_forbidden(char32_t cp) {
  return core::drawn_as(cp) != core::Drawn::Itself;
}

// The characters of `text` that are drawn, replaced or not.
std::size_t drawn_count(std::string_view text) {
  const std::string decoded = core::decode_utf8_lossy(text);
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < decoded.size()) {
    if (core::drawn_as(core::next_code_point(decoded, pos)) != core::Drawn::LeftOut) ++count;
  }
  return count;
}

void check_clean(std::string_view line, const char* what) {
  check(core::is_valid_utf8(line), what, line);
  std::size_t pos = 0;
  while (pos < line.size()) check(!is_forbidden(core::next_code_point(line, pos)), what, line);
}

bool has_white_space(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (core::is_white_space(core::next_code_point(text, pos))) return true;
  }
  return false;
}

void check_text_functions(std::string_view text, std::size_t width, std::size_t first) {
  const std::string clean = core::replace_control_characters(text);
  check_clean(clean, "control cleaning left a control");
  check(core::count_code_points(clean) == drawn_count(text),
        "control cleaning changed the number of drawn characters", text, clean);
  const std::string cut = core::replace_control_characters(text, width);
  check(
      clean.starts_with(cut) && core::count_code_points(cut) == std::min(width, drawn_count(text)),
      "control cleaning with a limit is not the first characters of the whole", clean, cut);

  const std::string padded = tui::truncate_pad(clean, width);
  check(core::count_code_points(padded) == width, "truncate_pad missed the width", clean, padded);
  const std::size_t length = core::count_code_points(clean);
  const bool cut_or_padded = length >= width ? clean.starts_with(padded)
                                             : padded == clean + std::string(width - length, ' ');
  check(cut_or_padded, "truncate_pad is neither a cut nor a padding", clean, padded);

  const std::string stripped = tui::strip_html_for_reader(text);
  check(stripped.size() <= text.size(), "stripping markup made the text longer", text, stripped);
  if (core::is_valid_utf8(text))
    check(core::is_valid_utf8(stripped), "stripping markup broke UTF-8", text, stripped);

  const std::vector<std::string> lines = tui::wrap_text(text, width);
  check(!lines.empty(), "wrap_text gave no line", text);
  const std::size_t limit = std::max<std::size_t>(width, 20);
  for (const auto& line : lines) {
    check(core::is_valid_utf8(line) && line.find('\n') == std::string::npos,
          "a wrapped line is broken", line);
    if (line.empty()) continue;
    std::size_t pos = 0;
    check(!core::is_white_space(core::next_code_point(line, pos)),
          "a wrapped line begins with white space", line);
    // A line longer than the limit is one word that does not fit anywhere.
    check(core::count_code_points(line) <= limit || !has_white_space(line),
          "a wrapped line is too long", line);
  }
  const tui::WrappedText wrapped = tui::wrap_document(text, width);
  check(wrapped.size() == lines.size(), "wrap_document counts other lines than wrap_text", text);
  const std::size_t from = first % (lines.size() + 1);
  const auto some = wrapped.lines(text, from, 30);
  const std::vector<std::string> expected(
      lines.begin() + static_cast<std::ptrdiff_t>(from),
      lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), from + 30)));
  if (some != expected) fail("wrap_document gives other lines than wrap_text", text);
}

void check_frame(tui::TuiState& state, std::size_t width, std::size_t height,
                 std::optional<std::string_view> profile, std::string_view energy) {
  const auto frame = tui::render_lines(state, width, height, profile, energy);
  check(frame.size() == std::max<std::size_t>(height, 12), "a frame of the wrong height");
  for (const auto& line : frame) {
    check_clean(line, "a control character reached the frame");
    check(core::count_code_points(line) == std::max<std::size_t>(width, 40),
          "a line of the wrong width", line);
  }
  if (state.mode == tui::ViewMode::Reader) {
    const std::size_t total = state.reader.wrapped(std::max<std::size_t>(width, 40) - 2).size();
    const std::size_t rows = std::max<std::size_t>(height, 12) - 4;
    check(state.reader.scroll <= (total > rows ? total - rows : 0),
          "the reader scrolled past its last page");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  omb_desktop::fuzz::Input input(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::uint8_t mode = input.byte();
  const std::size_t width = input.byte();
  const std::size_t height = input.byte() % 64;
  const std::uint8_t flags = input.byte();
  const std::size_t item_count = input.byte() % 32;
  const std::size_t profile_count = input.byte() % 32;

  tui::TuiState state;
  state.mode = static_cast<tui::ViewMode>(mode % 4);
  state.tab = static_cast<tui::TabKind>(input.byte() % tui::kTabCount);
  state.selected = input.byte();
  state.scroll = input.byte();
  state.profile_cursor = input.byte();
  state.show_energy = (flags & 1) != 0;
  const std::uint8_t reader_scroll = input.byte();

  const std::string_view title = input.text();
  const std::string_view subtitle = input.text();
  const std::string_view note = input.text();
  const std::string_view profile_name = input.text();
  const std::optional<std::string_view> profile =
      (flags & 4) != 0 ? std::optional<std::string_view>(input.text()) : std::nullopt;
  const std::string_view energy = input.text();
  state.status = std::string(input.text());
  state.search_input = std::string(input.text());
  const std::string_view book = input.rest();

  for (std::size_t i = 0; i < item_count; ++i) {
    omb_desktop::client::CatalogItem item;
    item.section = std::string(note);
    item.kind = std::string(subtitle.substr(0, i));
    item.title = std::string(title);
    item.subtitle = i % 2 == 0 ? std::string(subtitle) : std::string();
    item.page = std::string(profile_name);
    item.in_app.plays = i % 3 == 0;
    item.in_app.text = i % 4 == 0 ? std::string(note) : std::string();
    state.items.push_back(std::move(item));
  }
  for (std::size_t i = 0; i < profile_count; ++i) {
    omb_desktop::client::Profile p;
    p.id = std::string(title);
    p.name = std::string(profile_name);
    p.tier_label = std::string(note);
    state.profiles.push_back(std::move(p));
  }
  state.reader = tui::ReaderState(
      std::string(title), (flags & 8) != 0 ? tui::strip_html_for_reader(book) : std::string(book));
  // Small positions, and positions past any document (as "G" and PageDown leave them).
  state.reader.scroll = (flags & 2) != 0 ? ~std::uint64_t{0} - reader_scroll : reader_scroll;

  check_text_functions(book, width, state.selected);
  check_text_functions(title, width, 0);
  check_frame(state, width, height, profile, energy);
  return 0;
}
