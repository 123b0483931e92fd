/*
 * Turns the host part of a URL into its serialized form. append_host is the entry: a bracketed
 * input goes through parse_ipv6 and append_ipv6, an opaque host is checked and percent-encoded,
 * and any other host is percent-decoded and mapped to lower-case ASCII by append_domain. When the
 * last label of that domain looks numeric by ends_in_a_number, the domain is reparsed by
 * parse_ipv4 and rewritten by append_ipv4. Failures come back as an empty optional or a
 * ParseError, and on any failure append_host leaves the caller's string as it was.
 */
#include "url/host.h"

#include <cstddef>
#include <utility>

#include "core/utf8.h"
#include "url/idna.h"
#include "url/percent_encoding.h"

namespace omb_desktop::url::detail {
namespace {

// U+0000, tab, LF, CR, space # / : < > ? @ [ \ ] ^ |
bool is_forbidden_host_code_point(unsigned char c) noexcept {
  switch (c) {
    case 0x00: case '\t': case '\n': case '\r': case ' ': case '#': case '/': case ':':
    case '<': case '>': case '?': case '@': case '[': case '\\': case ']': case '^': case '|':
      return true;
    default:
      return false;
  }
}

// The forbidden host code points, the C0 controls, % and U+007F.
bool is_forbidden_domain_code_point(unsigned char c) noexcept {
  return c < 0x20 || c == '%' || c == 0x7F || is_forbidden_host_code_point(c);
}

bool is_ascii_digit(char c) noexcept { return c >= '0' && c <= '9'; }

bool is_ascii_hex_digit(char c) noexcept {
  return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Callers pass only characters already checked as hexadecimal digits; anything else falls to the
// upper-case branch.
unsigned hex_value(char c) noexcept {
  if (is_ascii_digit(c)) return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return static_cast<unsigned>(c - 'A' + 10);
}

char ascii_lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The IPv4 number parser. Values are kept saturated above 2^32, which fails every caller.
constexpr std::uint64_t kNumberCap = std::uint64_t{1} << 33;

std::optional<std::uint64_t> parse_ipv4_number(std::string_view input) {
  if (input.empty()) return std::nullopt;
  unsigned radix = 10;
  // A "0x" or "0X" prefix means hexadecimal and a leading 0 on two or more characters means octal;
  // a lone "0" stays decimal zero, and "0x" alone leaves no digits and parses as 0.
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    input.remove_prefix(1);
    radix = 8;
  }
  std::uint64_t value = 0;
  for (char c : input) {
    unsigned digit = 0;
    if (radix == 16) {
      if (!is_ascii_hex_digit(c)) return std::nullopt;
      digit = hex_value(c);
    } else {
      if (!is_ascii_digit(c)) return std::nullopt;
      digit = static_cast<unsigned>(c - '0');
      // Rejects 8 and 9 in an octal part, so "08" fails.
      if (digit >= radix) return std::nullopt;
    }
    value = value * radix + digit;
    // Clamping keeps value * radix from overflowing on long inputs; a capped value exceeds every
    // limit parse_ipv4 checks, the largest being 2^32 for a single part.
    if (value > kNumberCap) value = kNumberCap;
  }
  return value;
}

// The opaque-host parser: forbidden host code points fail, the rest is percent-encoded
// with the C0 control percent-encode set.
std::optional<ParseError> append_opaque_host(std::string& out, std::string_view input) {
  for (char c : input) {
    if (is_forbidden_host_code_point(static_cast<unsigned char>(c)))
      return ParseError::invalid_host_character();
  }
  append_percent_encoded(out, input, EncodeSet::C0Control);
  return std::nullopt;
}

// Appends an ASCII domain lower-cased, failing on a forbidden domain code point.
std::optional<ParseError> append_ascii_domain(std::string& out, std::string_view domain) {
  // Remembering the start lets a failure drop the characters already appended for this domain.
  const std::size_t start = out.size();
  for (char c : domain) {
    if (is_forbidden_domain_code_point(static_cast<unsigned char>(c))) {
      out.resize(start);
      return ParseError::invalid_domain_character();
    }
    out += ascii_lower(c);
  }
  return std::nullopt;
}

bool is_ascii(std::string_view text) noexcept {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The domain parser (not strict): an ASCII domain is only lower-cased, whatever IDNA would
// say about its labels; any other domain goes through UTS #46 ToASCII. The result must be
// non-empty and free of forbidden domain code points.
std::optional<ParseError> append_domain(std::string& out, std::string_view domain) {
  if (is_ascii(domain)) return append_ascii_domain(out, domain);
  // An invalid sequence decodes to U+FFFD, which IDNA disallows.
  if (!core::is_valid_utf8(domain)) return ParseError::invalid_domain();
  // U+0000 is a forbidden domain code point that nothing maps away; failing here also
  // keeps it away from libidn2's NUL-terminated strings. (Other forbidden ASCII characters
  // can still compose with what follows: "<" and U+0338 are U+226E.)
  if (domain.find('\0') != std::string_view::npos) return ParseError::invalid_domain_character();
  const std::optional<std::string> ascii = domain_to_ascii(domain);
  if (!ascii) return ParseError::invalid_domain();
  if (ascii->empty()) return ParseError::empty_host();
  return append_ascii_domain(out, *ascii);
}

}  // namespace

bool ends_in_a_number(std::string_view domain) {
  // One trailing dot is ignored, so "1.2.3.4." still counts; the last label is everything after
  // the final remaining dot.
  if (!domain.empty() && domain.back() == '.') domain.remove_suffix(1);
  const std::size_t dot = domain.rfind('.');
  const std::string_view last = dot == std::string_view::npos ? domain : domain.substr(dot + 1);
  if (last.empty()) return false;
  bool all_digits = true;
  for (char c : last) all_digits = all_digits && is_ascii_digit(c);
  // All-decimal labels count even when parse_ipv4_number rejects them, as "09" is, so append_host
  // reports invalid IPv4 for them instead of keeping a domain.
  if (all_digits) return true;
  // A hexadecimal label such as "0x1f" also counts, and so does "0x" alone, which parses as 0.
  return parse_ipv4_number(last).has_value();
}

std::optional<std::uint32_t> parse_ipv4(std::string_view input) {
  // A trailing dot (an empty last part) is dropped, unless it is the only part.
  if (input.size() > 1 && input.back() == '.') input.remove_suffix(1);
  std::uint64_t numbers[4] = {};
  std::size_t count = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = input.find('.', start);
    const std::string_view part =
        input.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (count == 4) return std::nullopt;  // more than four parts
    const std::optional<std::uint64_t> number = parse_ipv4_number(part);
    if (!number) return std::nullopt;
    numbers[count++] = *number;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // Every part but the last is one byte; the last fills the remaining bytes, so its limit is
  // 2^(8*(5-count)): 2^32 for one part, 2^8 for four.
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if (numbers[i] > 255) return std::nullopt;
  }
  const std::uint64_t limit = std::uint64_t{1} << (8 * (5 - count));
  if (numbers[count - 1] >= limit) return std::nullopt;
  std::uint64_t ipv4 = numbers[count - 1];
  // Example: "127.1" has count 2, so 1 must be below 2^24, and the address is (127 << 24) + 1,
  // printed as 127.0.0.1.
  for (std::size_t i = 0; i + 1 < count; ++i) ipv4 += numbers[i] << (8 * (3 - i));
  return static_cast<std::uint32_t>(ipv4);
}

std::optional<Ipv6Address> parse_ipv6(std::string_view input) {
  Ipv6Address address{};
  std::size_t piece_index = 0;
  std::optional<std::size_t> compress;
  std::size_t pointer = 0;
  const auto c = [&](std::size_t at) -> int {
    return at < input.size() ? static_cast<unsigned char>(input[at]) : -1;
  };
  // A leading "::" reserves piece 0 and marks compression at piece 1; a lone leading ':' fails.
  if (c(pointer) == ':') {
    if (c(pointer + 1) != ':') return std::nullopt;
    pointer += 2;
    ++piece_index;
    compress = piece_index;
  }
  while (c(pointer) != -1) {
    if (piece_index == 8) return std::nullopt;
    if (c(pointer) == ':') {
      // A piece's own ':' was already consumed after its digits, so a ':' seen here is the second
      // of a "::", and only one is allowed.
      if (compress) return std::nullopt;
      ++pointer;
      // The compression takes the slot of one piece; the pieces parsed after it are moved to the
      // end by the swap loop below.
      ++piece_index;
      compress = piece_index;
      continue;
    }
    unsigned value = 0;
    std::size_t length = 0;
    // At most four hex digits make a piece; a fifth digit is left for the separator check below,
    // which fails on it.
    while (length < 4 && c(pointer) != -1 && is_ascii_hex_digit(static_cast<char>(c(pointer)))) {
      value = value * 0x10 + hex_value(static_cast<char>(c(pointer)));
      ++pointer;
      ++length;
    }
    if (c(pointer) == '.') {
      // An IPv4 address in the last two pieces.
      if (length == 0) return std::nullopt;
      // The digits just read belong to the first IPv4 number, so the pointer steps back to reread
      // them in decimal.
      pointer -= length;
      // The four numbers fill two pieces, so they must start at piece 6 or earlier.
      if (piece_index > 6) return std::nullopt;
      std::size_t numbers_seen = 0;
      while (c(pointer) != -1) {
        std::optional<unsigned> ipv4_piece;
        if (numbers_seen > 0) {
          if (c(pointer) == '.' && numbers_seen < 4) {
            ++pointer;
          } else {
            return std::nullopt;
          }
        }
        if (c(pointer) == -1 || !is_ascii_digit(static_cast<char>(c(pointer)))) return std::nullopt;
        while (c(pointer) != -1 && is_ascii_digit(static_cast<char>(c(pointer)))) {
          const auto number = static_cast<unsigned>(c(pointer) - '0');
          if (!ipv4_piece) {
            ipv4_piece = number;
          } else if (*ipv4_piece == 0) {
            return std::nullopt;  // a leading zero
          } else {
            ipv4_piece = *ipv4_piece * 10 + number;
          }
          if (*ipv4_piece > 255) return std::nullopt;
          ++pointer;
        }
        // Each number fills one byte of the current piece, the first of a pair ending in the high
        // byte: "1.2" gives 0x0102.
        address[piece_index] = static_cast<std::uint16_t>(address[piece_index] * 0x100 + *ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece_index;
      }
      if (numbers_seen != 4) return std::nullopt;
      break;
    }
    if (c(pointer) == ':') {
      ++pointer;
      // A ':' that ends the input leaves a piece missing, as in "1:".
      if (c(pointer) == -1) return std::nullopt;
    } else if (c(pointer) != -1) {
      return std::nullopt;
    }
    address[piece_index] = static_cast<std::uint16_t>(value);
    ++piece_index;
  }
  if (compress) {
    // Example: "1::2" puts 1 in piece 0, compress at 2 and 2 in piece 2, so piece_index is 3; one
    // swap moves piece 2 to piece 7, giving 1:0:0:0:0:0:0:2.
    std::size_t swaps = piece_index - *compress;
    piece_index = 7;
    while (piece_index != 0 && swaps > 0) {
      std::swap(address[piece_index], address[*compress + swaps - 1]);
      --piece_index;
      --swaps;
    }
  } else if (piece_index != 8) {
    // Without "::" all eight pieces must have been given, so fewer fails.
    return std::nullopt;
  }
  return address;
}

void append_ipv4(std::string& out, std::uint32_t address) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((address >> shift) & 0xFF);
    if (shift != 0) out += '.';
  }
}

void append_ipv6(std::string& out, const Ipv6Address& address) {
  // The first longest run of two or more zero pieces is the one to compress.
  std::optional<std::size_t> compress;
  // Starting at 1 with a strict comparison means a lone zero piece is never compressed and, among
  // runs of equal length, the first wins.
  std::size_t longest = 1;
  for (std::size_t i = 0; i < 8;) {
    if (address[i] != 0) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < 8 && address[end] == 0) ++end;
    if (end - i > longest) {
      longest = end - i;
      compress = i;
    }
    i = end;
  }
  constexpr char kHex[] = "0123456789abcdef";
  bool ignore0 = false;
  for (std::size_t i = 0; i < 8; ++i) {
    if (ignore0 && address[i] == 0) continue;
    ignore0 = false;
    if (compress == i) {
      // After the first piece the previous piece already wrote its ':', so one more makes "::";
      // the zeros of the run are then skipped, and 1:0:0:0:0:0:0:2 prints as "1::2".
      out += i == 0 ? "::" : ":";
      ignore0 = true;
      continue;
    }
    const unsigned piece = address[i];
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const unsigned digit = (piece >> shift) & 0xF;
      // Leading zero digits are dropped but the last digit is always written, so a zero piece
      // prints "0".
      if (digit != 0 || started || shift == 0) {
        out += kHex[digit];
        started = true;
      }
    }
    if (i != 7) out += ':';
  }
}

std::optional<ParseError> append_host(std::string& out, std::string_view input, bool is_opaque) {
  if (!input.empty() && input.front() == '[') {
    // A lone "[" or one without a closing "]" fails before the inside is parsed.
    if (input.size() < 2 || input.back() != ']') return ParseError::invalid_ipv6();
    const std::optional<Ipv6Address> address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) return ParseError::invalid_ipv6();
    out += '[';
    append_ipv6(out, *address);
    out += ']';
    return std::nullopt;
  }
  if (is_opaque) return append_opaque_host(out, input);

  const std::size_t start = out.size();
  std::optional<ParseError> error;
  // Percent-decoding comes first, so "%41" reaches the domain checks as "A" and is lower-cased to
  // "a".
  if (input.find('%') == std::string_view::npos) {
    error = append_domain(out, input);
  } else {
    error = append_domain(out, percent_decode(input));
  }
  if (error) return error;
  if (out.size() == start) return ParseError::empty_host();
  const std::string_view domain(out.data() + start, out.size() - start);
  // The check reads the domain already written to out, mapped to ASCII and lower-cased: "0X7F.1"
  // arrives as "0x7f.1" and is rewritten as 127.0.0.1.
  if (ends_in_a_number(domain)) {
    const std::optional<std::uint32_t> ipv4 = parse_ipv4(domain);
    // The domain text is dropped before the result is checked, so out is back at start whether the
    // address is then appended or the parse fails.
    out.resize(start);
    if (!ipv4) return ParseError::invalid_ipv4();
    append_ipv4(out, *ipv4);
  }
  return std::nullopt;
}

}  // namespace omb_desktop::url::detail
