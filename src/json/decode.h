#pragma once
// Strict decoding of JSON text into plain records.
//
// A record type describes itself with a field table (schema.h). Decoding then follows
// one set of rules for every record:
//   - an absent key leaves the member at its default (value-initialised) state;
//   - `null` is accepted only for std::optional members;
//   - a value of the wrong type, a negative or fractional number for an unsigned member,
//     or a number outside the member's range fails;
//   - keys the table does not list are skipped, but their values must still be valid JSON;
//   - a listed key given twice in one object fails (with `unique_keys`, any key does, in
//     every object of the text);
//   - objects and arrays may nest at most kMaxDepth deep, counting the root as one;
//   - nothing but white space may follow the root value.
// Error messages name the line and column where the problem was found.
#include "json/decode_error.h"
#include "json/schema.h"

#include <simdjson.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace omb_desktop::json {

// Choices that differ between the kinds of text decoded.
struct DecodeOptions {
  // Reject any key given twice in one object, listed or not, at every level.
  bool unique_keys = false;
};

// The deepest nesting of objects and arrays that decodes; one more level fails with
// "recursion limit exceeded". Keeps the recursive descent well inside the stack.
inline constexpr std::size_t kMaxDepth = 1024;

namespace detail {

using simdjson::ondemand::value;

// Where the text lives and the first error met while decoding it.
class Context {
 public:
  // `count_lists`: size each list by counting its elements first (see read(vector)).
  Context(std::string_view text, bool count_lists, DecodeOptions options)
      : text_(text), count_lists_(count_lists), options_(options) {}

  // Each records an error at the position of `at` (a pointer into the text, or null for
  // the end of the text), unless one was recorded before: the first error met is the one
  // reported. Always return false so callers can `return ctx.fail(...)`.
  bool fail(DecodeError (*make)(TextPosition), const char* at);
  bool fail_simdjson(simdjson::error_code code, const char* at);
  bool fail_duplicate(std::string_view key, const char* at);
  bool fail_type(value& v, std::string_view expected);
  bool fail_value(value& v, std::string_view expected);

  [[nodiscard]] DecodeError error() const;
  [[nodiscard]] bool count_lists() const { return count_lists_; }
  [[nodiscard]] bool unique_keys() const { return options_.unique_keys; }

  // Steps into the object or array `v`; fails when that is one level too deep. Every
  // successful enter is paired with a leave (see Nested).
  bool enter(value& v);
  void leave() noexcept { --depth_; }

 private:
  [[nodiscard]] TextPosition position(const char* at) const;

  std::string_view text_;
  std::optional<DecodeError> error_;
  bool count_lists_;
  DecodeOptions options_;
  std::size_t depth_ = 0;
};

// One level of nesting for the scope of a read: `ok` is false when it was one too many.
class Nested {
 public:
  Nested(value& v, Context& ctx) : ctx_(ctx), ok_(ctx.enter(v)) {}
  ~Nested() {
    if (ok_) ctx_.leave();
  }
  Nested(const Nested&) = delete;
  Nested& operator=(const Nested&) = delete;
  [[nodiscard]] bool ok() const { return ok_; }

 private:
  Context& ctx_;
  bool ok_;
};

// The keys met so far in one object, for DecodeOptions::unique_keys. The views point into
// the text or into the parser's string buffer, both alive for the whole decode.
class KeySet {
 public:
  // False when `key` was met before.
  bool insert(std::string_view key) { return keys_.insert(key).second; }

 private:
  std::unordered_set<std::string_view> keys_;
};

const char* location(value& v) noexcept;

// Checks that a value nobody reads is well-formed JSON all the way down.
bool skip(value v, Context& ctx);

bool read(value v, std::string& out, Context& ctx);
bool read(value v, bool& out, Context& ctx);
bool read(value v, std::uint32_t& out, Context& ctx);
bool read(value v, std::uint64_t& out, Context& ctx);
bool read(value v, std::int32_t& out, Context& ctx);
bool read(value v, float& out, Context& ctx);

template <HasFields T>
bool read(value v, T& out, Context& ctx);

template <class T>
bool read(value v, std::optional<T>& out, Context& ctx) {
  bool is_null = false;
  simdjson::ondemand::json_type type;
  if (auto err = v.type().get(type)) return ctx.fail_simdjson(err, location(v));
  if (type == simdjson::ondemand::json_type::null) {
    if (auto err = v.is_null().get(is_null); err || !is_null) {
      return ctx.fail_simdjson(err ? err : simdjson::N_ATOM_ERROR, location(v));
    }
    out.reset();
    return true;
  }
  return read(v, out.emplace(), ctx);
}

template <class T>
bool read(value v, std::vector<T>& out, Context& ctx) {
  const Nested nested(v, ctx);
  if (!nested.ok()) return false;
  simdjson::ondemand::array array;
  if (v.get_array().get(array)) return ctx.fail_type(v, "a sequence");
  out.clear();
  // Counting first lets the list be allocated once at its final size: large answers are
  // then neither copied while the list grows nor held twice. A failed count leaves the
  // iterator where the fault was, not where the element loop would report it, so the
  // caller decodes again without counting to name the fault exactly.
  if (ctx.count_lists()) {
    std::size_t count = 0;
    if (auto err = array.count_elements().get(count)) return ctx.fail_simdjson(err, nullptr);
    out.reserve(count);
  }
  for (auto element : array) {
    value item;
    if (auto err = element.get(item)) return ctx.fail_simdjson(err, nullptr);
    if (!read(item, out.emplace_back(), ctx)) return false;
  }
  return true;
}

template <HasFields T>
bool read(value v, T& out, Context& ctx) {
  constexpr auto& fields = Schema<T>::fields;
  constexpr std::size_t count = std::tuple_size_v<std::remove_cvref_t<decltype(fields)>>;
  static_assert(count <= 64, "the duplicate check keeps one bit per field");

  const Nested nested(v, ctx);
  if (!nested.ok()) return false;
  simdjson::ondemand::object object;
  if (v.get_object().get(object)) return ctx.fail_type(v, "an object");
  std::uint64_t seen = 0;
  KeySet keys;
  for (auto member : object) {
    simdjson::ondemand::field f;
    if (auto err = std::move(member).get(f)) return ctx.fail_simdjson(err, nullptr);
    // A key without escapes is read in place (the text is already checked for UTF-8 and
    // control characters); only an escaped key is unescaped.
    std::string_view key;
    const char* raw = f.key().raw();
    std::size_t length = 0;
    while (raw[length] != '"' && raw[length] != '\\') ++length;
    if (raw[length] == '"') {
      key = std::string_view(raw, length);
    } else if (auto err = f.unescaped_key().get(key)) {
      return ctx.fail_simdjson(err, nullptr);
    }
    value item = f.value();
    if (ctx.unique_keys() && !keys.insert(key)) {
      return ctx.fail_duplicate(key, location(item));
    }

    bool matched = false;
    bool ok = true;
    auto try_field = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
      if (matched || std::get<I>(fields).key != key) return;
      matched = true;
      if (seen & (std::uint64_t{1} << I)) {
        ok = ctx.fail_duplicate(key, location(item));
        return;
      }
      seen |= std::uint64_t{1} << I;
      ok = read(item, out.*(std::get<I>(fields).member), ctx);
    };
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (try_field(std::integral_constant<std::size_t, I>{}), ...);
    }
    (std::make_index_sequence<count>{});
    if (!matched) ok = skip(item, ctx);
    if (!ok) return false;
  }
  return true;
}

simdjson::ondemand::parser& thread_parser();
bool finish_document(simdjson::ondemand::document& doc, Context& ctx);
// After a text of `length` bytes: gives a large part of the parser's buffers back, so that
// one large answer does not stay resident for the rest of the run.
void release_large_buffers(std::size_t length);

template <class T>
[[nodiscard]] std::expected<T, DecodeError> decode_once(simdjson::padded_string_view text,
                                                        bool count_lists, DecodeOptions options) {
  Context ctx(std::string_view(text.data(), text.length()), count_lists, options);
  simdjson::ondemand::document doc;
  if (auto err = thread_parser().iterate(text).get(doc)) {
    ctx.fail_simdjson(err, nullptr);
    return std::unexpected(ctx.error());
  }
  T out{};
  simdjson::ondemand::value root;
  if (auto err = doc.get_value().get(root)) {
    ctx.fail_simdjson(err, nullptr);
    return std::unexpected(ctx.error());
  }
  if (!read(root, out, ctx) || !finish_document(doc, ctx)) {
    return std::unexpected(ctx.error());
  }
  return out;
}

}  // namespace detail

// Decodes `text`, which must be followed in memory by at least
// simdjson::SIMDJSON_PADDING readable bytes (a simdjson::padded_string, or a buffer the
// caller over-allocated).
template <class T>
[[nodiscard]] std::expected<T, DecodeError> decode_padded(simdjson::padded_string_view text,
                                                          DecodeOptions options = {}) {
  auto decoded = detail::decode_once<T>(text, true, options);
  // Text that does not decode is read once more the plain way, whose error names the
  // exact place of the fault.
  if (!decoded) decoded = detail::decode_once<T>(text, false, options);
  detail::release_large_buffers(text.length());
  return decoded;
}

// Decodes any text (copies it once into a padded buffer).
template <class T>
[[nodiscard]] std::expected<T, DecodeError> decode(std::string_view text,
                                                   DecodeOptions options = {}) {
  simdjson::padded_string padded(text);
  return decode_padded<T>(padded, options);
}

}  // namespace omb_desktop::json
