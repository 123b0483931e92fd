#pragma once
// Reading the processor's cumulative energy counters. On Linux they are the Intel
// RAPL counters of the power-capping interface: each top-level package zone is a
// directory holding "energy_uj" (microjoules), "max_energy_range_uj" (where the
// counter wraps) and "name". Whatever cannot be read becomes one sentence for the user.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "energy/snapshot.h"

namespace omb_desktop::energy {

// The name of the RAPL counter source, and the source named where there is none.
inline constexpr std::string_view kRaplSource = "intel-rapl";
inline constexpr std::string_view kNoSource = "none";

// Where the kernel publishes the power-capping zones.
inline constexpr std::string_view kPowercapDir = "/sys/class/powercap";

// The counters of the machine now: the power-capping zones on Linux, the fixed
// platform answer elsewhere.
[[nodiscard]] EnergyAvailability read_current();

// The answer of a platform without energy counters; touches nothing.
[[nodiscard]] EnergyAvailability unsupported_platform_reading();

// The counters of the top-level package zones directly under `dir`.
[[nodiscard]] EnergyAvailability read_rapl_from_dir(const std::filesystem::path& dir);

// True for a top-level package zone: "intel-rapl:" followed by one or more ASCII digits
// and nothing else (so not "intel-rapl", "intel-rapl:0:1" or "intel-rapl-mmio:0").
[[nodiscard]] bool is_top_level_rapl_domain(std::string_view name) noexcept;

// A counter file's text as a number: white space around it is ignored, then an
// optional "+" and decimal digits that fit in 64 bits. Anything else is not a number.
[[nodiscard]] std::optional<std::uint64_t> parse_counter(std::string_view text) noexcept;

}  // namespace omb_desktop::energy
