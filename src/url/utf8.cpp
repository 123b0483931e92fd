/*
 * Checks and copies UTF-8 text one sequence at a time. Both walks use sequence_length, which takes
 * the allowed lead bytes and narrows the range of the first continuation byte for E0, ED, F0 and
 * F4. This rules out overlong forms, surrogates and code points above U+10FFFF.
 */
#include "url/utf8.h"

#include <cstddef>

namespace omb_desktop::url::detail {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence starting at `pos`, or 0 when it is ill-formed; in
// that case `subpart` is the length of the maximal ill-formed subpart (at least 1).
std::size_t sequence_length(std::string_view s, std::size_t pos, std::size_t& subpart) noexcept {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(pos);
  subpart = 1;
  if (lead < 0x80) return 1;
  std::size_t need = 0;
  unsigned char lo = 0x80;
  unsigned char hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k <= need; ++k) {
    // A sequence cut short by the end of input is ill-formed, and its subpart covers the bytes
    // matched so far: for "E2 82" at the end, subpart is 2, so both bytes become a single U+FFFD.
    if (pos + k >= s.size()) return 0;
    const unsigned char b = byte(pos + k);
    const unsigned char min = k == 1 ? lo : 0x80;
    const unsigned char max = k == 1 ? hi : 0xBF;
    if (b < min || b > max) return 0;
    // The subpart grows only after a continuation byte passes. For "E2 41", subpart stays 1, so
    // 0x41 is read again as its own ASCII character.
    subpart = k + 1;
  }
  return need + 1;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) noexcept {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
      ++pos;
      continue;
    }
    std::size_t subpart = 0;
    const std::size_t len = sequence_length(bytes, pos, subpart);
    // The first ill-formed sequence settles the answer, so subpart is not needed here.
    if (len == 0) return false;
    pos += len;
  }
  return true;
}

void append_utf8_lossy(std::string& out, std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t subpart = 0;
    const std::size_t len = sequence_length(bytes, pos, subpart);
    if (len == 0) {
      out += kReplacement;
      // Skipping only the maximal ill-formed subpart gives one replacement per subpart, not one
      // per byte.
      pos += subpart;
    } else {
      out.append(bytes.substr(pos, len));
      pos += len;
    }
  }
}

}  // namespace omb_desktop::url::detail
