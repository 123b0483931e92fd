/*
 * Percent-encodes and -decodes bytes with the URL Standard's encode sets. make_table evaluates
 * in_set for every byte and every set at compile time and stores the result in kTable, one bit per
 * EncodeSet value, so in_encode_set and append_percent_encoded test a byte with one lookup and a
 * shift. append_percent_encoded copies runs of bytes outside the set in one append each, and
 * percent_decode turns "%" plus two hex digits back into bytes.
 */
#include "url/percent_encoding.h"

#include <array>
#include <cstddef>

namespace omb_desktop::url {
namespace {

constexpr bool contains(std::string_view chars, unsigned char b) {
  for (char c : chars) {
    if (static_cast<unsigned char>(c) == b) return true;
  }
  return false;
}

// Each set spelled out as the Standard defines it, on top of the set it extends.
constexpr bool in_set(EncodeSet set, unsigned char b) {
  // Above 0x7E covers DEL and every byte of a non-ASCII character, so each set encodes UTF-8 byte
  // by byte.
  const bool c0 = b < 0x20 || b > 0x7E;
  const bool fragment = c0 || contains(" \"<>`", b);
  const bool query = c0 || contains(" \"#<>", b);
  const bool special_query = query || b == '\'';
  const bool path = query || contains("?^`{}", b);
  const bool userinfo = path || contains("/:;=@[\\]|", b);
  const bool component = userinfo || contains("$%&+,", b);
  const bool form = component || contains("!'()~", b);
  switch (set) {
    case EncodeSet::C0Control: return c0;
    case EncodeSet::Fragment: return fragment;
    case EncodeSet::Query: return query;
    case EncodeSet::SpecialQuery: return special_query;
    case EncodeSet::Path: return path;
    case EncodeSet::Userinfo: return userinfo;
    case EncodeSet::Component: return component;
    case EncodeSet::FormUrlencoded: return form;
  }
  // Reached only for a value outside the enumerators.
  return true;
}

// One bit per encode set for every byte value.
constexpr std::array<std::uint8_t, 256> make_table() {
  std::array<std::uint8_t, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    // Eight sets need bits 0 to 7, which is why each table entry fits in a uint8_t.
    for (unsigned s = 0; s <= static_cast<unsigned>(EncodeSet::FormUrlencoded); ++s) {
      if (in_set(static_cast<EncodeSet>(s), static_cast<unsigned char>(b))) {
        table[b] = static_cast<std::uint8_t>(table[b] | (1U << s));
      }
    }
  }
  return table;
}

constexpr std::array<std::uint8_t, 256> kTable = make_table();
constexpr char kHex[] = "0123456789ABCDEF";

int hex_value(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool in_encode_set(unsigned char byte, EncodeSet set) noexcept {
  return (kTable[byte] >> static_cast<unsigned>(set)) & 1U;
}

void append_percent_encoded_byte(std::string& out, unsigned char byte) {
  // Example: 0xE2 gives "%E2", high nibble first, then low nibble.
  const char encoded[3] = {'%', kHex[byte >> 4], kHex[byte & 0x0F]};
  out.append(encoded, 3);
}

void append_percent_encoded(std::string& out, std::string_view text, EncodeSet set) {
  const unsigned bit = static_cast<unsigned>(set);
  std::size_t run = 0;  // start of the current run of bytes that stay as they are
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((kTable[byte] >> bit) & 1U) {
      // Example: "a b" with the Query set appends "a", then "%20", and the final append after the
      // loop adds "b".
      out.append(text.data() + run, i - run);
      append_percent_encoded_byte(out, byte);
      run = i + 1;
    }
  }
  out.append(text.data() + run, text.size() - run);
}

std::string percent_decode(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    // Needs two bytes after the '%': "%4" at the end and "%zz" stay as typed, while "%2F" becomes
    // '/'.
    if (input[i] == '%' && i + 2 < input.size()) {
      const int hi = hex_value(input[i + 1]);
      const int lo = hex_value(input[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>((hi << 4) | lo);
        i += 2;
        continue;
      }
    }
    out += input[i];
  }
  return out;
}

}  // namespace omb_desktop::url
