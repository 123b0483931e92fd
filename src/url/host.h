#pragma once
// The URL Standard's host parser and host serializer: domains (through IDNA), IPv4 in
// every number form, IPv6 with compression, and the opaque hosts of non-special URLs.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "url/parse_error.h"

namespace omb_desktop::url::detail {

using Ipv6Address = std::array<std::uint16_t, 8>;

// Host parsing of `input` (a scalar value string as well-formed UTF-8); the serialized
// host is appended to `out`. Returns nothing on success, else the failure (and `out` is
// left as it was).
[[nodiscard]] std::optional<ParseError> append_host(std::string& out, std::string_view input,
                                                    bool is_opaque);

// The Standard's IPv4 parser (numbers in decimal, octal with a leading 0, hexadecimal with
// 0x; one to four parts, the last filling the remaining bytes).
[[nodiscard]] std::optional<std::uint32_t> parse_ipv4(std::string_view input);
// "Ends in a number": whether the last label makes the host an IPv4 address.
[[nodiscard]] bool ends_in_a_number(std::string_view domain);
// The Standard's IPv6 parser (the text between the brackets).
[[nodiscard]] std::optional<Ipv6Address> parse_ipv6(std::string_view input);

void append_ipv4(std::string& out, std::uint32_t address);
// Without brackets; the longest run of two or more zero pieces is compressed.
void append_ipv6(std::string& out, const Ipv6Address& address);

}  // namespace omb_desktop::url::detail
