#pragma once
// The site's base address made ready to use, and whether an address belongs to the site
// (the launch address itself is built by DesktopConfig::launch_url, see launch_url.cpp).
#include "config/config_error.h"

#include <expected>
#include <string>
#include <string_view>

namespace omb_desktop::config {

// The text a base address is read from: `base_url` without white space at either end, or
// the default site when nothing is left.
[[nodiscard]] std::string_view base_url_or_default(std::string_view base_url) noexcept;

// That text parsed as an absolute address and written out without any "/" at its end
// (all of them). A text that does not parse is InvalidUrl naming it.
[[nodiscard]] std::expected<std::string, ConfigError> normalize_base_url(std::string_view base_url);

// True when both parse as absolute addresses with the same scheme, hosts that are equal
// apart from ASCII case and a leading "www.", and the same effective port.
[[nodiscard]] bool is_internal_url(std::string_view base, std::string_view candidate);

}  // namespace omb_desktop::config
