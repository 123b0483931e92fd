#pragma once
// The resident memory of this process, for tests and benchmarks that hold the program to a
// memory budget (Linux: /proc/self/status and /proc/self/clear_refs).
#include <cstddef>
#include <optional>

namespace omb_desktop::testing {

// Resident bytes now (VmRSS), or none where the system does not say.
[[nodiscard]] std::optional<std::size_t> resident_bytes();

// The peak of the resident bytes (VmHWM) since the process started or since the last
// reset_peak_resident(), or none where the system does not say.
[[nodiscard]] std::optional<std::size_t> peak_resident_bytes();

// Starts the peak again from the resident bytes now. False where the system cannot.
bool reset_peak_resident();

}  // namespace omb_desktop::testing
