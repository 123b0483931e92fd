#pragma once
// Text from outside the program (the catalogue's answers, settings values, file names)
// as it is written to a terminal: by the terminal browser on its screen and by the
// error report on standard error. No character of it may act on the terminal (move the
// cursor, retitle the window, write the clipboard, reorder the rest of a line) or hide
// in it unseen.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace omb_desktop::core {

// How a character is written to a terminal.
enum class Drawn : std::uint8_t {
  Itself,
  Replaced,  // a control: written as U+FFFD
  LeftOut,   // invisible by design: not written at all
};

// Controls are the characters of general category Cc (C0, DEL, C1), Cf (format
// characters: the bidirectional ones, zero-width ones, the tag characters ...), Zl and
// Zp (the line and paragraph separators), and the Hangul fillers (U+115F, U+1160,
// U+3164, U+FFA0), which draw as blanks of their own. Left out are the controls that are
// invisible by design: the soft hyphen (U+00AD), the zero-width space, non-joiner and
// joiner (U+200B to U+200D), the word joiner (U+2060) and the zero-width no-break space
// (U+FEFF).
[[nodiscard]] Drawn drawn_as(char32_t cp) noexcept;

// `text` as it is written to a terminal: controls replaced by U+FFFD and the characters
// invisible by design left out, each ill-formed UTF-8 sequence a U+FFFD too. At most the
// first `limit` characters of the result, reading no further into `text` than those
// need, so a line costs the same whatever the length of the text behind it.
[[nodiscard]] std::string replace_control_characters(
    std::string_view text, std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace omb_desktop::core
