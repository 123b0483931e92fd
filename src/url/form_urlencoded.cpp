/*
 * Parses and serializes name-value lists in the form-urlencoded format. Parsing cuts the input
 * into pieces at each '&' and each piece at its first '=', and decode_piece turns each half into
 * well-formed UTF-8 text. Serializing joins pairs with '&' and '=', with each name and value
 * passing through append_form_urlencoded, which repairs ill-formed UTF-8 before append_encoded
 * escapes it.
 */
#include "url/form_urlencoded.h"

#include <cstddef>

#include "core/utf8.h"
#include "url/percent_encoding.h"

namespace omb_desktop::url {
namespace {

std::string decode_piece(std::string_view piece) {
  std::string bytes(piece);
  for (char& c : bytes) {
    // '+' becomes a space before percent-decoding, so "%2B" still decodes to a literal '+'.
    if (c == '+') c = ' ';
  }
  bytes = percent_decode(bytes);
  if (core::is_valid_utf8(bytes)) return bytes;
  std::string text;
  core::append_utf8_lossy(text, bytes);
  return text;
}

void append_encoded(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == ' ') {
      out += '+';
    } else if (in_encode_set(static_cast<unsigned char>(c), EncodeSet::FormUrlencoded)) {
      append_percent_encoded_byte(out, static_cast<unsigned char>(c));
    } else {
      out += c;
    }
  }
}

}  // namespace

std::vector<std::pair<std::string, std::string>> parse_form_urlencoded(std::string_view input) {
  std::vector<std::pair<std::string, std::string>> output;
  std::size_t start = 0;
  // The <= lets the piece after the last '&' be read; empty input and a trailing '&' give only an
  // empty piece, which is skipped.
  while (start <= input.size()) {
    std::size_t end = input.find('&', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view piece = input.substr(start, end - start);
    if (!piece.empty()) {
      const std::size_t eq = piece.find('=');
      if (eq == std::string_view::npos) {
        output.emplace_back(decode_piece(piece), std::string());
      } else {
        // Only the first '=' splits, so "a=b=c" gives name "a" and value "b=c".
        output.emplace_back(decode_piece(piece.substr(0, eq)), decode_piece(piece.substr(eq + 1)));
      }
    }
    start = end + 1;
  }
  return output;
}

void append_form_urlencoded(std::string& out, std::string_view text) {
  if (core::is_valid_utf8(text)) {
    append_encoded(out, text);
    return;
  }
  std::string scalar_values;
  core::append_utf8_lossy(scalar_values, text);
  append_encoded(out, scalar_values);
}

std::string serialize_form_urlencoded(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out;
  for (const auto& [name, value] : pairs) {
    if (!out.empty()) out += '&';
    append_form_urlencoded(out, name);
    out += '=';
    append_form_urlencoded(out, value);
  }
  return out;
}

}  // namespace omb_desktop::url
