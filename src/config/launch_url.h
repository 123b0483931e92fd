#pragma once
// Whether an address belongs to the site (the launch address itself is built by
// DesktopConfig::launch_url, see launch_url.cpp).
#include <string_view>

namespace omb_desktop::config {

// True when both parse as absolute addresses with the same scheme, hosts that are equal
// apart from ASCII case and a leading "www.", and the same effective port.
[[nodiscard]] bool is_internal_url(std::string_view base, std::string_view candidate);

}  // namespace omb_desktop::config
