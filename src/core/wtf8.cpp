#include "core/wtf8.h"

#include "core/utf8.h"

namespace omb_desktop::core {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

bool is_high_surrogate(char32_t u) noexcept {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool is_low_surrogate(char32_t u) noexcept {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// Calls `emit` with each code point of `units`, an unpaired surrogate passed as itself
// (or as `unpaired` when that is given).
template <typename Emit>
void for_each_code_point(std::u16string_view units, Emit emit) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t u = units[i];
    if (is_high_surrogate(u) && i + 1 < units.size() && is_low_surrogate(units[i + 1])) {
      emit(0x10000 + ((u - 0xD800) << 10) + (static_cast<char32_t>(units[i + 1]) - 0xDC00), false);
      ++i;
    } else {
      emit(u, is_high_surrogate(u) || is_low_surrogate(u));
    }
  }
}

// The three-byte form of a code point below U+10000, surrogates included.
void append_three_bytes(std::string& out, char32_t cp) {
  out += static_cast<char>(0xE0 | (cp >> 12));
  out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (cp & 0x3F));
}

void append_utf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

// The code point of the well-formed WTF-8 sequence at `pos` and its length, or length 0
// and in `sub` the length of the maximal ill-formed subpart there.
std::size_t decode_at(std::string_view s, std::size_t pos, char32_t& cp,
                      std::size_t& sub) noexcept {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(pos);
  sub = 1;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t need;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 2;
    cp = b0 & 0x1Fu;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 3;
    cp = b0 & 0x0Fu;
    if (b0 == 0xE0) lo = 0xA0;  // surrogates (ED A0..BF) are allowed here, unlike UTF-8
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 4;
    cp = b0 & 0x07u;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t i = 1; i < need; ++i) {
    if (pos + i >= s.size()) return 0;
    const unsigned char b = byte(pos + i);
    if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF)) return 0;
    cp = (cp << 6) | (b & 0x3Fu);
    sub = i + 1;
  }
  return need;
}

}  // namespace

std::string wtf8_from_utf16(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for_each_code_point(units, [&](char32_t cp, bool unpaired) {
    if (unpaired) {
      append_three_bytes(out, cp);
    } else {
      append_utf8(out, cp);
    }
  });
  return out;
}

std::u16string utf16_from_wtf8(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    char32_t cp = 0;
    std::size_t sub = 1;
    const std::size_t n = decode_at(bytes, pos, cp, sub);
    if (n == 0) {
      out += kReplacement;
      pos += sub;
      continue;
    }
    pos += n;
    // A lead surrogate directly followed by a trail surrogate would read back as the
    // pair's character, which wtf8_from_utf16 never writes this way.
    if (is_high_surrogate(cp) && pos < bytes.size()) {
      char32_t next = 0;
      std::size_t next_sub = 1;
      if (decode_at(bytes, pos, next, next_sub) == 3 && is_low_surrogate(next)) {
        out += kReplacement;
        out += kReplacement;
        pos += 3;
        continue;
      }
    }
    append_utf16(out, cp);
  }
  return out;
}

std::string utf8_from_utf16_lossy(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for_each_code_point(
      units, [&](char32_t cp, bool unpaired) { append_utf8(out, unpaired ? kReplacement : cp); });
  return out;
}

}  // namespace omb_desktop::core
