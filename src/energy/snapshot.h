#pragma once
// The energy counters as plain values: one zone's reading, all zones read at one
// moment, and the outcome of a reading (a snapshot, or one sentence saying why not).
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace omb_desktop::energy {

// One zone's counters at one moment.
struct EnergyDomainReading {
  std::string id;    // the zone's directory name, such as "intel-rapl:0"; matches readings over time
  std::string name;  // the zone's own name, or `id` when it has none
  std::uint64_t energy_uj = 0;             // cumulative energy, microjoules
  std::uint64_t max_energy_range_uj = 0;   // where the counter wraps to zero; 0 when unknown
  std::optional<std::uint64_t> energy_nj;  // a finer counter, for sources that offer one

  friend bool operator==(const EnergyDomainReading&, const EnergyDomainReading&) = default;
};

// All zones read at one moment.
struct EnergySnapshot {
  std::vector<EnergyDomainReading> domains;
  std::string source;  // the counter source, such as "intel-rapl"
  double total_joules = 0.0;

  friend bool operator==(const EnergySnapshot&, const EnergySnapshot&) = default;
};

struct Available {
  EnergySnapshot snapshot;

  friend bool operator==(const Available&, const Available&) = default;
};

struct Unavailable {
  std::string reason;  // one sentence for the user
  std::string source;  // the source that was tried, or "none"

  friend bool operator==(const Unavailable&, const Unavailable&) = default;
};

// The outcome of reading the counters. Unreadable counters are never an error.
using EnergyAvailability = std::variant<Available, Unavailable>;

}  // namespace omb_desktop::energy
