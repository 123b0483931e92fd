#pragma once
// Percent-encoding and -decoding with the encode sets of the URL Standard.
#include <cstdint>
#include <string>
#include <string_view>

namespace omb_desktop::url {

// The Standard's percent-encode sets, each a superset of the one before it except where
// noted. Every byte of a non-ASCII character is in every set.
enum class EncodeSet : std::uint8_t {
  C0Control,       // C0 controls and everything above U+007E
  Fragment,        // C0 control set and space " < > `
  Query,           // C0 control set and space " # < >  (not a superset of Fragment)
  SpecialQuery,    // query set and '
  Path,            // query set and ? ^ ` { }
  Userinfo,        // path set and / : ; = @ [ \ ] |
  Component,       // userinfo set and $ % & + ,
  FormUrlencoded,  // component set and ! ' ( ) ~
};

// True when `byte` is in `set`.
[[nodiscard]] bool in_encode_set(unsigned char byte, EncodeSet set) noexcept;

// Appends "%" and two upper-case hexadecimal digits for `byte`.
void append_percent_encoded_byte(std::string& out, unsigned char byte);

// Appends the UTF-8 `text` with every byte in `set` percent-encoded (the Standard's "UTF-8
// percent-encode"; `text` must already be well-formed UTF-8).
void append_percent_encoded(std::string& out, std::string_view text, EncodeSet set);

// The Standard's percent-decoding of a byte sequence: "%" and two hexadecimal digits
// become that byte, everything else (including a "%" without two digits) stays.
[[nodiscard]] std::string percent_decode(std::string_view input);

}  // namespace omb_desktop::url
