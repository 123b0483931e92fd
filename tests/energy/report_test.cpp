/*
 * Checks format_report on hand-made readings, then the built program's --energy output on this
 * machine. An available reading prints the source, the total with six decimals, one line per
 * domain and the given sampler text. An unavailable one prints the source marked unavailable and
 * the reason, and the sampler text is not used.
 */
#include "energy/report.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>

#include "energy/reader.h"
#include "support/locations.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace omb_desktop::energy {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::run_process;
using testing::TempDir;
using testing::write_file;

TEST(EnergyReport, AvailableCounters) {
  EnergySnapshot snap{{{"intel-rapl:0", "package-0", 1'500'000, 262'143'328'850, std::nullopt},
                       {"intel-rapl:1", "intel-rapl:1", 2'500'000, 0, std::nullopt}},
                      "intel-rapl",
                      4.0};
  EXPECT_EQ(format_report(Available{snap}, "intel-rapl: 0.0000 J (0.00 W avg over 0s)"),
            "Energy source: intel-rapl\n"
            "Total cumulative: 4.000000 J\n"
            "  - intel-rapl:0 (package-0): 1500000 uJ (max_range=262143328850 uJ)\n"
            "  - intel-rapl:1 (intel-rapl:1): 2500000 uJ (max_range=0 uJ)\n"
            "Sampler: intel-rapl: 0.0000 J (0.00 W avg over 0s)\n");

  // The total is a double, so the full 64-bit span of microjoules cannot be held exactly and
  // prints as 18446744073709.550781; an empty domain list prints no domain lines.
  EXPECT_EQ(format_report(Available{EnergySnapshot{{}, "intel-rapl", 18446744073709.551615}}, "x"),
            "Energy source: intel-rapl\n"
            "Total cumulative: 18446744073709.550781 J\n"
            "Sampler: x\n");
}

TEST(EnergyReport, UnavailableCounters) {
  EXPECT_EQ(format_report(unsupported_platform_reading(), "never shown"),
            "Energy source: none (unavailable)\n"
            "Reason: Hardware energy counters are not exposed on this platform.\n");
  EXPECT_EQ(
      format_report(
          Unavailable{"No intel-rapl package domains exposed under powercap.", "intel-rapl"}, ""),
      "Energy source: intel-rapl (unavailable)\n"
      "Reason: No intel-rapl package domains exposed under powercap.\n");
}

// The program itself, run with --energy.
class EnergyReportProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(OMB_DESKTOP_EXE))
      GTEST_SKIP() << "omb-desktop is not built yet: " << OMB_DESKTOP_EXE;
  }
};

TEST_F(EnergyReportProgram, ReportsThisMachine) {
  auto run = run_process({OMB_DESKTOP_EXE, "--energy"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  auto reading = read_current();
  // Unavailable readings are fixed text and can be compared whole; live counters move between
  // runs, so only the start of the first lines is checked.
  if (std::holds_alternative<Unavailable>(reading)) {
    // Two lines, exactly: on a machine without counters that is the "not found" sentence.
    EXPECT_EQ(run.out, format_report(reading, ""));
  } else {
    EXPECT_TRUE(run.out.starts_with("Energy source: intel-rapl\nTotal cumulative: ")) << run.out;
  }

  // The settings play no part: a malformed settings file and other jobs' options are
  // ignored, and the file is left as it was.
  TempDir tmp;
  fs::path config = tmp.path() / "desktop.json";
  write_file(config, "{ not json");
  auto with_options = run_process({OMB_DESKTOP_EXE, "--tui", "--print-url", "--url", "nowhere",
                                   "--config", config.string(), "--energy"});
  EXPECT_EQ(with_options.status, 0);
  EXPECT_EQ(with_options.err, "");
  // Only fixed text stays the same across runs, so the second output is compared only when the
  // counters are unavailable.
  if (std::holds_alternative<Unavailable>(reading)) {
    EXPECT_EQ(with_options.out, run.out);
  }
  EXPECT_EQ(read_file(config), "{ not json");
  // Exactly one entry remains, so the program wrote no new file next to the settings file.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace omb_desktop::energy
