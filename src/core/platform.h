#pragma once
// The operating systems the program knows rules for. Rules that differ between them
// are pure functions taking the platform, so every rule can be tested anywhere.

namespace omb_desktop::core {

enum class Platform { Linux, MacOS, Windows };

// The platform this build runs on (chosen by the build, one source file per platform).
[[nodiscard]] Platform current_platform() noexcept;

}  // namespace omb_desktop::core
