#pragma once
// The text a Windows console exchanges with the browser: the console speaks UTF-16, the
// browser reads and writes UTF-8 bytes.
#include <string>
#include <string_view>

namespace omb_desktop::tui {

// What one read of a console gave, as the bytes the browser reads: UTF-8, an unpaired
// surrogate as U+FFFD, the line as typed (Enter included). A line that starts with
// Ctrl-Z is the console's end of input, as Ctrl-D is on a POSIX terminal: no bytes.
[[nodiscard]] std::string console_input_bytes(std::u16string_view units);

// A frame's bytes as the console's UTF-16 text, bytes that are not well-formed UTF-8
// shown as U+FFFD, and every line feed preceded by a carriage return: a console that
// wraps a full row only at the next character (as a terminal does) moves straight down
// at a line feed, without going back to the row's start.
[[nodiscard]] std::u16string console_output_text(std::string_view bytes);

}  // namespace omb_desktop::tui
