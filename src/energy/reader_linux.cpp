/*
 * On Linux the counters come from the kernel's power-capping directory.
 */
#include "energy/reader.h"

namespace omb_desktop::energy {

EnergyAvailability read_current() { return read_rapl_from_dir(std::filesystem::path(kPowercapDir)); }

}  // namespace omb_desktop::energy
