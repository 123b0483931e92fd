#pragma once
// Laying out text on the fixed character grid of the terminal browser. Every width and
// length here counts characters (Unicode scalar values), not bytes or display columns.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace omb_desktop::tui {

// Exactly `width` characters: the first `width` characters of `text`, or `text` followed
// by spaces. Nothing marks a cut.
[[nodiscard]] std::string truncate_pad(std::string_view text, std::size_t width);

// `line` with every C0 control (U+0000 to U+001F), DEL, C1 control (U+0080 to U+009F)
// and bidirectional formatting character (U+061C, U+200E, U+200F, U+202A to U+202E,
// U+2066 to U+2069) replaced by U+FFFD, and any ill-formed UTF-8 replaced likewise. Text
// from the catalogue reaches the terminal only through this, so a server cannot move the
// cursor, retitle the window, write the clipboard or reorder the rest of a row; each
// character stays one character, so widths are kept.
[[nodiscard]] std::string replace_control_characters(std::string_view line);

// A word-wrapped document kept compactly: the lines back to back in one buffer.
class WrappedText {
 public:
  [[nodiscard]] std::size_t size() const { return ends_.size(); }
  [[nodiscard]] std::string_view line(std::size_t index) const;

  // Appends the characters of the line being built; `end_line` closes it.
  void append(std::string_view chars) { chars_.append(chars); }
  void append(char c) { chars_.push_back(c); }
  void end_line() { ends_.push_back(chars_.size()); }
  void reserve(std::size_t chars, std::size_t lines) {
    chars_.reserve(chars);
    ends_.reserve(lines);
  }

  [[nodiscard]] std::size_t bytes_used() const {
    return chars_.capacity() + ends_.capacity() * sizeof(std::size_t);
  }

 private:
  std::string chars_;
  std::vector<std::size_t> ends_;
};

// Word-wraps `text` at `width` characters (at least 20): one source line per line feed
// (a carriage return before it goes with it), trailing white space dropped, words split
// at runs of Unicode white space and joined by single spaces, a word longer than the
// limit left whole on its own line. A document with no lines at all becomes the single
// line "(empty document)".
[[nodiscard]] WrappedText wrap_document(std::string_view text, std::size_t width);

// The same, as a list of lines.
[[nodiscard]] std::vector<std::string> wrap_text(std::string_view text, std::size_t width);

}  // namespace omb_desktop::tui
