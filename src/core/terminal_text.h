#pragma once
// Text from outside the program (the catalogue's answers, settings values, file names)
// as it is written to a terminal: by the terminal browser on its screen and by the
// error report on standard error. No character of it may act on the terminal: move the
// cursor, retitle the window, write the clipboard or reorder the rest of a line.
#include <string>
#include <string_view>

namespace omb_desktop::core {

// `text` with every C0 control (U+0000 to U+001F), DEL, C1 control (U+0080 to U+009F)
// and bidirectional formatting character (U+061C, U+200E, U+200F, U+202A to U+202E,
// U+2066 to U+2069) replaced by U+FFFD, and any ill-formed UTF-8 replaced likewise. Each
// character stays one character, so widths are kept.
[[nodiscard]] std::string replace_control_characters(std::string_view text);

}  // namespace omb_desktop::core
