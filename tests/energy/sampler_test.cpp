/*
 * Checks how the energy sampler turns two snapshots into joules used and how it reports a sample.
 * compute_snapshot_delta_joules pairs zones by id and handles wrapped, reset and nanojoule
 * counters. An EnergySampler keeps the reading taken at start as its baseline, and each later
 * sample_with is measured against that same baseline, not the previous sample. format_status_line
 * renders either outcome as one line.
 */
#include "energy/sampler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace omb_desktop::energy {
namespace {

using namespace std::chrono_literals;
using Clock = EnergySampler::Clock;

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

// Builds a reading whose id doubles as its name, with no range and no nanojoule count unless
// given.
EnergyDomainReading zone(std::string id, std::uint64_t uj, std::uint64_t range = 0,
                         std::optional<std::uint64_t> nj = std::nullopt) {
  return EnergyDomainReading{id, id, uj, range, nj};
}

EnergySnapshot snapshot(std::vector<EnergyDomainReading> domains) {
  return EnergySnapshot{std::move(domains), "intel-rapl", 0.0};
}

TEST(EnergySampler, DeltaOfOneZone) {
  struct Case {
    const char* what;
    EnergyDomainReading older, newer;
    double joules;
  };
  // Worked wrap: with range 262143328850, going from 262143000000 to 100 is 328850 + 100 = 328950
  // uJ, or 0.32895 J, and the range may come from either reading. A drop with no range, or with a
  // range not above the older value, counts the newer value alone (100 uJ). When both readings
  // carry nanojoules, those decide: 5000 to 4000 nJ gives zero even though microjoules rose, and
  // 4000 to 9000 nJ gives 5000 nJ.
  const Case cases[] = {
      {"counter went up", zone("z", 1'000'000), zone("z", 3'500'000), 2.5},
      {"unchanged", zone("z", 42, 100), zone("z", 42, 100), 0.0},
      {"wrapped at the range", zone("z", 262'143'000'000, 262'143'328'850),
       zone("z", 100, 262'143'328'850), 0.32895},
      {"wrapped, range known only to the newer reading", zone("z", 262'143'000'000),
       zone("z", 100, 262'143'328'850), 0.32895},
      {"went back without a range", zone("z", 500), zone("z", 100), 0.0001},
      {"went back with a range not above the older value", zone("z", 500, 500), zone("z", 100, 500),
       0.0001},
      {"wrapped at the largest range", zone("z", kMax - 1, kMax), zone("z", 3, kMax), 0.000004},
      {"the whole 64-bit span, without overflow", zone("z", 0), zone("z", kMax), 18446744073709.551615},
      {"nanojoules went back", zone("z", 1, 0, 5'000), zone("z", 999'999, 0, 4'000), 0.0},
      {"nanojoules win over microjoules", zone("z", 999'999, 0, 4'000), zone("z", 1, 0, 9'000),
       0.000005},
      {"nanojoules on one side only", zone("z", 10, 0, 4'000), zone("z", 30), 0.00002},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(compute_snapshot_delta_joules(snapshot({c.older}), snapshot({c.newer})),
                     c.joules)
        << c.what;
  }
}

TEST(EnergySampler, DeltaMatchesZonesById) {
  // "b" is in both; "a" vanished and "c" appeared, and neither counts.
  auto older = snapshot({zone("a", 100), zone("b", 200)});
  // Only b counts: 200 to 1200 uJ is 1000 uJ, or 0.001 J.
  auto newer = snapshot({zone("c", 900'000), zone("b", 1'200), zone("d", 5)});
  EXPECT_DOUBLE_EQ(compute_snapshot_delta_joules(older, newer), 0.001);
  EXPECT_DOUBLE_EQ(compute_snapshot_delta_joules(newer, newer), 0.0);
  // Two whole 64-bit spans of microjoules add up past 2^64 nanojoules without overflow.
  EXPECT_DOUBLE_EQ(compute_snapshot_delta_joules(snapshot({zone("x", 0), zone("y", 0)}),
                                                 snapshot({zone("x", kMax), zone("y", kMax)})),
                   36893488147419.10323);
}

TEST(EnergySampler, SampleAgainstTheBaseline) {
  const Clock::time_point t0{100s};
  auto sampler =
      EnergySampler::start_with(Available{snapshot({zone("intel-rapl:0", 1'000'000)})}, t0);
  // Read as 2 s elapsed, 2.5 J, 1.25 W and the two zones of the newer reading; the new zone adds
  // to the count but not to the joules.
  EXPECT_EQ(
      sampler.sample_with(
          Available{snapshot({zone("intel-rapl:0", 3'500'000), zone("intel-rapl:1", 9)})}, t0 + 2s),
      EnergySample(EnergyDelta{"intel-rapl", 2.0, 2.5, 1.25, 2}));

  // At the start instant, or before it, the time is raised to a microsecond.
  for (auto at : {t0, t0 - 5s}) {
    // 1 uJ over the raised microsecond is 1.0 W, and the count is now the single zone in this
    // reading.
    auto sample = sampler.sample_with(Available{snapshot({zone("intel-rapl:0", 1'000'001)})}, at);
    EXPECT_EQ(sample, EnergySample(EnergyDelta{"intel-rapl", 0.000001, 0.000001, 1.0, 1}));
  }

  // Nanoseconds count.
  auto sample =
      sampler.sample_with(Available{snapshot({zone("intel-rapl:0", 1'000'000)})}, t0 + 1500ms);
  EXPECT_DOUBLE_EQ(std::get<EnergyDelta>(sample).elapsed_seconds, 1.5);

  // An unavailable later reading gives its own reason, not the one from the start.
  EXPECT_EQ(sampler.sample_with(Unavailable{"later reason", "intel-rapl"}, t0 + 1s),
            EnergySample(NoSample{"later reason"}));
}

TEST(EnergySampler, UnavailableAtStartStaysUnavailable) {
  const Clock::time_point t0{};
  auto sampler = EnergySampler::start_with(Unavailable{"start reason", "intel-rapl"}, t0);
  EXPECT_FALSE(sampler.baseline);
  // Once the start has failed, even an available reading gives the start reason; a default-built
  // sampler has no baseline and no reason of its own.
  EXPECT_EQ(sampler.sample_with(Available{snapshot({zone("z", 1)})}, t0 + 1s),
            EnergySample(NoSample{"start reason"}));
  EXPECT_EQ(EnergySampler{}.sample_with(Available{snapshot({zone("z", 1)})}, t0),
            EnergySample(NoSample{"Hardware energy counters unavailable."}));
}

TEST(EnergySampler, StatusLine) {
  EXPECT_EQ(format_status_line(EnergyDelta{"intel-rapl", 3.0, 12.34567, 12.34567 / 3.0, 1}),
            "intel-rapl: 12.3457 J (4.12 W avg over 3s)");
  EXPECT_EQ(
      format_status_line(NoSample{"Hardware energy counters are not exposed on this platform."}),
      "Energy: unavailable (Hardware energy counters are not exposed on this platform.)");

  const Clock::time_point t0{};
  auto sampler = EnergySampler::start_with(Available{snapshot({zone("z", 0)})}, t0);
  auto line_at = [&](Clock::duration after, std::uint64_t uj) {
    return format_status_line(
        sampler.sample_with(Available{snapshot({zone("z", uj)})}, t0 + after));
  };
  // Joules print with four decimals, watts with two, and seconds rounded to a whole number. So 1 J
  // over 0.4 s is 2.50 W shown as 0s, 2.6 J over 2.6 s is 1.00 W shown as 3s, and 1 uJ at the
  // start instant is 1.00 W over the raised microsecond.
  EXPECT_EQ(line_at(400ms, 1'000'000), "intel-rapl: 1.0000 J (2.50 W avg over 0s)");
  EXPECT_EQ(line_at(2600ms, 2'600'000), "intel-rapl: 2.6000 J (1.00 W avg over 3s)");
  EXPECT_EQ(line_at(0s, 1), "intel-rapl: 0.0000 J (1.00 W avg over 0s)");
  EXPECT_EQ(line_at(0s, 0), "intel-rapl: 0.0000 J (0.00 W avg over 0s)");
}

TEST(EnergySampler, StartAndSampleOnThisMachine) {
  // Whatever this machine offers, the live sampler agrees with one reading of it.
  auto sampler = EnergySampler::start();
  auto sample = sampler.sample_now();
  if (sampler.unavailable_reason) {
    EXPECT_EQ(sample, EnergySample(NoSample{*sampler.unavailable_reason}));
    EXPECT_EQ(sampler.status_line(), "Energy: unavailable (" + *sampler.unavailable_reason + ")");
  } else {
    ASSERT_TRUE(sampler.baseline);
    EXPECT_GE(std::get<EnergyDelta>(sample).elapsed_seconds, 0.000001);
  }
}

}  // namespace
}  // namespace omb_desktop::energy
