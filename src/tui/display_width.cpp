#include "tui/display_width.h"

#include "core/terminal_text.h"
#include "core/utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace omb_desktop::tui {

namespace {

struct WidthRange {
  char32_t first;
  char32_t last;
};

#include "unicode_widths.inc"

[[nodiscard]] constexpr bool in_table(std::span<const WidthRange> table, char32_t cp) noexcept {
  // The first range that does not end before `cp`.
  const auto found = std::lower_bound(table.begin(), table.end(), cp,
                                      [](const WidthRange& r, char32_t c) { return r.last < c; });
  return found != table.end() && found->first <= cp;
}

// What a character of the Basic Multilingual Plane is, two bits each, looked up at once
// rather than searched for in the tables: every frame measures every character it shows.
enum Kind : std::uint8_t { kMark = 0, kNarrow = 1, kWide = 2, kFormat = 3 };
constexpr char32_t kPlaneEnd = 0x10000;

constexpr std::array<std::uint8_t, kPlaneEnd / 4> kPlaneKinds = [] {
  std::array<std::uint8_t, kPlaneEnd / 4> kinds{};
  kinds.fill(0x55);  // every character narrow
  const auto mark = [&](std::span<const WidthRange> table, Kind kind) {
    for (const auto& range : table) {
      for (char32_t cp = range.first; cp <= range.last && cp < kPlaneEnd; ++cp) {
        const unsigned shift = (cp & 3) * 2;
        kinds[cp >> 2] = static_cast<std::uint8_t>((kinds[cp >> 2] & ~(3u << shift)) |
                                                   (unsigned{kind} << shift));
      }
    }
  };
  // A mark that is also wide takes no column: marks last.
  mark(kDoubleWidth, kWide);
  mark(kFormatCharacters, kFormat);
  mark(kMarks, kMark);
  return kinds;
}();

[[nodiscard]] Kind kind_of(char32_t cp) noexcept {
  if (cp < kPlaneEnd) return static_cast<Kind>((kPlaneKinds[cp >> 2] >> ((cp & 3) * 2)) & 3);
  if (in_table(kMarks, cp)) return kMark;
  if (in_table(kFormatCharacters, cp)) return kFormat;
  return in_table(kDoubleWidth, cp) ? kWide : kNarrow;
}

// A format character takes the room it is drawn in (core/terminal_text.h): none when it
// is left out, one when it is drawn as U+FFFD.
[[nodiscard]] std::size_t columns_of(Kind kind, char32_t cp) noexcept {
  switch (kind) {
    case kNarrow:
      return 1;
    case kWide:
      return 2;
    case kFormat:
      return core::drawn_as(cp) == core::Drawn::LeftOut ? 0 : 1;
    case kMark:
      break;
  }
  return 0;
}

}  // namespace

std::size_t char_columns(char32_t cp) noexcept {
  return columns_of(kind_of(cp), cp);
}

std::size_t display_width(std::string_view text) noexcept {
  std::size_t columns = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++columns;
      ++pos;
    } else {
      columns += char_columns(core::next_code_point(text, pos));
    }
  }
  return columns;
}

std::string fit_columns(std::string_view text, std::size_t columns) {
  std::string out;
  out.reserve(columns + 8);
  std::size_t used = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // A run of ASCII, one column a byte, taken in one piece.
    const std::size_t run_start = pos;
    const std::size_t run_end = std::min(text.size(), pos + (columns - used));
    while (pos < run_end && static_cast<unsigned char>(text[pos]) < 0x80) ++pos;
    out.append(text.data() + run_start, pos - run_start);
    used += pos - run_start;
    if (pos == text.size() || static_cast<unsigned char>(text[pos]) < 0x80) break;  // full
    const std::size_t start = pos;
    const char32_t cp = core::next_code_point(text, pos);
    const Kind kind = kind_of(cp);
    if (kind == kFormat && core::drawn_as(cp) == core::Drawn::LeftOut) continue;
    const std::size_t width = columns_of(kind, cp);
    if (used + width > columns) break;
    out.append(text.substr(start, pos - start));
    used += width;
  }
  out.append(columns - used, ' ');
  return out;
}

}  // namespace omb_desktop::tui
