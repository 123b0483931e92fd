#pragma once
// The screen of the interactive browser as rows of text, and the bytes that put it on a
// terminal: the whole screen, or only the rows that changed since the last one.
#include <string>
#include <vector>

namespace omb_desktop::tui {

// One row: exactly the screen's width in columns, shown in reverse video or not.
struct ScreenRow {
  std::string text;
  bool reverse = false;

  friend bool operator==(const ScreenRow&, const ScreenRow&) = default;
};

using ScreenRows = std::vector<ScreenRow>;

// The bytes that draw `screen` over anything on the terminal: the cursor hidden, the
// screen cleared, every row at its place.
[[nodiscard]] std::string draw_rows(const ScreenRows& screen);

// The bytes that turn `before`, as the terminal shows it, into `after`: only the rows
// that differ are written, each at its place. A screen of another height is drawn whole.
[[nodiscard]] std::string update_rows(const ScreenRows& before, const ScreenRows& after);

}  // namespace omb_desktop::tui
