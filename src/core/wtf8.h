#pragma once
// WTF-8: UTF-8 extended to carry the unpaired surrogates that Windows' UTF-16 strings may
// hold, so that any wide string (a command-line argument, a file name) can travel as bytes
// and be rebuilt exactly. Well-formed UTF-16 gives plain UTF-8; an unpaired surrogate
// becomes its three-byte form, which no valid UTF-8 text contains.
#include <string>
#include <string_view>

namespace omb_desktop::core {

// `units` as WTF-8: each surrogate pair as one four-byte character, each unpaired
// surrogate as a three-byte sequence.
[[nodiscard]] std::string wtf8_from_utf16(std::u16string_view units);

// WTF-8 back to UTF-16, the exact inverse of wtf8_from_utf16. Bytes that are not
// well-formed WTF-8 (including a surrogate pair spelt as two three-byte halves) become
// U+FFFD, one per maximal ill-formed subpart.
[[nodiscard]] std::u16string utf16_from_wtf8(std::string_view bytes);

// `units` as UTF-8 text, each unpaired surrogate replaced by U+FFFD.
[[nodiscard]] std::string utf8_from_utf16_lossy(std::u16string_view units);

}  // namespace omb_desktop::core
