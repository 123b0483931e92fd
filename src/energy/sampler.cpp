/*
 * Turns readings of the cumulative counters into energy used and average power. A sampler holds
 * its first snapshot and the instant it was taken, and each sample pairs them with a newer
 * reading. compute_snapshot_delta_joules matches zones by id and takes each zone's increase,
 * allowing for one wrap. It sums the increases in a two-word nanojoule total before converting to
 * joules. Samples never change the sampler, so any number can be taken against one baseline.
 */
#include "energy/sampler.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "energy/reader.h"

namespace omb_desktop::energy {
namespace {

constexpr double kMinElapsedSeconds = 0.000001;

double elapsed_seconds(EnergySampler::Clock::time_point from, EnergySampler::Clock::time_point to) {
  // A clock that did not move forward gives the floor, so the average-watts division never divides
  // by zero.
  if (to <= from) return kMinElapsedSeconds;
  auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count();
  // Whole seconds and the remaining nanoseconds each convert to double exactly before they are
  // added.
  auto whole = nanos / 1'000'000'000;
  auto rest = nanos % 1'000'000'000;
  double seconds = static_cast<double>(whole) + static_cast<double>(rest) / 1e9;
  return std::max(seconds, kMinElapsedSeconds);
}

// Microjoules used between two readings of one counter. A counter that went backwards
// wrapped once at its range; without a usable range only the newer value is counted.
std::uint64_t delta_uj(const EnergyDomainReading& older, const EnergyDomainReading& newer) {
  if (newer.energy_uj >= older.energy_uj) return newer.energy_uj - older.energy_uj;
  std::uint64_t range = std::max(older.max_energy_range_uj, newer.max_energy_range_uj);
  // Example: older 900, newer 100 and range 1000 give 100 up to the range plus 100 after it, 200
  // uJ. A range of 0 (unknown), or one not above the older value, falls back to the newer value
  // alone.
  if (range <= older.energy_uj) return newer.energy_uj;
  const std::uint64_t to_range = range - older.energy_uj;
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  // The sum saturates at the 64-bit maximum instead of wrapping.
  return newer.energy_uj > kMax - to_range ? kMax : to_range + newer.energy_uj;
}

// A sum of nanojoules that cannot overflow: two 64-bit words, added with carry (at most
// 2^64 zones of 2^64 * 1000 nJ each fit).
class NanojouleSum {
 public:
  void add(std::uint64_t nj) {
    low_ += nj;
    // Unsigned addition wraps, which leaves low_ below the added amount exactly when a carry is
    // due.
    if (low_ < nj) ++high_;
  }
  // Adds microjoules, exactly: 1000 * uj split at 32 bits, each part below 2^42.
  void add_microjoules(std::uint64_t uj) {
    const std::uint64_t low_part = (uj & 0xFFFF'FFFFu) * 1000u;
    const std::uint64_t high_part = (uj >> 32) * 1000u;  // worth high_part * 2^32
    // Example: uj = 2^32 + 5 gives low_part 5000 and high_part 1000, and 1000 * 2^32 + 5000 nJ is
    // added. The bits of high_part above 32 go straight to high_, since shifting them left would
    // push them out of the lower word.
    high_ += high_part >> 32;
    add(high_part << 32);
    add(low_part);
  }
  [[nodiscard]] double joules() const {
    // The upper word weighs 2^64 nanojoules.
    return (static_cast<double>(high_) * 18446744073709551616.0 + static_cast<double>(low_)) / 1e9;
  }

 private:
  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};

}  // namespace

double compute_snapshot_delta_joules(const EnergySnapshot& older, const EnergySnapshot& newer) {
  std::unordered_map<std::string_view, const EnergyDomainReading*> by_id;
  // The views point into older's ids, which outlive the map; of two readings with one id, the
  // later one is kept.
  for (const auto& r : older.domains) by_id.insert_or_assign(r.id, &r);

  NanojouleSum total;
  for (const auto& now : newer.domains) {
    auto found = by_id.find(now.id);
    if (found == by_id.end()) continue;  // a zone that appeared since adds nothing
    const EnergyDomainReading& before = *found->second;
    // The finer counter is used only when both readings have it, and a decrease there adds nothing
    // rather than being treated as a wrap.
    if (before.energy_nj && now.energy_nj) {
      if (*now.energy_nj >= *before.energy_nj) total.add(*now.energy_nj - *before.energy_nj);
    } else {
      total.add_microjoules(delta_uj(before, now));
    }
  }
  return total.joules();
}

EnergySampler EnergySampler::start() {
  EnergyAvailability reading = read_current();
  return start_with(std::move(reading), Clock::now());
}

EnergySampler EnergySampler::start_with(EnergyAvailability reading, Clock::time_point instant) {
  EnergySampler sampler;
  sampler.started = instant;
  if (auto* available = std::get_if<Available>(&reading)) {
    sampler.baseline = std::move(available->snapshot);
  } else {
    sampler.unavailable_reason = std::move(std::get<Unavailable>(reading).reason);
  }
  return sampler;
}

EnergySample EnergySampler::sample_with(EnergyAvailability newer, Clock::time_point instant) const {
  // A sampler that has neither a baseline nor a reason, such as a default-constructed one, reports
  // a fixed sentence.
  if (!baseline) return NoSample{unavailable_reason.value_or("Hardware energy counters unavailable.")};
  if (auto* unavailable = std::get_if<Unavailable>(&newer)) return NoSample{std::move(unavailable->reason)};

  EnergySnapshot& snapshot = std::get<Available>(newer).snapshot;
  EnergyDelta delta;
  delta.elapsed_seconds = elapsed_seconds(started, instant);
  delta.joules = compute_snapshot_delta_joules(*baseline, snapshot);
  delta.average_watts = delta.joules / delta.elapsed_seconds;
  delta.source = std::move(snapshot.source);
  delta.domain_count = snapshot.domains.size();
  return delta;
}

EnergySample EnergySampler::sample_now() const {
  EnergyAvailability reading = read_current();
  return sample_with(std::move(reading), Clock::now());
}

std::string EnergySampler::status_line() const { return format_status_line(sample_now()); }

std::string format_status_line(const EnergySample& sample) {
  if (const auto* delta = std::get_if<EnergyDelta>(&sample)) {
    return fmt::format("{}: {:.4f} J ({:.2f} W avg over {:.0f}s)", delta->source, delta->joules,
                       delta->average_watts, delta->elapsed_seconds);
  }
  return fmt::format("Energy: unavailable ({})", std::get<NoSample>(sample).reason);
}

}  // namespace omb_desktop::energy
