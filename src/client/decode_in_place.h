#pragma once
// Running the JSON reader over an answer where it stands. Only for the client's own .cpp
// files: it brings in the reader, which the records' header leaves out.
#include "client/records.h"
#include "json/decode.h"

#include <expected>
#include <string>
#include <type_traits>
#include <utility>

namespace omb_desktop::client {

static_assert(kDecodeSlack >= simdjson::SIMDJSON_PADDING);

// Runs `decode` over `text` where it stands when the string has the spare room after its
// contents that the JSON reader needs (kDecodeSlack, as the transport leaves after a
// body), else over a padded copy. The decoder's error becomes its message.
template <class Decode>
auto decode_in_place(const std::string& text, Decode decode)
    -> std::expected<typename decltype(decode(simdjson::padded_string_view()))::value_type,
                     std::string> {
  auto decoded = [&] {
    if (text.capacity() - text.size() >= simdjson::SIMDJSON_PADDING) {
      return decode(simdjson::padded_string_view(text));
    }
    const simdjson::padded_string padded(text);
    return decode(simdjson::padded_string_view(padded));
  }();
  if (!decoded) return std::unexpected(decoded.error().message());
  if constexpr (std::is_void_v<typename decltype(decoded)::value_type>) {
    return {};
  } else {
    return std::move(*decoded);
  }
}

}  // namespace omb_desktop::client
