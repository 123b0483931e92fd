/*
 * Runs the built program on Windows with --energy alongside --tui and checks that it exits with
 * status zero and prints only the two unavailable lines.
 */
#include "energy/report.h"

#include <gtest/gtest.h>

#include "support/locations.h"
#include "support/process.h"

namespace omb_desktop::energy {
namespace {

TEST(EnergyReport, OnWindowsTheProgramPrintsTheTwoUnavailableLines) {
  auto run = testing::run_process({OMB_DESKTOP_EXE, "--energy", "--tui"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "Energy source: none (unavailable)\n"
            "Reason: Hardware energy counters are not exposed on this platform.\n");
}

}  // namespace
}  // namespace omb_desktop::energy
