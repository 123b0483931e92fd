/*
 * Checks the pure helpers behind the energy reader: which powercap entry names count as top-level
 * zones, how a counter file's text becomes a number, and the fixed answer given where there are no
 * counters.
 */
#include "energy/reader.h"

#include <gtest/gtest.h>

#include <string>

namespace omb_desktop::energy {
namespace {

// Accepted names are the prefix followed by one or more ASCII digits, leading zeros allowed; names
// with the wrong case, sub-zones, other prefixes, trailing characters or non-ASCII digits are
// refused.
TEST(EnergyReader, TopLevelZoneNames) {
  for (std::string_view name : {"intel-rapl:0", "intel-rapl:12", "intel-rapl:007"}) {
    EXPECT_TRUE(is_top_level_rapl_domain(name)) << name;
  }
  for (std::string_view name :
       {"intel-rapl", "intel-rapl:", "intel-rapl:0:1", "intel-rapl-mmio:0", "intel-rapl:a",
        "Intel-rapl:0", "intel-rapl:1 ", "intel-rapl:\xD9\xA3", "xintel-rapl:0", ""}) {
    EXPECT_FALSE(is_top_level_rapl_domain(name)) << name;
  }
}

TEST(EnergyReader, CounterText) {
  struct Case {
    std::string_view text;
    std::optional<std::uint64_t> value;
  };
  // White space around the number and one leading plus are allowed; a sign alone, a minus, inner
  // spaces, hex, fractions and anything above 18446744073709551615 give no value.
  const Case cases[] = {
      {"123", 123},
      {"  42 \n", 42},
      {"+7", 7},
      {"\xC2\xA0"
       "9\r\n",
       9},  // Unicode white space counts as white space
      {"18446744073709551615", UINT64_MAX},
      {"18446744073709551616", std::nullopt},  // one more than fits
      {"123456789012345678901", std::nullopt},
      {"", std::nullopt},
      {" \n", std::nullopt},
      {"-5", std::nullopt},
      {"+", std::nullopt},
      {"++1", std::nullopt},
      {"1 2", std::nullopt},
      {"0x10", std::nullopt},
      {"1.5", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_counter(c.text), c.value) << '"' << c.text << '"';
}

TEST(EnergyReader, AnswerOfAPlatformWithoutCounters) {
  EXPECT_EQ(unsupported_platform_reading(),
            EnergyAvailability(
                Unavailable{"Hardware energy counters are not exposed on this platform.", "none"}));
}

}  // namespace
}  // namespace omb_desktop::energy
