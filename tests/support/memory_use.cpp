/*
 * Reads resident memory from the kB figures of /proc/self/status and resets the peak through
 * /proc/self/clear_refs; each reader gives none when the file or key is missing.
 */
#include "support/memory_use.h"

#include <fstream>
#include <limits>
#include <string>
#include <string_view>

namespace omb_desktop::testing {

namespace {

// A line "Key:   1234 kB" of /proc/self/status, in bytes.
std::optional<std::size_t> status_bytes(std::string_view key) {
  std::ifstream status("/proc/self/status");
  std::string name;
  while (status >> name) {
    if (name == key) {
      std::size_t kib = 0;
      if (!(status >> kib)) return std::nullopt;
      // A line "VmRSS: 1234 kB" gives 1234 * 1024 = 1263616 bytes.
      return kib * 1024;
    }
    status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::size_t> resident_bytes() {
  return status_bytes("VmRSS:");
}

std::optional<std::size_t> peak_resident_bytes() {
  return status_bytes("VmHWM:");
}

bool reset_peak_resident() {
  std::ofstream clear("/proc/self/clear_refs");
  // Writing 5 makes the kernel restart VmHWM from the present resident size.
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

}  // namespace omb_desktop::testing
