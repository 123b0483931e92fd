#pragma once
// Decoding that keeps nothing of the document: texts read as views, and lists whose
// elements are handed on one at a time instead of being stored.
//
// The same strict rules as decode.h apply (the same field tables, the same messages);
// only the storage differs:
//   - a `std::string_view` member views the text in place when the string has no escapes,
//     otherwise the parser's own buffer; either stays valid only until the decode returns;
//   - an `Each<Sink>` member stands for a list: every element is decoded into a fresh
//     `sink.element()` and passed to `sink.take(element)` before the next one is read.
// So a caller can turn a large answer into its own compact form while reading it, without
// holding a tree of records as large as the answer.
#include "json/decode.h"

#include <simdjson.h>

#include <expected>
#include <string_view>
#include <type_traits>
#include <utility>

namespace omb_desktop::json {

template <class Sink>
struct Each {
  Sink sink;
};

namespace detail {

[[gnu::always_inline]] inline bool read(value v, std::string_view& out, Context& ctx) {
  simdjson::ondemand::raw_json_string raw;
  if (auto err = v.get_raw_json_string().get(raw)) {
    if (err == simdjson::INCORRECT_TYPE) return ctx.fail_type(v, "a string");
    return ctx.fail_simdjson(err, location(v));
  }
  // A string without escapes is viewed where it stands: the whole text was checked for
  // UTF-8, control characters and closed strings before decoding began.
  const char* body = raw.raw();
  if (const char* end = quote_or_backslash(body); *end == '"') {
    out = std::string_view(body, static_cast<std::size_t>(end - body));
    return true;
  }
  return ctx.unescape(raw, out, location(v));
}

template <class Sink>
bool read(value v, Each<Sink>& out, Context& ctx) {
  const Nested nested(v, ctx);
  if (!nested.ok()) return false;
  simdjson::ondemand::array array;
  if (v.get_array().get(array)) return ctx.fail_type(v, "a sequence");
  for (auto element : array) {
    value item;
    if (auto err = element.get(item)) return ctx.fail_simdjson(err, nullptr);
    auto decoded = out.sink.element();
    if (!read(item, decoded, ctx)) return false;
    out.sink.take(decoded);
  }
  return true;
}

}  // namespace detail

// Decodes `text` (followed in memory by simdjson::SIMDJSON_PADDING readable bytes) into
// `out`, whose Each members already hold their sinks. On failure the sinks may have taken
// some elements; the caller drops what they built.
template <class T>
[[nodiscard]] std::expected<void, DecodeError> decode_into(simdjson::padded_string_view text,
                                                           T& out) {
  detail::Context ctx(std::string_view(text.data(), text.length()), DecodeOptions{});
  simdjson::ondemand::document doc;
  simdjson::ondemand::value root;
  bool ok = false;
  if (auto err = detail::thread_parser().iterate(text).get(doc)) {
    ctx.fail_simdjson(err, nullptr);
  } else if (auto root_err = doc.get_value().get(root)) {
    ctx.fail_simdjson(root_err, nullptr);
  } else {
    ok = read(root, out, ctx) && detail::finish_document(doc, ctx);
  }
  detail::release_large_buffers(text.length());
  if (!ok) return std::unexpected(ctx.error());
  return {};
}

}  // namespace omb_desktop::json
