/*
 * Holds the exact text that encoding a default DesktopConfig must produce. The tests compare it
 * byte for byte with encode output and with saved files.
 */
#pragma once
// The settings file as the defaults are written.
#include <string_view>

namespace omb_desktop::config {

inline constexpr std::string_view kDefaultFile =
    "{\n"
    "  \"base_url\": \"https://ombrevale.org\",\n"
    "  \"profile\": null,\n"
    "  \"tv_mode\": false,\n"
    "  \"window\": {\n"
    "    \"width\": 1280,\n"
    "    \"height\": 800,\n"
    "    \"x\": null,\n"
    "    \"y\": null,\n"
    "    \"maximized\": false\n"
    "  },\n"
    "  \"preferred_browser\": null,\n"
    "  \"eco_mode\": false\n"
    "}\n";

}  // namespace omb_desktop::config
