#pragma once
// Unicode IDNA processing (UTS #46 ToASCII) for the domains the host parser meets.
#include <optional>
#include <string>
#include <string_view>

namespace omb_desktop::url::detail {

// ToASCII of a domain that contains non-ASCII characters: non-transitional processing,
// CheckBidi and CheckJoiners on, CheckHyphens, UseSTD3ASCIIRules and VerifyDnsLength off.
// `domain` is well-formed UTF-8 without NUL. Nothing when the domain is not valid.
[[nodiscard]] std::optional<std::string> domain_to_ascii(std::string_view domain);

}  // namespace omb_desktop::url::detail
