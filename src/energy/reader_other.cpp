#include "energy/reader.h"

namespace omb_desktop::energy {

// No power-capping interface here: the counters are never read.
EnergyAvailability read_current() { return unsupported_platform_reading(); }

}  // namespace omb_desktop::energy
