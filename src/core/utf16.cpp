/*
 * Converts UTF-16 to UTF-8, writing each unpaired surrogate either as its own three bytes or as
 * U+FFFD, and decodes UTF-8 or WTF-8 back to UTF-16. from_utf16 joins surrogate pairs and hands
 * each lone surrogate to the caller's policy. sequence_at decides well-formedness byte by byte,
 * and utf16_from_wtf8 resynchronises after bad input.
 */
#include "core/utf16.h"

#include "core/utf8.h"

#include <cstdint>

namespace omb_desktop::core {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Appends the three-byte form of any code point below U+10000, surrogates included.
void append_three_bytes(std::string& out, char32_t unit) {
  // E.g. the lone surrogate 0xD800 gives ED A0 80.
  out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
  out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
  out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
}

template <typename OnUnpaired>
std::string from_utf16(std::u16string_view text, OnUnpaired on_unpaired) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = text[i];
    if (is_high_surrogate(unit) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
      // E.g. D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = U+1F600, and both units are consumed.
      append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00));
      ++i;
    } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
      on_unpaired(out, unit);
    } else {
      append_utf8(out, unit);
    }
  }
  return out;
}

void append_utf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    // This reverses the pairing: U+1F600 less 0x10000 is 0xF600, which gives D83D and DE00.
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

// The length of the well-formed (or, for WTF-8, encoded-surrogate) sequence at `pos`,
// with its code point; 0 when the bytes there are ill-formed.
std::size_t sequence_at(std::string_view bytes, std::size_t pos, char32_t& cp) {
  // The caller passes `pos` below the size, so byte(0) is in range; continuation checks the bounds
  // before it reads.
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(bytes[pos + k]); };
  const auto continuation = [&](std::size_t k) { return pos + k < bytes.size() && (byte(k) & 0xC0) == 0x80; };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  // Leads C0 and C1 are left out because they could only start overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF && continuation(1)) {
    cp = (char32_t{lead} & 0x1F) << 6 | (byte(1) & 0x3F);
    return 2;
  }
  // A three-byte form below U+0800 is overlong: E0 80 80 decodes to 0, so the length returned is
  // 0.
  if (lead >= 0xE0 && lead <= 0xEF && continuation(1) && continuation(2)) {
    cp = (char32_t{lead} & 0x0F) << 12 | char32_t(byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    return cp >= 0x800 ? 3 : 0;  // surrogates (ED A0..BF) are kept: that is WTF-8
  }
  if (lead >= 0xF0 && lead <= 0xF4 && continuation(1) && continuation(2) && continuation(3)) {
    cp = (char32_t{lead} & 0x07) << 18 | char32_t(byte(1) & 0x3F) << 12 | char32_t(byte(2) & 0x3F) << 6 |
         (byte(3) & 0x3F);
    // Values below U+10000 would be overlong, and values above U+10FFFF are not characters.
    return cp >= 0x10000 && cp <= 0x10FFFF ? 4 : 0;
  }
  return 0;
}

}  // namespace

std::string wtf8_from_utf16(std::u16string_view text) {
  return from_utf16(text, [](std::string& out, char32_t unit) { append_three_bytes(out, unit); });
}

std::string utf8_from_utf16_lossy(std::u16string_view text) {
  return from_utf16(text, [](std::string& out, char32_t) { append_utf8(out, kReplacement); });
}

std::u16string utf16_from_wtf8(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    char32_t cp = 0;
    const std::size_t length = sequence_at(bytes, pos, cp);
    if (length == 0) {
      // One replacement for the bad byte and the continuation bytes that follow it.
      out.push_back(static_cast<char16_t>(kReplacement));
      // E.g. F0 80 80 decodes to 0, which is below U+10000, so one U+FFFD covers all three bytes
      // and scanning resumes at the next lead or ASCII byte.
      ++pos;
      while (pos < bytes.size() && (static_cast<std::uint8_t>(bytes[pos]) & 0xC0) == 0x80) ++pos;
      continue;
    }
    append_utf16(out, cp);
    pos += length;
  }
  return out;
}

}  // namespace omb_desktop::core
