#pragma once
// Which texts can be a profile identifier. The identifier goes to the site with every
// request, as the `profile` query pair and in the cookie header ("omb_profile={}"), and
// is kept in the settings file: one taken from the site's profile list, typed after
// --profile or found in the settings file is used only when it passes this one rule.
#include <cstddef>
#include <optional>
#include <string_view>

namespace omb_desktop::config {

// The longest profile identifier, in bytes.
inline constexpr std::size_t kMaxProfileIdBytes = 256;

// Why `id` cannot be a profile identifier, or none when it can. It must be 1 to 256
// bytes of UTF-8 holding no control (C0, DEL, C1), no white space (Unicode White_Space,
// the blank included) and neither ';' nor ',', which would end the cookie or add others.
[[nodiscard]] std::optional<std::string_view> profile_id_problem(std::string_view id) noexcept;

}  // namespace omb_desktop::config
