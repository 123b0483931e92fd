#pragma once
// The application/x-www-form-urlencoded format of the URL Standard.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace omb_desktop::url {

// Splits on "&", skips empty pieces, splits each piece at its first "=" (none: the value
// is empty), turns "+" into a space and percent-decodes; the bytes are read as UTF-8 with
// U+FFFD for ill-formed sequences.
[[nodiscard]] std::vector<std::pair<std::string, std::string>> parse_form_urlencoded(
    std::string_view input);

// Appends one name or value: a space becomes "+", ASCII letters and digits and "*-._" stay,
// every other byte of the UTF-8 text becomes "%" and two upper-case hexadecimal digits.
// Ill-formed UTF-8 is first read as U+FFFD, as the Standard only encodes scalar values.
void append_form_urlencoded(std::string& out, std::string_view text);

// Name "=" value pairs joined with "&".
[[nodiscard]] std::string serialize_form_urlencoded(
    const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace omb_desktop::url
