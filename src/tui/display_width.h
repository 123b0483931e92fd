#pragma once
// How many columns text takes on a terminal, from the Unicode data: wide and fullwidth
// characters take two, combining marks none, format characters the room they are drawn in
// (core/terminal_text.h: none when left out, one as U+FFFD), everything else one.
#include <cstddef>
#include <string>
#include <string_view>

namespace omb_desktop::tui {

// Columns `cp` takes: 0, 1 or 2. Control characters count as one, as they never reach
// the terminal unreplaced.
[[nodiscard]] std::size_t char_columns(char32_t cp) noexcept;

// Columns of well-formed UTF-8 text.
[[nodiscard]] std::size_t display_width(std::string_view text) noexcept;

// Well-formed UTF-8 text made exactly `columns` columns wide: the characters that fit,
// then spaces. A wide character that would stand across the edge is left out (its column
// becomes a space), marks stay with the character they follow, and the format characters
// that are left out when drawn are dropped, so that every terminal puts the row's right
// edge in the same place.
[[nodiscard]] std::string fit_columns(std::string_view text, std::size_t columns);

}  // namespace omb_desktop::tui
