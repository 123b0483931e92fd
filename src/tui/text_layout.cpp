#include "tui/text_layout.h"

#include "core/utf8.h"

#include <algorithm>

namespace omb_desktop::tui {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::size_t kMinimumWrapWidth = 20;
constexpr std::string_view kEmptyDocument = "(empty document)";

// The explicit bidirectional formatting characters: embeddings, overrides, isolates and
// the marks. One of them in a title would reorder the rest of its row on the screen.
[[nodiscard]] bool is_bidi_control(char32_t cp) {
  return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069);
}

[[nodiscard]] bool is_control(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || is_bidi_control(cp);
}

// True when `text` (valid UTF-8) holds nothing that `is_control` catches, looking at bytes:
// no byte below 0x20, no DEL, no C1 (C2 80 to C2 9F), no U+061C (D8 9C), no U+200E,
// U+200F, U+202A to U+202E (E2 80 8E, 8F, AA to AE) and no U+2066 to U+2069 (E2 81 A6 to A9).
[[nodiscard]] bool free_of_controls(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x20 || b == 0x7F) return false;
    if (b < 0xC2 || i + 1 >= text.size()) continue;
    const auto second = static_cast<unsigned char>(text[i + 1]);
    if (b == 0xC2 && second >= 0x80 && second <= 0x9F) return false;
    if (b == 0xD8 && second == 0x9C) return false;
    if (b != 0xE2 || i + 2 >= text.size()) continue;
    const auto third = static_cast<unsigned char>(text[i + 2]);
    if (second == 0x80 && (third == 0x8E || third == 0x8F || (third >= 0xAA && third <= 0xAE)))
      return false;
    if (second == 0x81 && third >= 0xA6 && third <= 0xA9) return false;
  }
  return true;
}

// Decodes the character at `pos` of valid UTF-8, advances past it, and says whether it
// is white space. ASCII takes the short way.
[[nodiscard]] bool step_is_white_space(std::string_view text, std::size_t& pos) {
  const auto b = static_cast<unsigned char>(text[pos]);
  if (b < 0x80) {
    ++pos;
    return b == ' ' || (b >= 0x09 && b <= 0x0D);
  }
  return core::is_white_space(core::next_code_point(text, pos));
}

// Fills one source line (without its line feed) into `out`.
void wrap_line(std::string_view line, std::size_t limit, WrappedText& out) {
  std::size_t pos = 0;
  std::size_t current_length = 0;  // characters in the line being built
  bool has_word = false;
  while (pos < line.size()) {
    // Skip a run of white space.
    std::size_t word_start = pos;
    while (pos < line.size()) {
      std::size_t next = pos;
      if (!step_is_white_space(line, next)) break;
      pos = next;
      word_start = pos;
    }
    if (pos >= line.size()) break;
    // Take the word up to the next white space.
    std::size_t word_length = 0;
    std::size_t word_end = pos;
    while (pos < line.size()) {
      std::size_t next = pos;
      if (step_is_white_space(line, next)) break;
      pos = next;
      word_end = pos;
      ++word_length;
    }
    const std::string_view word = line.substr(word_start, word_end - word_start);
    if (!has_word) {
      out.append(word);
      current_length = word_length;
      has_word = true;
    } else if (current_length + 1 + word_length > limit) {
      out.end_line();
      out.append(word);
      current_length = word_length;
    } else {
      out.append(' ');
      out.append(word);
      current_length += 1 + word_length;
    }
  }
  // A line of nothing but white space survives as an empty line.
  out.end_line();
}

}  // namespace

std::string truncate_pad(std::string_view text, std::size_t width) {
  const std::string_view kept = core::first_code_points(text, width);
  std::string out(kept);
  const std::size_t length = core::count_code_points(kept);
  if (length < width) out.append(width - length, ' ');
  return out;
}

std::string replace_control_characters(std::string_view line) {
  if (!core::is_valid_utf8(line)) return replace_control_characters(core::decode_utf8_lossy(line));
  if (free_of_controls(line)) return std::string(line);
  std::string out;
  out.reserve(line.size() + 8);
  std::size_t pos = 0;
  while (pos < line.size()) {
    const std::size_t start = pos;
    const char32_t cp = core::next_code_point(line, pos);
    if (is_control(cp)) {
      out.append(kReplacement);
    } else {
      out.append(line.substr(start, pos - start));
    }
  }
  return out;
}

std::string_view WrappedText::line(std::size_t index) const {
  const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(chars_).substr(begin, ends_[index] - begin);
}

WrappedText wrap_document(std::string_view text, std::size_t width) {
  // Word boundaries need whole characters: ill-formed bytes become U+FFFD first.
  std::string repaired;
  if (!core::is_valid_utf8(text)) {
    repaired = core::decode_utf8_lossy(text);
    text = repaired;
  }
  const std::size_t limit = std::max(width, kMinimumWrapWidth);
  WrappedText out;
  // The lines never hold more than the text, and a long book would otherwise be copied
  // over and over as the buffers grow.
  const auto source_lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  out.reserve(std::max(text.size(), kEmptyDocument.size()), source_lines + text.size() / limit + 1);
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (end < text.size() && line.ends_with('\r')) line.remove_suffix(1);
    wrap_line(line, limit, out);
    pos = next;
  }
  if (out.size() == 0) {
    out.append(kEmptyDocument);
    out.end_line();
  }
  return out;
}

std::vector<std::string> wrap_text(std::string_view text, std::size_t width) {
  const WrappedText wrapped = wrap_document(text, width);
  std::vector<std::string> lines;
  lines.reserve(wrapped.size());
  for (std::size_t i = 0; i < wrapped.size(); ++i) lines.emplace_back(wrapped.line(i));
  return lines;
}

}  // namespace omb_desktop::tui
