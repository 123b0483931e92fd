#include "json/stream.h"

namespace omb_desktop::json::detail {

bool read(value v, std::string_view& out, Context& ctx) {
  // A string without escapes is viewed where it stands: the whole text was checked for
  // UTF-8, control characters and closed strings before decoding began.
  const char* start = v.raw_json_token().data();
  if (*start == '"') {
    std::size_t length = 0;
    while (start[1 + length] != '"' && start[1 + length] != '\\') ++length;
    if (start[1 + length] == '"') {
      simdjson::ondemand::raw_json_string raw;
      if (auto err = v.get_raw_json_string().get(raw)) return ctx.fail_simdjson(err, location(v));
      out = std::string_view(start + 1, length);
      return true;
    }
  }
  if (auto err = v.get_string().get(out)) {
    if (err == simdjson::INCORRECT_TYPE) return ctx.fail_type(v, "a string");
    return ctx.fail_simdjson(err, location(v));
  }
  return true;
}

}  // namespace omb_desktop::json::detail
