#include "core/standard_streams.h"

namespace omb_desktop::core {

// Windows has no descriptor numbers to reuse for the standard handles and no SIGPIPE.
void prepare_standard_streams() noexcept {}

}  // namespace omb_desktop::core
