#include "support/descendants.h"

namespace omb_desktop::testing {

// macOS has no child reaper of a process's own: the watch covers this process's own
// children, which every start but a detached one makes.
Descendants::Descendants() = default;
Descendants::~Descendants() = default;

}  // namespace omb_desktop::testing
