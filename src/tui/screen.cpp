#include "tui/screen.h"

namespace omb_desktop::tui {

Screen screen_for(std::optional<TerminalSize> terminal, TerminalOutput output) {
  if (!terminal || terminal->columns == 0 || terminal->rows == 0) return Screen{};
  // Where the last column would push the cursor on, a row stops short of it.
  const std::size_t columns = output.wraps_at_last_column
                                  ? std::max<std::size_t>(terminal->columns - 1, 1)
                                  : terminal->columns;
  Screen screen;
  screen.width = std::min(kFrameWidth, columns);
  screen.height = std::min(kFrameHeight, terminal->rows);
  screen.too_small = below_smallest_frame(screen.width, screen.height);
  return screen;
}

}  // namespace omb_desktop::tui
