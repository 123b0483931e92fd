#pragma once
// Drawing the terminal browser: the whole screen as a fixed grid of lines, rebuilt from
// the state after every key press, and the bytes that put such a frame on the terminal.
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

// The same frame for the interactive browser, at the terminal's size: every row exactly
// `columns` display columns wide (wide characters take two, marks none), the bars in
// reverse video, and the selected item's (or profile's) row too when `reverse_selection`.
[[nodiscard]] ScreenRows render_rows(TuiState& state, std::size_t columns, std::size_t rows,
                                     std::optional<std::string_view> profile,
                                     std::string_view energy_line, bool reverse_selection);

// The bytes that draw a frame: cursor home, then the lines separated by line feeds, the
// first and the last in reverse video. Nothing follows the last line.
[[nodiscard]] std::string present_frame(const std::vector<std::string>& lines);

}  // namespace omb_desktop::tui
