/*
 * Runs the built program with --energy against a fake powercap tree, so the whole report can be
 * checked end to end on Linux. The fixture class builds the tree in a temporary folder during
 * SetUp. run_energy bind-mounts that folder over /sys/class inside a private mount namespace
 * before starting the program, so nothing outside the child sees the change. Each test then
 * compares the program's standard output with the lines the fixture's counters must produce.
 */
#include "energy/report.h"

#include "energy/powercap_fixture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>

#include "support/locations.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace omb_desktop::energy {
namespace {

namespace fs = std::filesystem;
using testing::make_zone;
using testing::run_process;
using testing::TempDir;

// A power-cap tree mounted over /sys/class in a mount namespace of its own, so that the
// program reads the fixture where it reads the real counters.
class EnergyReportOverFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(OMB_DESKTOP_EXE))
      GTEST_SKIP() << "omb-desktop is not built yet: " << OMB_DESKTOP_EXE;
    if (!testing::can_use_private_mounts()) {
      GTEST_SKIP() << "needs root and unshare to mount a power-cap tree over /sys/class";
    }
    testing::open_to_others(tmp_.path());
    const fs::path powercap = tmp_.path() / "powercap";
    fs::create_directories(powercap / "intel-rapl");
    // intel-rapl:0:0 is a sub-zone and must be left out: the expected total of 4.000000 J is 1.5 J
    // + 2.5 J, without its 700 uJ. intel-rapl:1 has no max range and a blank name, so it reports 0
    // and its id.
    make_zone(powercap, "intel-rapl:0", "1500000\n", "262143328850\n", "package-0\n");
    make_zone(powercap, "intel-rapl:0:0", "700\n", "262143328850\n", "core\n");
    make_zone(powercap, "intel-rapl:1", "2500000\n", std::nullopt, "\n");
  }

  // `omb-desktop --energy` with the fixture as /sys/class, started through `prefix`
  // (which may change the user).
  testing::ProcessResult run_energy(std::vector<std::string> prefix = {}) {
    // sh receives the temporary folder as $0 and the rest of argv as $@. It binds the folder over
    // /sys/class and then execs the prefix followed by the program, so the mount is made as the
    // starting user before any prefix changes the user.
    std::vector<std::string> argv{"unshare",
                                  "-m",
                                  "--propagation",
                                  "private",
                                  "sh",
                                  "-c",
                                  "mount --bind \"$0\" /sys/class && exec \"$@\"",
                                  tmp_.path().string()};
    argv.insert(argv.end(), prefix.begin(), prefix.end());
    argv.insert(argv.end(), {OMB_DESKTOP_EXE, "--energy"});
    return run_process(argv);
  }

  TempDir tmp_;
};

TEST_F(EnergyReportOverFixture, PrintsTheCounters) {
  auto run = run_energy();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const std::string counters =
      "Energy source: intel-rapl\n"
      "Total cumulative: 4.000000 J\n"
      "  - intel-rapl:0 (package-0): 1500000 uJ (max_range=262143328850 uJ)\n"
      "  - intel-rapl:1 (intel-rapl:1): 2500000 uJ (max_range=0 uJ)\n";
  ASSERT_TRUE(run.out.starts_with(counters)) << run.out;
  // The counters stood still, so the meter shows nothing used, over however long it took.
  const std::string_view sampler = std::string_view(run.out).substr(counters.size());
  const std::string_view head = "Sampler: intel-rapl: 0.0000 J (0.00 W avg over ";
  const std::string_view tail = "s)\n";
  ASSERT_TRUE(sampler.starts_with(head) && sampler.ends_with(tail)) << run.out;
  // The seconds between head and tail vary with how long the run took, so the test only checks
  // that they are a non-empty run of digits.
  const std::string_view seconds =
      sampler.substr(head.size(), sampler.size() - head.size() - tail.size());
  EXPECT_TRUE(!seconds.empty() && seconds.find_first_not_of("0123456789") == std::string_view::npos)
      << run.out;
}

TEST_F(EnergyReportOverFixture, RootOnlyCounters) {
  if (!testing::have_program("setpriv"))
    GTEST_SKIP() << "needs setpriv to run as an unprivileged user";
  for (const char* zone : {"intel-rapl:0", "intel-rapl:1"}) {
    // Each energy_uj becomes readable by its owner only, and the tree was made by the root test
    // run, so the unprivileged child is denied both zones and reports the denial instead of
    // counters.
    fs::permissions(tmp_.path() / "powercap" / zone / "energy_uj", fs::perms::owner_read);
  }
  auto run = run_energy(testing::kAsNobody);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "Energy source: intel-rapl (unavailable)\n"
            "Reason: Permission denied reading /sys/class/powercap/intel-rapl*/energy_uj "
            "(Linux >= 5.10 restricts RAPL counters to root).\n");
}

}  // namespace
}  // namespace omb_desktop::energy
