#include "core/platform.h"

namespace omb_desktop::core {
// Windows builds compile this file, so current_platform answers Windows at compile time.
Platform current_platform() noexcept { return Platform::Windows; }
}  // namespace omb_desktop::core
