/*
 * Checks that on Windows the current reading is always the fixed unsupported-platform answer.
 */
#include "energy/reader.h"

#include <gtest/gtest.h>

namespace omb_desktop::energy {
namespace {

TEST(EnergyReader, WindowsAlwaysAnswersThatThereAreNoCounters) {
  EXPECT_EQ(read_current(), unsupported_platform_reading());
}

}  // namespace
}  // namespace omb_desktop::energy
