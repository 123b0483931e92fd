/*
 * Classifies code points for terminal output and rewrites text by that class. drawn_as tries cheap
 * ASCII and Latin-1 ranges and the Hangul fillers before a binary search of the range table.
 * replace_control_characters decodes leniently and counts toward `limit` only the characters it
 * writes.
 */
#include "core/terminal_text.h"

#include "core/utf8.h"

#include <algorithm>
#include <array>

namespace omb_desktop::core {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

struct Range {
  char32_t first;
  char32_t last;
};

// General categories Cc, Cf, Zl and Zp, from the Unicode Character Database.
constexpr Range kControls[] = {
#include "core/terminal_text_controls.inc"
};

constexpr std::array<char32_t, 4> kHangulFillers = {0x115F, 0x1160, 0x3164, 0xFFA0};
constexpr std::array<char32_t, 6> kInvisible = {0x00AD, 0x200B, 0x200C, 0x200D, 0x2060, 0xFEFF};

constexpr bool in_controls(char32_t cp) {
  // upper_bound finds the first range that starts above `cp`, so only the range before it can hold
  // `cp`; this needs the table sorted and disjoint, which sorted_apart checks.
  const auto* after = std::upper_bound(std::begin(kControls), std::end(kControls), cp,
                                       [](char32_t c, const Range& r) { return c < r.first; });
  return after != std::begin(kControls) && cp <= (after - 1)->last;
}

constexpr bool sorted_apart() {
  for (std::size_t i = 0; i < std::size(kControls); ++i) {
    if (kControls[i].first > kControls[i].last) return false;
    // Ranges must also leave a gap between them: {0x10,0x1F} followed by a range starting at 0x20
    // fails, because touching ranges must be written as one.
    if (i > 0 && kControls[i - 1].last + 1 >= kControls[i].first) return false;
  }
  return true;
}
static_assert(sorted_apart(), "the table's ranges are sorted and apart");
// drawn_as looks at kInvisible only for members of the table, so an invisible character missing
// from the table would be drawn as itself.
static_assert(std::all_of(kInvisible.begin(), kInvisible.end(), in_controls),
              "only controls are left out");

}  // namespace

Drawn drawn_as(char32_t cp) noexcept {
  // Most text is printable ASCII and Latin-1, below the first format character.
  if (cp >= 0x20 && cp < 0x7F) return Drawn::Itself;
  if (cp >= 0xA0 && cp < 0xAD) return Drawn::Itself;
  if (std::find(kHangulFillers.begin(), kHangulFillers.end(), cp) != kHangulFillers.end()) {
    return Drawn::Replaced;
  }
  if (!in_controls(cp)) return Drawn::Itself;
  if (std::find(kInvisible.begin(), kInvisible.end(), cp) != kInvisible.end()) {
    return Drawn::LeftOut;
  }
  return Drawn::Replaced;
}

std::string replace_control_characters(std::string_view text, std::size_t limit) {
  std::string out;
  out.reserve(std::min(text.size(), limit));
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < text.size() && count < limit) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte >= 0x20 && byte < 0x7F) {
      out.push_back(static_cast<char>(byte));
      ++pos;
      ++count;
      continue;
    }
    const std::size_t start = pos;
    const char32_t cp = next_code_point_lossy(text, pos);
    switch (drawn_as(cp)) {
      case Drawn::Itself:
        // The raw bytes of an ill-formed sequence must not be copied, so the three-byte U+FFFD is
        // written in their place.
        if (cp == 0xFFFD) {
          out.append(kReplacement);  // an ill-formed sequence, or U+FFFD itself
        } else {
          out.append(text.substr(start, pos - start));
        }
        ++count;
        break;
      case Drawn::Replaced:
        out.append(kReplacement);
        ++count;
        break;
      // A left-out character is not counted: with limit 2, "a" U+200B "b" gives "ab".
      case Drawn::LeftOut:
        break;
    }
  }
  return out;
}

}  // namespace omb_desktop::core
