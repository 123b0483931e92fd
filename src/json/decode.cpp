#include "json/decode.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace omb_desktop::json::detail {

namespace {

std::string_view short_text(simdjson::error_code code) {
  switch (code) {
    case simdjson::EMPTY: return "EOF while parsing a value";
    case simdjson::UNCLOSED_STRING: return "EOF while parsing a string";
    case simdjson::INCOMPLETE_ARRAY_OR_OBJECT: return "EOF while parsing a list or object";
    case simdjson::DEPTH_ERROR: return "recursion limit exceeded";
    case simdjson::STRING_ERROR: return "invalid string";
    case simdjson::UNESCAPED_CHARS: return "control character in string";
    case simdjson::UTF8_ERROR: return "invalid UTF-8";
    case simdjson::NUMBER_ERROR: return "invalid number";
    case simdjson::NUMBER_OUT_OF_RANGE: return "number out of range";
    case simdjson::CAPACITY: return "document too large";
    case simdjson::MEMALLOC: return "out of memory";
    case simdjson::TRAILING_CONTENT: return "trailing characters";
    default: return "expected value";
  }
}

std::string_view type_name(simdjson::ondemand::json_type type) {
  switch (type) {
    case simdjson::ondemand::json_type::array: return "sequence";
    case simdjson::ondemand::json_type::object: return "map";
    case simdjson::ondemand::json_type::number: return "number";
    case simdjson::ondemand::json_type::string: return "string";
    case simdjson::ondemand::json_type::boolean: return "boolean";
    case simdjson::ondemand::json_type::null: return "null";
  }
  return "value";
}

}  // namespace

bool Context::fail(std::string_view what, const char* at) {
  if (!error_.empty()) return false;
  std::size_t pos = text_.size();
  if (at != nullptr && at >= text_.data() && at <= text_.data() + text_.size()) {
    pos = static_cast<std::size_t>(at - text_.data());
  }
  const std::string_view before = text_.substr(0, pos);
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t line_start = before.rfind('\n');
  const std::size_t column = line_start == std::string_view::npos ? pos + 1 : pos - line_start;
  error_ = fmt::format("{} at line {} column {}", what, line, column);
  return false;
}

bool Context::enter(value& v) {
  if (depth_ >= kMaxDepth) return fail("recursion limit exceeded", location(v));
  ++depth_;
  return true;
}

bool Context::fail_simdjson(simdjson::error_code code, const char* at) {
  return fail(short_text(code), at);
}

const char* location(value& v) noexcept {
  const char* at = nullptr;
  if (v.current_location().get(at)) return nullptr;
  return at;
}

bool Context::fail_type(value& v, std::string_view expected) {
  simdjson::ondemand::json_type type;
  if (v.type().get(type)) return fail("expected value", location(v));
  return fail(fmt::format("invalid type: {}, expected {}", type_name(type), expected), location(v));
}

bool Context::fail_value(value& v, std::string_view expected) {
  const char* at = location(v);
  std::string_view token = v.raw_json_token();
  while (!token.empty() && (token.back() == ' ' || token.back() == '\n' || token.back() == '\r' ||
                            token.back() == '\t')) {
    token.remove_suffix(1);
  }
  return fail(fmt::format("invalid value: {}, expected {}", token, expected), at);
}

namespace {

[[gnu::noinline]] bool fail_duplicate(std::string_view key, value& item, Context& ctx) {
  return ctx.fail("duplicate field `" + std::string(key) + "`", location(item));
}

// skip() recurses through these; each kind of value has a frame of its own, so that the
// frames on the recursive path stay small even where the compiler gives every local its
// own slot (as the sanitizers make it do).
[[gnu::noinline]] bool skip_object(value& v, Context& ctx) {
  const Nested nested(v, ctx);
  if (!nested.ok()) return false;
  simdjson::ondemand::object object;
  if (auto err = v.get_object().get(object)) return ctx.fail_simdjson(err, location(v));
  KeySet keys;
  for (auto member : object) {
    simdjson::ondemand::field f;
    if (auto err = std::move(member).get(f)) return ctx.fail_simdjson(err, nullptr);
    std::string_view key;
    if (auto err = f.unescaped_key().get(key)) return ctx.fail_simdjson(err, nullptr);
    value item = f.value();
    if (ctx.unique_keys() && !keys.insert(key)) return fail_duplicate(key, item, ctx);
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
      if (auto err = v.get_string().get(s)) return ctx.fail_simdjson(err, location(v));
      return true;
    }
    case simdjson::ondemand::json_type::number: {
      simdjson::ondemand::number n;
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
      if (auto err = v.is_null().get(is_null); err || !is_null) {
        return ctx.fail_simdjson(err ? err : simdjson::N_ATOM_ERROR, location(v));
      }
      return true;
    }
    default:
      return ctx.fail("expected value", location(v));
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
    if (err == simdjson::INCORRECT_TYPE) return ctx.fail_type(v, "a string");
    return ctx.fail_simdjson(err, location(v));
  }
  out.assign(s);
  return true;
}

bool read(value v, bool& out, Context& ctx) {
  simdjson::ondemand::json_type type;
  if (auto err = v.type().get(type)) return ctx.fail_simdjson(err, location(v));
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
  thread_local simdjson::ondemand::parser parser;
  return parser;
}

void release_large_buffers(std::size_t length) {
  // Buffers for texts up to this size are kept for the next document.
  constexpr std::size_t kKept = std::size_t{4} << 20;
  if (length <= kKept) return;
  auto& parser = thread_parser();
  // A failed allocation leaves the parser empty; the next document allocates afresh.
  const simdjson::error_code ignored = parser.allocate(kKept, parser.max_depth());
  static_cast<void>(ignored);
}

bool finish_document(simdjson::ondemand::document& doc, Context& ctx) {
  // At the end of the document simdjson reports that no location is left.
  const char* at = nullptr;
  if (doc.current_location().get(at)) return true;
  return ctx.fail("trailing characters", at);
}

}  // namespace omb_desktop::json::detail
