#pragma once
// UTF-8 helpers of the URL layer. The URL Standard works on Unicode scalar values, so
// bytes that are not well-formed UTF-8 are read as U+FFFD, one per maximal ill-formed
// subpart (the WHATWG Encoding Standard's decoder does the same).
#include <string>
#include <string_view>

namespace omb_desktop::url::detail {

// True when `bytes` is well-formed UTF-8.
[[nodiscard]] bool is_valid_utf8(std::string_view bytes) noexcept;

// Appends `bytes` to `out`, each maximal ill-formed subpart replaced by U+FFFD.
void append_utf8_lossy(std::string& out, std::string_view bytes);

}  // namespace omb_desktop::url::detail
