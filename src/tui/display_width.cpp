#include "tui/display_width.h"

#include "core/utf8.h"

#include <algorithm>
#include <span>

namespace omb_desktop::tui {

namespace {

struct WidthRange {
  char32_t first;
  char32_t last;
};

#include "unicode_widths.inc"

[[nodiscard]] bool in_table(std::span<const WidthRange> table, char32_t cp) noexcept {
  // The first range that does not end before `cp`.
  const auto found = std::lower_bound(table.begin(), table.end(), cp,
                                      [](const WidthRange& r, char32_t c) { return r.last < c; });
  return found != table.end() && found->first <= cp;
}

[[nodiscard]] bool is_ascii(std::string_view text) noexcept {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::size_t char_columns(char32_t cp) noexcept {
  if (cp < 0xA0) return 1;  // ASCII and the controls: the short way
  if (in_table(kMarks, cp) || in_table(kFormatCharacters, cp)) return 0;
  return in_table(kDoubleWidth, cp) ? 2 : 1;
}

bool is_format_character(char32_t cp) noexcept {
  return in_table(kFormatCharacters, cp);
}

std::size_t display_width(std::string_view text) noexcept {
  if (is_ascii(text)) return text.size();
  std::size_t columns = 0;
  std::size_t pos = 0;
  while (pos < text.size()) columns += char_columns(core::next_code_point(text, pos));
  return columns;
}

std::string fit_columns(std::string_view text, std::size_t columns) {
  std::string out;
  out.reserve(columns + 8);
  std::size_t used = 0;
  if (is_ascii(text)) {
    out.assign(text.substr(0, columns));
    used = out.size();
  } else {
    std::size_t pos = 0;
    while (pos < text.size()) {
      const std::size_t start = pos;
      const char32_t cp = core::next_code_point(text, pos);
      if (is_format_character(cp)) continue;
      const std::size_t width = char_columns(cp);
      if (used + width > columns) break;
      out.append(text.substr(start, pos - start));
      used += width;
    }
  }
  out.append(columns - used, ' ');
  return out;
}

}  // namespace omb_desktop::tui
