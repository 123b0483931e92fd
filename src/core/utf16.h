#pragma once
// Converting between UTF-8 and UTF-16, the encoding of Windows' own strings (command
// line, environment, file names). Windows strings need not be valid UTF-16: they may hold
// unpaired surrogates. WTF-8 carries those through UTF-8 text unchanged (each as the
// three-byte form UTF-8 forbids), so a file name survives the trip exactly, while any
// check of the text as UTF-8 still finds it is not.
#include <string>
#include <string_view>

namespace omb_desktop::core {

// `text` in UTF-8, each unpaired surrogate as its three-byte WTF-8 form.
[[nodiscard]] std::string wtf8_from_utf16(std::u16string_view text);

// `text` in UTF-8, each unpaired surrogate replaced by U+FFFD.
[[nodiscard]] std::string utf8_from_utf16_lossy(std::u16string_view text);

// The UTF-16 form of UTF-8 or WTF-8 bytes: an encoded surrogate becomes that unit again;
// any other byte that starts no well-formed sequence becomes one U+FFFD, together with
// the continuation bytes right after it.
[[nodiscard]] std::u16string utf16_from_wtf8(std::string_view bytes);

}  // namespace omb_desktop::core
