#include "json/stream.h"

#include <cstring>

namespace omb_desktop::json::detail {

bool read(value v, std::string_view& out, Context& ctx) {
  // A string without escapes is viewed where it stands: the whole text was checked for
  // UTF-8, control characters and closed strings before decoding began.
  const std::string_view token = v.raw_json_token();
  if (!token.empty() && token.front() == '"') {
    // The token runs to the next structural character, so it holds the closing quote.
    const char* body = token.data() + 1;
    const auto* quote = static_cast<const char*>(std::memchr(body, '"', token.size() - 1));
    if (quote != nullptr &&
        std::memchr(body, '\\', static_cast<std::size_t>(quote - body)) == nullptr) {
      simdjson::ondemand::raw_json_string raw;
      if (auto err = v.get_raw_json_string().get(raw)) return ctx.fail_simdjson(err, location(v));
      out = std::string_view(body, static_cast<std::size_t>(quote - body));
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
