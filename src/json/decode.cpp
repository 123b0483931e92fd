/*
 * Holds the out-of-line part of the strict JSON decoder. Each read and skip walks simdjson's
 * on-demand values. On any failure it records one DecodeError in the Context, with its line and
 * column, and returns false. Callers therefore only pass false upward, and the top level asks the
 * Context for the error once. Values that no field takes are still walked to the end by skip,
 * which checks every string, number and atom and, with unique_keys, every key. Each thread reuses
 * one parser, whose buffers are cut back after a large text.
 */
#include "json/decode.h"

#include <algorithm>
#include <limits>

namespace omb_desktop::json::detail {

namespace {

// The decoder's own names for simdjson's failures; anything not listed reads as a value
// that is not there.
DecodeError syntax_error(simdjson::error_code code, TextPosition at) {
  switch (code) {
    case simdjson::EMPTY:
      return DecodeError::end_in_value(at);
    case simdjson::UNCLOSED_STRING:
      return DecodeError::end_in_string(at);
    case simdjson::INCOMPLETE_ARRAY_OR_OBJECT:
      return DecodeError::end_in_list_or_object(at);
    case simdjson::DEPTH_ERROR:
      return DecodeError::too_deep(at);
    case simdjson::STRING_ERROR:
      return DecodeError::invalid_string(at);
    case simdjson::UNESCAPED_CHARS:
      return DecodeError::control_character(at);
    case simdjson::UTF8_ERROR:
      return DecodeError::invalid_utf8(at);
    case simdjson::NUMBER_ERROR:
      return DecodeError::invalid_number(at);
    case simdjson::NUMBER_OUT_OF_RANGE:
      return DecodeError::number_out_of_range(at);
    case simdjson::CAPACITY:
      return DecodeError::too_large(at);
    case simdjson::MEMALLOC:
      return DecodeError::out_of_memory(at);
    case simdjson::TRAILING_CONTENT:
      return DecodeError::trailing_characters(at);
    default:
      return DecodeError::expected_value(at);
  }
}

// These are the words the invalid_type message uses; any type outside the switch is called a
// value.
std::string_view type_name(simdjson::ondemand::json_type type) {
  switch (type) {
    case simdjson::ondemand::json_type::array:
      return "sequence";
    case simdjson::ondemand::json_type::object:
      return "map";
    case simdjson::ondemand::json_type::number:
      return "number";
    case simdjson::ondemand::json_type::string:
      return "string";
    case simdjson::ondemand::json_type::boolean:
      return "boolean";
    case simdjson::ondemand::json_type::null:
      return "null";
  }
  return "value";
}

}  // namespace

TextPosition Context::position(const char* at) const {
  // A null pointer, or one outside the text, places the position at the end of the text.
  std::size_t pos = text_.size();
  if (at != nullptr && at >= text_.data() && at <= text_.data() + text_.size()) {
    pos = static_cast<std::size_t>(at - text_.data());
  }
  const std::string_view before = text_.substr(0, pos);
  const std::size_t line =
      1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t line_start = before.rfind('\n');
  // Lines and columns start at 1 and count bytes. Example: in "a\nbc" with `at` on 'c', pos is 3
  // and the text before it holds one newline, so line is 2 and column is 3 - 1 = 2.
  const std::size_t column = line_start == std::string_view::npos ? pos + 1 : pos - line_start;
  return TextPosition{.line = line, .column = column};
}

bool Context::fail(DecodeError (*make)(TextPosition), const char* at) {
  // The position is worked out only for the error that is kept.
  if (!error_) error_ = make(position(at));
  return false;
}

bool Context::fail_duplicate(std::string_view key, const char* at) {
  if (!error_) error_ = DecodeError::duplicate_field(std::string(key), position(at));
  return false;
}

DecodeError Context::error() const {
  // Every failing read records what failed; the end of the text is the fallback place.
  if (error_) return *error_;
  return DecodeError::expected_value(position(nullptr));
}

bool Context::enter(value& v) {
  // The check comes before the increment, so kMaxDepth levels succeed and the next one fails
  // without changing depth_; Nested then skips leave.
  if (depth_ >= kMaxDepth) return fail(DecodeError::too_deep, location(v));
  ++depth_;
  return true;
}

bool Context::unescape(simdjson::ondemand::raw_json_string raw, std::string_view& out,
                       const char* at) {
  if (!unescaped_) {
    // The buffer is sized to the whole text plus padding and filled from unescaped_end_, which the
    // parser's unescape advances, so every earlier view into it stays valid.
    unescaped_ =
        std::make_unique_for_overwrite<std::uint8_t[]>(text_.size() + simdjson::SIMDJSON_PADDING);
    unescaped_end_ = unescaped_.get();
  }
  if (auto err = thread_parser().unescape(raw, unescaped_end_).get(out)) {
    return fail_simdjson(err, at);
  }
  return true;
}

bool Context::fail_simdjson(simdjson::error_code code, const char* at) {
  if (!error_) error_ = syntax_error(code, position(at));
  return false;
}

const char* location(value& v) noexcept {
  const char* at = nullptr;
  // current_location fails at the end of the document; null then reports the end of the text.
  if (v.current_location().get(at)) return nullptr;
  return at;
}

bool Context::fail_type(value& v, std::string_view expected) {
  simdjson::ondemand::json_type type;
  // A value whose type cannot be told is reported as a missing value, not as a wrong type.
  if (v.type().get(type)) return fail(DecodeError::expected_value, location(v));
  if (!error_) {
    error_ = DecodeError::invalid_type(std::string(type_name(type)), std::string(expected),
                                       position(location(v)));
  }
  return false;
}

bool Context::fail_value(value& v, std::string_view expected) {
  const char* at = location(v);
  std::string_view token = v.raw_json_token();
  // The raw token may run on over the white space before the next token; trimming it leaves only
  // the value for the message.
  while (!token.empty() && (token.back() == ' ' || token.back() == '\n' || token.back() == '\r' ||
                            token.back() == '\t')) {
    token.remove_suffix(1);
  }
  if (!error_) {
    error_ = DecodeError::invalid_value(std::string(token), std::string(expected), position(at));
  }
  return false;
}

namespace {

// Kept out of line, so building the message's strings takes no room in skip_object's recursive
// frame.
[[gnu::noinline]] bool fail_duplicate(std::string_view key, value& item, Context& ctx) {
  return ctx.fail_duplicate(key, location(item));
}

// skip() recurses through these; each kind of value has a frame of its own, so that the
// frames on the recursive path stay small even where the compiler gives every local its
// own slot (as the sanitizers make it do).
[[gnu::noinline]] bool skip_object(value& v, Context& ctx) {
  // Counts this object's level for as long as the frame lives, leaving it on every return.
  const Nested nested(v, ctx);
  if (!nested.ok()) return false;
  simdjson::ondemand::object object;
  if (auto err = v.get_object().get(object)) return ctx.fail_simdjson(err, location(v));
  std::optional<KeySet> keys;
  // The key set exists only with unique_keys; otherwise repeated unlisted keys pass.
  if (ctx.unique_keys()) keys.emplace();
  for (auto member : object) {
    simdjson::ondemand::field f;
    if (auto err = std::move(member).get(f)) return ctx.fail_simdjson(err, nullptr);
    // Only a key with escapes needs unescaping (which also checks them).
    std::string_view key;
    const char* raw = f.key().raw();
    if (const char* end = quote_or_backslash(raw); *end == '"') {
      key = std::string_view(raw, static_cast<std::size_t>(end - raw));
    } else if (auto err = f.unescaped_key().get(key)) {
      return ctx.fail_simdjson(err, nullptr);
    }
    value item = f.value();
    // A repeated key fails before its value is walked, at the value's position.
    if (keys && !keys->insert(key)) return fail_duplicate(key, item, ctx);
    if (!skip(item, ctx)) return false;
  }
  return true;
}

[[gnu::noinline]] bool skip_array(value& v, Context& ctx) {
  const Nested nested(v, ctx);
  if (!nested.ok()) return false;
  simdjson::ondemand::array array;
  if (auto err = v.get_array().get(array)) return ctx.fail_simdjson(err, location(v));
  for (auto element : array) {
    value item;
    if (auto err = element.get(item)) return ctx.fail_simdjson(err, nullptr);
    if (!skip(item, ctx)) return false;
  }
  return true;
}

[[gnu::noinline]] bool skip_scalar(value& v, simdjson::ondemand::json_type type, Context& ctx) {
  switch (type) {
    case simdjson::ondemand::json_type::string: {
      std::string_view s;
      // Getting the string runs simdjson's checks of its escapes; the text itself is dropped.
      if (auto err = v.get_string().get(s)) return ctx.fail_simdjson(err, location(v));
      return true;
    }
    case simdjson::ondemand::json_type::number: {
      simdjson::ondemand::number n;
      // Parsing the number is what rejects malformed numbers.
      if (auto err = v.get_number().get(n)) return ctx.fail_simdjson(err, location(v));
      return true;
    }
    case simdjson::ondemand::json_type::boolean: {
      bool b;
      if (auto err = v.get_bool().get(b)) return ctx.fail_simdjson(err, location(v));
      return true;
    }
    case simdjson::ondemand::json_type::null: {
      bool is_null = false;
      // Being classified as null does not prove the atom is exactly null. is_null confirms it, and
      // a false answer with no error code becomes a bad-atom error.
      if (auto err = v.is_null().get(is_null); err || !is_null) {
        return ctx.fail_simdjson(err ? err : simdjson::N_ATOM_ERROR, location(v));
      }
      return true;
    }
    default:
      return ctx.fail(DecodeError::expected_value, location(v));
  }
}

}  // namespace

bool skip(value v, Context& ctx) {
  simdjson::ondemand::json_type type;
  if (auto err = v.type().get(type)) return ctx.fail_simdjson(err, location(v));
  switch (type) {
    case simdjson::ondemand::json_type::object:
      return skip_object(v, ctx);
    case simdjson::ondemand::json_type::array:
      return skip_array(v, ctx);
    default:
      return skip_scalar(v, type, ctx);
  }
}

bool read(value v, std::string& out, Context& ctx) {
  std::string_view s;
  if (auto err = v.get_string().get(s)) {
    // Only a wrong type becomes a type error naming what was found; any other failure, such as a
    // bad escape, keeps simdjson's code.
    if (err == simdjson::INCORRECT_TYPE) return ctx.fail_type(v, "a string");
    return ctx.fail_simdjson(err, location(v));
  }
  out.assign(s);
  return true;
}

bool read(value v, bool& out, Context& ctx) {
  simdjson::ondemand::json_type type;
  if (auto err = v.type().get(type)) return ctx.fail_simdjson(err, location(v));
  // Checking the type first turns a non-boolean into a type error instead of a raw simdjson code.
  if (type != simdjson::ondemand::json_type::boolean) return ctx.fail_type(v, "a boolean");
  if (auto err = v.get_bool().get(out)) return ctx.fail_simdjson(err, location(v));
  return true;
}

namespace {

// Numbers are checked by their JSON type first, so that "1999.5" and "-1" read as wrong
// values for an unsigned field rather than as syntax errors.
template <class Int>
bool read_integer(value v, Int& out, Context& ctx, std::string_view expected) {
  simdjson::ondemand::json_type type;
  if (auto err = v.type().get(type)) return ctx.fail_simdjson(err, location(v));
  if (type != simdjson::ondemand::json_type::number) return ctx.fail_type(v, expected);
  simdjson::ondemand::number n;
  if (auto err = v.get_number().get(n)) return ctx.fail_simdjson(err, location(v));
  // Examples for a uint32_t field: 4294967296 exceeds the maximum and -1 falls below the minimum
  // of 0, and both fail as wrong values. 1999.5 is a floating-point number and falls to the
  // default case.
  switch (n.get_number_type()) {
    case simdjson::ondemand::number_type::unsigned_integer: {
      const std::uint64_t u = n.get_uint64();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
        return ctx.fail_value(v, expected);
      }
      out = static_cast<Int>(u);
      return true;
    }
    case simdjson::ondemand::number_type::signed_integer: {
      const std::int64_t i = n.get_int64();
      // The upper bound is compared in unsigned form and only for i >= 0, so one expression serves
      // signed and unsigned targets without a mixed-sign comparison.
      if (i < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
          (i >= 0 && static_cast<std::uint64_t>(i) >
                         static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))) {
        return ctx.fail_value(v, expected);
      }
      out = static_cast<Int>(i);
      return true;
    }
    default:
      return ctx.fail_value(v, expected);
  }
}

}  // namespace

bool read(value v, std::uint32_t& out, Context& ctx) {
  return read_integer(v, out, ctx, "an unsigned 32-bit integer");
}
bool read(value v, std::uint64_t& out, Context& ctx) {
  return read_integer(v, out, ctx, "an unsigned 64-bit integer");
}
bool read(value v, std::int32_t& out, Context& ctx) {
  return read_integer(v, out, ctx, "a 32-bit integer");
}

bool read(value v, float& out, Context& ctx) {
  simdjson::ondemand::json_type type;
  if (auto err = v.type().get(type)) return ctx.fail_simdjson(err, location(v));
  if (type != simdjson::ondemand::json_type::number) return ctx.fail_type(v, "a number");
  simdjson::ondemand::number n;
  if (auto err = v.get_number().get(n)) return ctx.fail_simdjson(err, location(v));
  // as_double also converts integers, so 3 reads as 3.0f.
  const double d = n.as_double();
  // Below this magnitude a double rounds to a finite float; converting anything larger is
  // undefined behaviour, so it is refused like an integer too large for its field.
  constexpr double kFloatLimit = 0x1.ffffffp127;
  if (!(d > -kFloatLimit && d < kFloatLimit)) {
    return ctx.fail_value(v, "a 32-bit floating-point number");
  }
  out = static_cast<float>(d);
  return true;
}

simdjson::ondemand::parser& thread_parser() {
  // Each thread keeps one parser for all its decodes, so its buffers are reused between documents;
  // unescape writes through it too.
  thread_local simdjson::ondemand::parser parser;
  return parser;
}

void release_large_buffers(std::size_t length) {
  // Buffers for texts up to this size are kept for the next document.
  constexpr std::size_t kKept = std::size_t{4} << 20;
  // Example: after a 10 MiB text the parser is reallocated at 4 MiB, while any text of 4 MiB or
  // less leaves its buffers untouched.
  if (length <= kKept) return;
  auto& parser = thread_parser();
  // A failed allocation leaves the parser empty; the next document allocates afresh.
  const simdjson::error_code ignored = parser.allocate(kKept, parser.max_depth());
  static_cast<void>(ignored);
}

bool finish_document(simdjson::ondemand::document& doc, Context& ctx) {
  // At the end of the document simdjson reports that no location is left.
  const char* at = nullptr;
  // Any location still left means something other than white space follows the root value, and the
  // error is reported where it starts.
  if (doc.current_location().get(at)) return true;
  return ctx.fail(DecodeError::trailing_characters, at);
}

}  // namespace omb_desktop::json::detail
