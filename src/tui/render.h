#pragma once
// Drawing the terminal browser: the whole screen as a fixed grid of lines, rebuilt from
// the state after every key press, and the bytes that put such a frame on the terminal.
#include "tui/screen.h"
#include "tui/screen_rows.h"
#include "tui/state.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omb_desktop::tui {

// The frame for the state: max(height, 12) lines of max(width, 40) characters each.
// `profile` is the active profile (none: "adult"), `energy_line` the meter's line for
// the footer. The only change made to the state is bringing the reader's scroll
// position back onto the last page. Every line is cleaned of control characters, so
// nothing the catalogue sends can act on the terminal.
[[nodiscard]] std::vector<std::string> render_lines(TuiState& state, std::size_t width,
                                                    std::size_t height,
                                                    std::optional<std::string_view> profile,
                                                    std::string_view energy_line);

// What is drawn in place of the frame on a terminal too small for it: `height` lines of
// `width` characters (both at least 1) saying how large the terminal must be and that
// "q" leaves, the first and last lines being the bars.
[[nodiscard]] std::vector<std::string> render_too_small(std::size_t width, std::size_t height);

// The bytes that draw a frame. With escape sequences: cursor home, then the lines
// separated by line feeds, the first and the last in reverse video. Plain: only the lines
// separated by line feeds. Nothing follows the last line.
[[nodiscard]] std::string present_frame(const std::vector<std::string>& lines,
                                        FrameStyle style = FrameStyle::Escapes);

// The same frame for the interactive browser, at the terminal's size: every row exactly
// `columns` display columns wide (wide characters take two, marks none), the bars in
// reverse video, and the selected item's (or profile's) row too when `reverse_selection`.
// Below the smallest frame, the too-small screen.
[[nodiscard]] ScreenRows render_rows(TuiState& state, std::size_t columns, std::size_t rows,
                                     std::optional<std::string_view> profile,
                                     std::string_view energy_line, bool reverse_selection);

}  // namespace omb_desktop::tui
