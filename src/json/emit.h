#pragma once
// Writing JSON: the program writes one small file of fixed layout, so this is only the
// string quoting that layout needs.
#include <string>
#include <string_view>

namespace omb_desktop::json {

// Appends `text` as a JSON string literal: quote, backslash and control characters are
// escaped, everything else (non-ASCII included) is copied as UTF-8.
void append_quoted(std::string& out, std::string_view text);

[[nodiscard]] std::string quoted(std::string_view text);

}  // namespace omb_desktop::json
