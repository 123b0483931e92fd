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

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <expected>
#include <memory>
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
  Context(std::string_view text, DecodeOptions options) : text_(text), options_(options) {}

  // Each records an error at the position of `at` (a pointer into the text, or null for
  // the end of the text), unless one was recorded before: the first error met is the one
  // reported. Always return false so callers can `return ctx.fail(...)`.
  bool fail(DecodeError (*make)(TextPosition), const char* at);
  bool fail_simdjson(simdjson::error_code code, const char* at);
  bool fail_duplicate(std::string_view key, const char* at);
  bool fail_type(value& v, std::string_view expected);
  bool fail_value(value& v, std::string_view expected);

  [[nodiscard]] DecodeError error() const;

  // Unescapes the string `raw`, already read past, into a buffer that lives as long as
  // this context (allocated at the first escaped string, as large as the text: unescaping
  // never lengthens a string); fails like the reader's own unescaping at `at`.
  bool unescape(simdjson::ondemand::raw_json_string raw, std::string_view& out, const char* at);
  [[nodiscard]] bool unique_keys() const { return options_.unique_keys; }

  // Steps into the object or array `v`; fails when that is one level too deep. Every
  // successful enter is paired with a leave (see Nested).
  bool enter(value& v);
  void leave() noexcept { --depth_; }

 private:
  [[nodiscard]] TextPosition position(const char* at) const;

  std::string_view text_;
  std::unique_ptr<std::uint8_t[]> unescaped_;
  std::uint8_t* unescaped_end_ = nullptr;
  std::optional<DecodeError> error_;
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
  for (auto element : array) {
    value item;
    if (auto err = element.get(item)) return ctx.fail_simdjson(err, nullptr);
    if (!read(item, out.emplace_back(), ctx)) return false;
  }
  return true;
}

// The first quote or backslash at or after `p`, read eight bytes at a time. Only for text
// the reader has checked, where a closing quote follows and the padding after the text
// covers the last read.
inline const char* quote_or_backslash(const char* p) noexcept {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  for (;; p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = std::byteswap(word);
    const std::uint64_t quotes = word ^ (kOnes * '"');
    const std::uint64_t backslashes = word ^ (kOnes * '\\');
    // A zero byte in either marks a match; the lowest marked byte is always a true one.
    const std::uint64_t found =
        ((quotes - kOnes) & ~quotes & kHighs) | ((backslashes - kOnes) & ~backslashes & kHighs);
    if (found != 0) return p + std::countr_zero(found) / 8;
  }
}

// The fields of `T` whose key starts with a given byte, by the byte's low five bits, one
// bit per field: the keys worth comparing with a key met in the text.
template <class T>
inline constexpr auto kFieldsByFirstByte = [] {
  constexpr auto& fields = Schema<T>::fields;
  std::array<std::uint64_t, 32> by_first{};
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((by_first[static_cast<unsigned char>(std::get<I>(fields).key.front()) & 31u] |=
      std::uint64_t{1} << I),
     ...);
  }
  (std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<decltype(fields)>>>{});
  return by_first;
}();

// Whether the key at `raw` (just after its opening quote) is `key` written without
// escapes: the key's bytes, then the closing quote. A table key has no quote or backslash,
// so the quote compared is the key's end; the bytes read stay within the padded text.
template <std::size_t N>
inline bool raw_key_is(const char* raw, std::string_view key) noexcept {
  return std::memcmp(raw, key.data(), N) == 0 && raw[N] == '"';
}

constexpr bool plain_key(std::string_view key) {
  if (key.empty() || key.size() > simdjson::SIMDJSON_PADDING) return false;
  for (const char c : key) {
    if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

template <HasFields T>
class FieldReader {
 public:
  static constexpr auto& fields = Schema<T>::fields;
  static constexpr std::size_t count = std::tuple_size_v<std::remove_cvref_t<decltype(fields)>>;
  static_assert(count <= 64, "the duplicate check keeps one bit per field");
  static_assert(
      [] {
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
          return (plain_key(std::get<I>(fields).key) && ...);
        }
        (std::make_index_sequence<count>{});
      }(),
      "table keys are short, non-empty and need no escapes");

  static constexpr std::size_t kNone = count;

  // The field whose key stands at `raw` without escapes, or kNone.
  static std::size_t match_raw(const char* raw) noexcept {
    const std::uint64_t candidates = kFieldsByFirstByte<T>[static_cast<unsigned char>(*raw) & 31u];
    std::size_t found = kNone;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      static_cast<void>(
          ((((candidates >> I) & 1u) != 0 &&
            raw_key_is<std::get<I>(fields).key.size()>(raw, std::get<I>(fields).key) &&
            (found = I, true)) ||
           ...));
    }
    (std::make_index_sequence<count>{});
    return found;
  }

  // The field named `key` (unescaped), or kNone.
  static std::size_t match(std::string_view key) noexcept {
    std::size_t found = kNone;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      static_cast<void>(((std::get<I>(fields).key == key && (found = I, true)) || ...));
    }
    (std::make_index_sequence<count>{});
    return found;
  }

  // Reads `item` into the field at `index` (< count) of `out`; a field met before in this
  // object is a duplicate.
  static bool read_field(std::size_t index, value& item, T& out, std::uint64_t& seen,
                         Context& ctx) {
    bool ok = true;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      static_cast<void>(((index == I && (ok = read_one<I>(item, out, seen, ctx), true)) || ...));
    }
    (std::make_index_sequence<count>{});
    return ok;
  }

 private:
  template <std::size_t I>
  static bool read_one(value& item, T& out, std::uint64_t& seen, Context& ctx) {
    constexpr std::uint64_t bit = std::uint64_t{1} << I;
    if (seen & bit) return ctx.fail_duplicate(std::get<I>(fields).key, location(item));
    seen |= bit;
    return read(item, out.*(std::get<I>(fields).member), ctx);
  }
};

template <HasFields T>
bool read(value v, T& out, Context& ctx) {
  using Reader = FieldReader<T>;
  const Nested nested(v, ctx);
  if (!nested.ok()) return false;
  simdjson::ondemand::object object;
  if (v.get_object().get(object)) return ctx.fail_type(v, "an object");
  std::uint64_t seen = 0;
  std::optional<KeySet> keys;
  if (ctx.unique_keys()) keys.emplace();
  for (auto member : object) {
    simdjson::ondemand::field f;
    if (auto err = std::move(member).get(f)) return ctx.fail_simdjson(err, nullptr);
    // A key is compared where it stands in the text (which is already checked for UTF-8
    // and control characters); only a key with escapes is unescaped first.
    const char* raw = f.key().raw();
    std::size_t index = Reader::match_raw(raw);
    std::string_view key;
    if (index != Reader::kNone) {
      // The key as written is the field's own; it is needed only for the check of every
      // key, which then finds the quote that ends it.
      if (keys)
        key = std::string_view(raw, static_cast<std::size_t>(quote_or_backslash(raw) - raw));
    } else if (const char* end = quote_or_backslash(raw); *end == '"') {
      key = std::string_view(raw, static_cast<std::size_t>(end - raw));
    } else {
      if (auto err = f.unescaped_key().get(key)) return ctx.fail_simdjson(err, nullptr);
      index = Reader::match(key);
    }
    value item = f.value();
    if (keys && !keys->insert(key)) return ctx.fail_duplicate(key, location(item));
    if (index == Reader::kNone) {
      if (!skip(item, ctx)) return false;
    } else if (!Reader::read_field(index, item, out, seen, ctx)) {
      return false;
    }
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
                                                        DecodeOptions options) {
  Context ctx(std::string_view(text.data(), text.length()), options);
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
  auto decoded = detail::decode_once<T>(text, options);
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
