/*
 * Builds the shared UTF-8 helpers on one strict validator, sequence_length, which also reports how
 * many bytes of a bad sequence form a valid prefix. The lossy paths use that prefix length to
 * replace each maximal ill-formed subpart by one U+FFFD. next_code_point, count_code_points and
 * first_code_points assume well-formed input, while trim decodes only where the validator agrees.
 */
#include "core/utf8.h"

namespace omb_desktop::core {

namespace {

// Length of a well-formed sequence starting at `pos`, or 0 when the bytes there are
// ill-formed. `sub` receives the length of the maximal ill-formed subpart in that case.
std::size_t sequence_length(std::string_view s, std::size_t pos, std::size_t& sub) noexcept {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(pos);
  sub = 1;
  if (b0 < 0x80) return 1;
  std::size_t need;
  // Only the second byte's range depends on the lead: E0 and F0 exclude overlong forms, ED
  // excludes surrogates, and F4 stops at U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t i = 1; i < need; ++i) {
    if (pos + i >= s.size()) return 0;
    const unsigned char b = byte(pos + i);
    const unsigned char l = i == 1 ? lo : 0x80;
    const unsigned char h = i == 1 ? hi : 0xBF;
    if (b < l || b > h) return 0;
    // `sub` grows only while the bytes fit. For ED A0 80 it stays 1 at A0, so each of the three
    // bytes becomes its own U+FFFD; for E2 82 at the end of input it is 2.
    sub = i + 1;
  }
  return need;
}

}  // namespace

bool is_valid_utf8(std::string_view text) noexcept {
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Fast path over ASCII runs.
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    std::size_t sub;
    std::size_t n = sequence_length(text, pos, sub);
    if (n == 0) return false;
    pos += n;
  }
  return true;
}

std::string decode_utf8_lossy(std::string_view bytes) {
  // Valid input is returned as an unchanged copy.
  if (is_valid_utf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + 16);
  append_utf8_lossy(out, bytes);
  return out;
}

void append_utf8_lossy(std::string& out, std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t sub;
    std::size_t n = sequence_length(bytes, pos, sub);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Advancing by `sub` rather than by 1 gives one replacement per maximal subpart.
      pos += sub;
    } else {
      out.append(bytes.substr(pos, n));
      pos += n;
    }
  }
}

char32_t next_code_point(std::string_view text, std::size_t& pos) noexcept {
  // There are no bounds or continuation checks here, so the caller must pass well-formed text;
  // next_code_point_lossy and trim validate first.
  const auto b0 = static_cast<unsigned char>(text[pos]);
  auto cont = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(text[pos + i]) & 0x3F);
  };
  char32_t cp;
  if (b0 < 0x80) {
    cp = b0;
    pos += 1;
  } else if (b0 < 0xE0) {
    cp = (static_cast<char32_t>(b0 & 0x1F) << 6) | cont(1);
    pos += 2;
  } else if (b0 < 0xF0) {
    cp = (static_cast<char32_t>(b0 & 0x0F) << 12) | (cont(1) << 6) | cont(2);
    pos += 3;
  } else {
    cp = (static_cast<char32_t>(b0 & 0x07) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
    pos += 4;
  }
  return cp;
}

char32_t next_code_point_lossy(std::string_view bytes, std::size_t& pos) noexcept {
  std::size_t sub;
  if (sequence_length(bytes, pos, sub) == 0) {
    pos += sub;
    return 0xFFFD;
  }
  return next_code_point(bytes, pos);
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // E.g. U+20AC gives E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::size_t count_code_points(std::string_view text) noexcept {
  std::size_t n = 0;
  for (char c : text) {
    // Counts every byte that is not of the form 10xxxxxx, which equals the number of characters
    // only for well-formed text.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

std::string_view first_code_points(std::string_view text, std::size_t n) noexcept {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if ((static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) {
      // Stops at the lead byte of character n+1, so the last kept character keeps its continuation
      // bytes: "a" C3 A9 with n = 1 gives "a".
      if (n == 0) break;
      --n;
    }
    ++pos;
  }
  return text.substr(0, pos);
}

bool is_white_space(char32_t cp) noexcept {
  switch (cp) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      // The remaining White_Space members form the range U+2000 to U+200A.
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

std::string_view trim(std::string_view text) noexcept {
  // Works on any bytes: characters are decoded only where they are well-formed.
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t sub, pos = begin;
    // An ill-formed byte is never white space, so trimming from the front ends there.
    if (sequence_length(text, pos, sub) == 0) break;
    char32_t cp = next_code_point(text, pos);
    if (!is_white_space(cp)) break;
    begin = pos;
  }
  std::size_t end = text.size();
  while (end > begin) {
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::size_t sub, pos = start;
    // The sequence from that lead must end exactly at `end`, so a stray continuation byte or a cut
    // sequence stops the trimming. E.g. "x" C2 A0: start is 1, the length is 2, and U+00A0 is
    // white space, giving "x".
    if (sequence_length(text, pos, sub) != end - start) break;
    char32_t cp = next_code_point(text, pos);
    if (!is_white_space(cp)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

bool is_blank(std::string_view text) noexcept {
  // Text holding any ill-formed byte is never blank, because trim stops at it.
  return trim(text).empty();
}

std::optional<std::string> trimmed_or_none(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  const std::string_view trimmed = trim(*text);
  // Text that is only white space counts as absent, like no text at all.
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace omb_desktop::core
