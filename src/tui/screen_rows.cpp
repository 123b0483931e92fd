/*
 * Turns rows into terminal bytes: draw_rows clears the screen and writes every row, while
 * update_rows writes only the rows that differ between two screens of equal height. Each row is
 * placed by its own cursor move.
 */
#include "tui/screen_rows.h"

#include <string_view>

#include <fmt/format.h>

namespace omb_desktop::tui {

namespace {

constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kClearScreen = "\x1b[2J";
constexpr std::string_view kReverseVideo = "\x1b[7m";
constexpr std::string_view kNormalVideo = "\x1b[0m";

void append_row(std::string& out, std::size_t index, const ScreenRow& row) {
  // Terminal rows count from 1, so row index 0 goes to row 1, column 1.
  fmt::format_to(std::back_inserter(out), "\x1b[{};1H", index + 1);
  if (row.reverse) {
    out += kReverseVideo;
    out += row.text;
    out += kNormalVideo;
  } else {
    out += row.text;
  }
}

}  // namespace

std::string draw_rows(const ScreenRows& screen) {
  std::string out;
  out.reserve(64 + screen.size() * (screen.empty() ? 0 : screen.front().text.size() + 16));
  out += kHideCursor;
  out += kClearScreen;
  for (std::size_t i = 0; i < screen.size(); ++i) append_row(out, i, screen[i]);
  return out;
}

std::string update_rows(const ScreenRows& before, const ScreenRows& after) {
  if (before.size() != after.size()) return draw_rows(after);
  std::string out;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (before[i] == after[i]) continue;
    // Identical screens give an empty string; the cursor is hidden once, before the first changed
    // row.
    if (out.empty()) out += kHideCursor;
    append_row(out, i, after[i]);
  }
  return out;
}

}  // namespace omb_desktop::tui
