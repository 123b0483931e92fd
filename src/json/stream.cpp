#include "json/stream.h"

namespace omb_desktop::json::detail {

bool read(value v, std::string_view& out, Context& ctx) {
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

}  // namespace omb_desktop::json::detail
