#pragma once
// The energy meter: a baseline of the counters taken at start, and samples that turn
// the difference since then into joules and average watts.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "energy/snapshot.h"

namespace omb_desktop::energy {

// One sample: the energy used since the sampler started.
struct EnergyDelta {
  std::string source;            // the newer snapshot's source
  double elapsed_seconds = 0.0;  // at least 0.000001
  double joules = 0.0;
  double average_watts = 0.0;
  std::size_t domain_count = 0;  // readings in the newer snapshot

  friend bool operator==(const EnergyDelta&, const EnergyDelta&) = default;
};

// Why a sample could not be made.
struct NoSample {
  std::string reason;

  friend bool operator==(const NoSample&, const NoSample&) = default;
};

using EnergySample = std::variant<EnergyDelta, NoSample>;

// Started once, then sampled any number of times; sampling never changes it.
struct EnergySampler {
  using Clock = std::chrono::steady_clock;

  std::optional<EnergySnapshot> baseline;         // set when the counters were readable at start
  std::optional<std::string> unavailable_reason;  // set when they were not
  Clock::time_point started{};

  // Reads the counters, then notes the instant.
  [[nodiscard]] static EnergySampler start();
  // A sampler whose baseline is `reading`, started at `instant`.
  [[nodiscard]] static EnergySampler start_with(EnergyAvailability reading, Clock::time_point instant);

  // The energy used from the baseline to `newer`, taken at `instant`. Reads nothing.
  [[nodiscard]] EnergySample sample_with(EnergyAvailability newer, Clock::time_point instant) const;
  // Reads the counters, then notes the instant, and samples.
  [[nodiscard]] EnergySample sample_now() const;
  // The meter's one line, from a fresh sample.
  [[nodiscard]] std::string status_line() const;
};

// The joules used between two snapshots, zone by zone (matched by id), allowing for
// counters that wrapped around in between.
[[nodiscard]] double compute_snapshot_delta_joules(const EnergySnapshot& older, const EnergySnapshot& newer);

// "intel-rapl: 12.3457 J (4.12 W avg over 3s)", or "Energy: unavailable (reason)".
[[nodiscard]] std::string format_status_line(const EnergySample& sample);

}  // namespace omb_desktop::energy
