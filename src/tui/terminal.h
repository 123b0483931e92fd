#pragma once
// The terminal as the browser uses it: standard input read as the terminal delivers it
// (no raw mode), standard output written whole, the size of the terminal behind it, and
// what has to be set on it for the frames to show.
#include "tui/screen.h"

#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>

namespace omb_desktop::tui {

// One read of standard input into `buffer`, waiting until something arrives; 0 means
// the input has ended.
[[nodiscard]] std::expected<std::size_t, std::error_code> read_input(std::span<char> buffer);

// Writes all of `bytes` to standard output.
[[nodiscard]] std::expected<void, std::error_code> write_output(std::string_view bytes);

// The size of the terminal that standard output shows on (the window of a Windows
// console); none when standard output is not a terminal or the size cannot be had.
[[nodiscard]] std::optional<TerminalSize> terminal_size();

// Readies standard output for the frames and says how it shows them. A Windows console
// that does not process escape sequences is asked to for this run, and its mode is put
// back by end_output, or when the console is interrupted (Ctrl+C, Ctrl+Break) or closed;
// anything else is left as it is.
[[nodiscard]] TerminalOutput begin_output();

// Puts back what begin_output changed; nothing when it changed nothing. Safe to call
// more than once.
void end_output() noexcept;

}  // namespace omb_desktop::tui
