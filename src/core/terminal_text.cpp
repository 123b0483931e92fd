#include "core/terminal_text.h"

#include "core/utf8.h"

namespace omb_desktop::core {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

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

}  // namespace

std::string replace_control_characters(std::string_view text) {
  if (!is_valid_utf8(text)) return replace_control_characters(decode_utf8_lossy(text));
  if (free_of_controls(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t cp = next_code_point(text, pos);
    if (is_control(cp)) {
      out.append(kReplacement);
    } else {
      out.append(text.substr(start, pos - start));
    }
  }
  return out;
}

}  // namespace omb_desktop::core
