#pragma once
// Laying out text on the fixed character grid of the terminal browser. Widths and lengths
// count characters (Unicode scalar values), not bytes, except where a TextMeasure says
// display columns (the interactive browser, see display_width.h).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omb_desktop::tui {

// What a width counts.
enum class TextMeasure : std::uint8_t {
  Characters,  // Unicode scalar values, as the line-mode frame counts
  Columns,     // display columns on a terminal
};

// Exactly `width` characters: the first `width` characters of `text`, or `text` followed
// by spaces. Nothing marks a cut.
[[nodiscard]] std::string truncate_pad(std::string_view text, std::size_t width);

// A document word-wrapped at one width, kept small: how many lines it wraps to, and
// where every `kStride`-th line begins in the text. Any run of lines is wrapped again
// from the mark before it, so a book costs a few bytes per `kStride` lines, not a copy of
// itself plus an offset per line (a book of line feeds has a line per byte).
class WrappedText {
 public:
  static constexpr std::size_t kStride = 64;

  // The number of lines, at least 1.
  [[nodiscard]] std::size_t size() const { return count_; }

  // Lines `first` to `first + count - 1` (those that exist) of `text`, which must be the
  // text this was made from.
  [[nodiscard]] std::vector<std::string> lines(std::string_view text, std::size_t first,
                                               std::size_t count) const;

  // Where line `line` (below size()) begins in `text`, as a byte offset; and the line in
  // which the byte at `offset` lies (the last line that begins at or before it). Together
  // they keep a reader's place when the same text is wrapped at another width.
  [[nodiscard]] std::size_t line_offset(std::string_view text, std::size_t line) const;
  [[nodiscard]] std::size_t line_at(std::string_view text, std::size_t offset) const;

 private:
  friend WrappedText wrap_document(std::string_view text, std::size_t width, TextMeasure measure);

  TextMeasure measure_ = TextMeasure::Characters;
  std::size_t limit_ = 0;
  std::size_t count_ = 0;
  bool empty_document_ = false;          // no line at all: the placeholder is the one line
  std::vector<std::size_t> marks_;       // where lines 0, kStride, 2 kStride ... begin
  std::optional<std::string> repaired_;  // the text, when it has ill-formed bytes, with
                                         // those replaced by U+FFFD
};

// Word-wraps `text` at `width` characters (at least 20): one source line per line feed
// (a carriage return before it goes with it), trailing white space dropped, words split
// at runs of Unicode white space and joined by single spaces, a word longer than the
// limit left whole on its own line. A document with no lines at all becomes the single
// line "(empty document)". With TextMeasure::Columns the width and the words' lengths
// count display columns.
[[nodiscard]] WrappedText wrap_document(std::string_view text, std::size_t width,
                                        TextMeasure measure = TextMeasure::Characters);

// The same, as a list of lines.
[[nodiscard]] std::vector<std::string> wrap_text(std::string_view text, std::size_t width);

}  // namespace omb_desktop::tui
