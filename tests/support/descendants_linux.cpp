/*
 * Saves the subreaper flag, makes this process reaper of orphaned descendants, and restores the
 * flag on destruction.
 */
#include "support/descendants.h"

#include <sys/prctl.h>

namespace omb_desktop::testing {

Descendants::Descendants() {
  ::prctl(PR_GET_CHILD_SUBREAPER, &previous_, 0, 0, 0);
  ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
}

Descendants::~Descendants() { ::prctl(PR_SET_CHILD_SUBREAPER, previous_, 0, 0, 0); }

}  // namespace omb_desktop::testing
