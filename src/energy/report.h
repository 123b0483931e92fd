#pragma once
// The `--energy` report: the raw counters, their total, and the meter's line; or two
// lines saying why there are no counters. Making it never fails; the caller writes it.
#include <string>
#include <string_view>

#include "energy/snapshot.h"

namespace omb_desktop::energy {

// The report's text for one reading of the counters. `sampler_line` is the meter's line
// and is shown only when the counters are available.
[[nodiscard]] std::string format_report(const EnergyAvailability& reading, std::string_view sampler_line);

// Starts a sampler, reads the counters once and returns the report's text.
[[nodiscard]] std::string report_text();

}  // namespace omb_desktop::energy
