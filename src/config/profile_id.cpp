/*
 * Checks a text against the one profile-identifier rule and returns the first problem it meets.
 * The order is empty, then length, then encoding, then each code point in turn.
 */
#include "config/profile_id.h"

#include "core/utf8.h"

namespace omb_desktop::config {

std::optional<std::string_view> profile_id_problem(std::string_view id) noexcept {
  if (id.empty()) return "a profile id cannot be empty";
  // For example, 257 bytes are refused and exactly 256 pass.
  if (id.size() > kMaxProfileIdBytes) return "a profile id holds at most 256 bytes";
  // Checked before the walk below, so the walk only ever decodes well-formed UTF-8.
  if (!core::is_valid_utf8(id)) return "a profile id must be UTF-8";
  std::size_t pos = 0;
  while (pos < id.size()) {
    const char32_t cp = core::next_code_point(id, pos);
    // This covers C0 (below 0x20), DEL (0x7F) and C1 (0x80 to 0x9F).
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
      return "a profile id cannot hold control characters";
    }
    if (core::is_white_space(cp)) return "a profile id cannot hold white space";
    if (cp == ';' || cp == ',') return "a profile id cannot hold ';' or ','";
  }
  return std::nullopt;
}

}  // namespace omb_desktop::config
