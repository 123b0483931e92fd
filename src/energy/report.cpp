/*
 * Builds the text of the energy report. format_report lays out one reading: the snapshot's zones
 * and total followed by the meter's line, or the source and reason when nothing could be read.
 * report_text supplies both pieces. It starts the sampler before the read it reports, and the
 * sampler takes a further read of its own when its line is asked for.
 */
#include "energy/report.h"

#include <fmt/format.h>

#include <iterator>
#include <variant>

#include "energy/reader.h"
#include "energy/sampler.h"

namespace omb_desktop::energy {

std::string format_report(const EnergyAvailability& reading, std::string_view sampler_line) {
  std::string out;
  auto line = std::back_inserter(out);
  if (const auto* available = std::get_if<Available>(&reading)) {
    const EnergySnapshot& snapshot = available->snapshot;
    fmt::format_to(line, "Energy source: {}\n", snapshot.source);
    fmt::format_to(line, "Total cumulative: {:.6f} J\n", snapshot.total_joules);
    for (const auto& d : snapshot.domains) {
      fmt::format_to(line, "  - {} ({}): {} uJ (max_range={} uJ)\n", d.id, d.name, d.energy_uj,
                     d.max_energy_range_uj);
    }
    fmt::format_to(line, "Sampler: {}\n", sampler_line);
  } else {
    const auto& unavailable = std::get<Unavailable>(reading);
    fmt::format_to(line, "Energy source: {} (unavailable)\n", unavailable.source);
    fmt::format_to(line, "Reason: {}\n", unavailable.reason);
  }
  return out;
}

std::string report_text() {
  EnergySampler sampler = EnergySampler::start();
  EnergyAvailability reading = read_current();
  std::string sampler_line;
  // An unavailable reading leaves the meter's line empty and never samples.
  if (std::holds_alternative<Available>(reading)) sampler_line = sampler.status_line();
  return format_report(reading, sampler_line);
}

}  // namespace omb_desktop::energy
