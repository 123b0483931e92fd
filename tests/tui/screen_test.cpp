#include "tui/screen.h"

#include <gtest/gtest.h>

#include <optional>

namespace omb_desktop::tui {
namespace {

TEST(ScreenFor, FitsTheFrameToTheTerminal) {
  struct Case {
    std::optional<TerminalSize> terminal;
    bool wraps_at_last_column;
    Screen screen;
  };
  const Case cases[] = {
      // Unknown sizes: a pipe or a file, and terminals that report nothing.
      {std::nullopt, false, {100, 30, false}},
      {TerminalSize{0, 0}, false, {100, 30, false}},
      {TerminalSize{0, 24}, false, {100, 30, false}},
      {TerminalSize{80, 0}, false, {100, 30, false}},
      // The full frame at most.
      {TerminalSize{100, 30}, false, {100, 30, false}},
      {TerminalSize{120, 40}, false, {100, 30, false}},
      {TerminalSize{80, 24}, false, {80, 24, false}},
      {TerminalSize{200, 24}, false, {100, 24, false}},
      {TerminalSize{80, 50}, false, {80, 30, false}},
      // The smallest frame, and one column or one row less.
      {TerminalSize{40, 12}, false, {40, 12, false}},
      {TerminalSize{39, 12}, false, {39, 12, true}},
      {TerminalSize{40, 11}, false, {40, 11, true}},
      {TerminalSize{30, 10}, false, {30, 10, true}},
      {TerminalSize{500, 3}, false, {100, 3, true}},
      {TerminalSize{1, 1}, false, {1, 1, true}},
      // A console that wraps as soon as the last column is written keeps it free.
      {TerminalSize{80, 24}, true, {79, 24, false}},
      {TerminalSize{101, 30}, true, {100, 30, false}},
      {TerminalSize{120, 40}, true, {100, 30, false}},
      {TerminalSize{41, 12}, true, {40, 12, false}},
      {TerminalSize{40, 12}, true, {39, 12, true}},
      {TerminalSize{1, 12}, true, {1, 12, true}},
      {std::nullopt, true, {100, 30, false}},
  };
  for (const auto& c : cases) {
    TerminalOutput output;
    output.wraps_at_last_column = c.wraps_at_last_column;
    const Screen screen = screen_for(c.terminal, output);
    const std::string terminal =
        c.terminal ? std::to_string(c.terminal->columns) + "x" + std::to_string(c.terminal->rows)
                   : "none";
    EXPECT_EQ(screen, c.screen) << terminal << (c.wraps_at_last_column ? " wrapping" : "") << ": "
                                << screen.width << "x" << screen.height
                                << (screen.too_small ? " too small" : "");
  }
}

TEST(ListRows, AreTheFramesRowsLessItsEightOtherRows) {
  EXPECT_EQ(list_rows(30), 22u);
  EXPECT_EQ(list_rows(24), 16u);
  EXPECT_EQ(list_rows(12), 4u);
  EXPECT_EQ(list_rows(5), 4u);  // the frame is never lower than 12 rows
}

}  // namespace
}  // namespace omb_desktop::tui
