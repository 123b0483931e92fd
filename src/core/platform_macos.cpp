/*
 * The macOS build's answer to current_platform, fixed by which source file is built.
 */
#include "core/platform.h"

namespace omb_desktop::core {
Platform current_platform() noexcept { return Platform::MacOS; }
}  // namespace omb_desktop::core
