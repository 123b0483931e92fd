#include "energy/reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "energy/powercap_fixture.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace omb_desktop::energy {
namespace {

namespace fs = std::filesystem;
using testing::make_zone;
using testing::TempDir;
using testing::write_file;

constexpr const char* kChildReadDir = "OMB_ENERGY_TEST_READ_DIR";

// A reading in one line, for comparing what a child process saw.
std::string describe(const EnergyAvailability& reading) {
  if (const auto* available = std::get_if<Available>(&reading)) {
    std::string out = "available:";
    for (const auto& d : available->snapshot.domains)
      out += " " + d.id + "=" + std::to_string(d.energy_uj);
    return out;
  }
  const auto& unavailable = std::get<Unavailable>(reading);
  return "unavailable (" + unavailable.source + "): " + unavailable.reason;
}

// Started with OMB_ENERGY_TEST_READ_DIR set, this test program only reads that folder,
// prints what it found and ends, before any test runs. The permission tests start it so
// as an unprivileged user, since root reads files whatever their permissions say.
[[maybe_unused]] const bool kChildDone = [] {
  const char* dir = std::getenv(kChildReadDir);
  if (dir == nullptr) return false;
  std::string line = describe(read_rapl_from_dir(dir)) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  std::_Exit(0);
}();

// What an unprivileged user reads in `dir`; nothing when that cannot be arranged.
std::optional<std::string> read_unprivileged(const fs::path& dir) {
  if (!testing::is_root()) return describe(read_rapl_from_dir(dir));
  if (!testing::have_program("setpriv")) return std::nullopt;
  std::vector<std::string> argv = testing::kAsNobody;
  argv.push_back(fs::read_symlink("/proc/self/exe").string());
  testing::ProcessOptions options;
  options.env = {{kChildReadDir, dir.string()}};
  auto run = testing::run_process(argv, options);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  if (!run.out.empty() && run.out.back() == '\n') run.out.pop_back();
  return run.out;
}

// No one but root may read the file (as the kernel publishes the RAPL counters since
// Linux 5.10); an unprivileged test run takes the permission away from itself too.
void deny(const fs::path& path) {
  fs::permissions(path, testing::is_root() ? fs::perms::owner_read : fs::perms::none);
}

Unavailable unavailable(const EnergyAvailability& reading) {
  EXPECT_TRUE(std::holds_alternative<Unavailable>(reading)) << describe(reading);
  if (const auto* u = std::get_if<Unavailable>(&reading)) return *u;
  return {};
}

EnergySnapshot snapshot(const EnergyAvailability& reading) {
  EXPECT_TRUE(std::holds_alternative<Available>(reading)) << describe(reading);
  if (const auto* a = std::get_if<Available>(&reading)) return a->snapshot;
  return {};
}

TEST(EnergyReader, ReadsTopLevelZonesInByteOrder) {
  TempDir tmp;
  const auto& dir = tmp.path();
  fs::create_directories(dir / "intel-rapl");  // the control directory
  make_zone(dir, "intel-rapl:0", " 1500000\n", "262143328850\n", "package-0\n");
  make_zone(dir, "intel-rapl:0:0", "11", "1", "core");
  make_zone(dir, "intel-rapl:1", "+2500000", std::nullopt, "\n");  // no range; blank name
  make_zone(dir, "intel-rapl:", "13", "1", "prefix only");
  make_zone(dir, "intel-rapl-mmio:0", "14", "1", "mmio");
  make_zone(dir, "intel-rapl:10", "0", "abc", std::nullopt);  // range not a number; no name
  // The kernel lists its zones as links to their device folders.
  fs::create_directory_symlink(
      make_zone(tmp.path() / "devices", "intel-rapl:2", "5", "100", "  dram \t"),
      dir / "intel-rapl:2");
  make_zone(dir, "intel-rapl:3", "0", "100", "bad \xFF name");  // name not UTF-8

  auto snap = snapshot(read_rapl_from_dir(dir));
  EXPECT_EQ(snap.source, "intel-rapl");
  const std::vector<EnergyDomainReading> expected{
      {"intel-rapl:0", "package-0", 1'500'000, 262'143'328'850, std::nullopt},
      {"intel-rapl:1", "intel-rapl:1", 2'500'000, 0, std::nullopt},
      {"intel-rapl:10", "intel-rapl:10", 0, 0, std::nullopt},
      {"intel-rapl:2", "dram", 5, 100, std::nullopt},
      {"intel-rapl:3", "intel-rapl:3", 0, 100, std::nullopt},
  };
  EXPECT_EQ(snap.domains, expected);
  EXPECT_DOUBLE_EQ(snap.total_joules, 4.000005);
}

TEST(EnergyReader, TotalAddsCountersWithWrapAround) {
  TempDir tmp;
  make_zone(tmp.path(), "intel-rapl:0", "18446744073709551615");
  make_zone(tmp.path(), "intel-rapl:1", "2");
  EXPECT_DOUBLE_EQ(snapshot(read_rapl_from_dir(tmp.path())).total_joules, 0.000001);
}

TEST(EnergyReader, CounterThatIsNotANumber) {
  for (std::string_view text : {"-5", "", "123456789012345678901", "12 J", "\xD9\xA3"}) {
    TempDir tmp;
    auto zone = make_zone(tmp.path(), "intel-rapl:0", text, "100", "package-0");
    EXPECT_EQ(
        unavailable(read_rapl_from_dir(tmp.path())),
        (Unavailable{"Non-numeric energy_uj in " + (zone / "energy_uj").string(), "intel-rapl"}))
        << '"' << text << '"';
  }
}

TEST(EnergyReader, OnlyTheLatestFailureInZoneOrderIsReported) {
  {
    // "intel-rapl:10" is read before "intel-rapl:2".
    TempDir tmp;
    make_zone(tmp.path(), "intel-rapl:10", "x");
    make_zone(tmp.path(), "intel-rapl:2", std::nullopt);
    EXPECT_EQ(unavailable(read_rapl_from_dir(tmp.path())).reason,
              "Failed reading " + (tmp.path() / "intel-rapl:2" / "energy_uj").string() +
                  ": No such file or directory");
  }
  {
    TempDir tmp;
    fs::create_directories(tmp.path() / "intel-rapl:0" / "energy_uj");  // reading it fails
    make_zone(tmp.path(), "intel-rapl:1", "-1");
    EXPECT_EQ(unavailable(read_rapl_from_dir(tmp.path())).reason,
              "Non-numeric energy_uj in " + (tmp.path() / "intel-rapl:1" / "energy_uj").string());
  }
  {
    TempDir tmp;
    make_zone(tmp.path(), "intel-rapl:0", "-1");
    fs::create_directories(tmp.path() / "intel-rapl:1" / "energy_uj");
    make_zone(tmp.path(), "intel-rapl:2", "12\xFF");
    EXPECT_EQ(unavailable(read_rapl_from_dir(tmp.path())).reason,
              "Failed reading " + (tmp.path() / "intel-rapl:2" / "energy_uj").string() +
                  ": stream did not contain valid UTF-8");
    fs::remove_all(tmp.path() / "intel-rapl:2");
    EXPECT_EQ(unavailable(read_rapl_from_dir(tmp.path())).reason,
              "Failed reading " + (tmp.path() / "intel-rapl:1" / "energy_uj").string() +
                  ": Is a directory");
  }
}

TEST(EnergyReader, ReadableZonesWinOverFailures) {
  TempDir tmp;
  make_zone(tmp.path(), "intel-rapl:0", "oops");
  make_zone(tmp.path(), "intel-rapl:1", "77", "1000", "package-1");
  make_zone(tmp.path(), "intel-rapl:2", std::nullopt);
  auto snap = snapshot(read_rapl_from_dir(tmp.path()));
  EXPECT_EQ(
      snap.domains,
      (std::vector<EnergyDomainReading>{{"intel-rapl:1", "package-1", 77, 1000, std::nullopt}}));
  EXPECT_DOUBLE_EQ(snap.total_joules, 0.000077);
}

// Entries whose status cannot be read do not end the listing: a link to nothing, and a
// zone this user may not enter, both sorted before the readable zone.
TEST(EnergyReader, ListingGoesOnPastEntriesThatCannotBeRead) {
  TempDir tmp;
  testing::open_to_others(tmp.path());
  const fs::path dir = tmp.path() / "powercap";
  fs::create_directories(dir);
  fs::create_directory_symlink(tmp.path() / "gone", dir / "intel-rapl:0");
  fs::create_directory_symlink(dir / "intel-rapl:00", dir / "intel-rapl:00");  // a loop
  const auto closed = make_zone(dir, "intel-rapl:01", "5", "100", "closed");
  make_zone(dir, "intel-rapl:1", "77", "1000", "package-1");
  fs::permissions(closed, fs::perms::none);
  auto seen = read_unprivileged(dir);
  fs::permissions(closed, fs::perms::owner_all);
  if (!seen) GTEST_SKIP() << "running as root without setpriv: cannot read as an unprivileged user";
  EXPECT_EQ(*seen, "available: intel-rapl:1=77");
}

TEST(EnergyReader, DirectoryThatCannotBeUsed) {
  TempDir tmp;
  fs::path missing = tmp.path() / "powercap";
  EXPECT_EQ(unavailable(read_rapl_from_dir(missing)),
            (Unavailable{missing.string() + " not found (VM, container, or non-RAPL CPU).",
                         "intel-rapl"}));

  fs::path file = tmp.path() / "file";
  write_file(file, "");
  EXPECT_EQ(
      unavailable(read_rapl_from_dir(file)),
      (Unavailable{"Failed to inspect " + file.string() + ": Not a directory", "intel-rapl"}));

  fs::create_directories(missing / "intel-rapl");
  make_zone(missing, "intel-rapl:0:0", "1");
  make_zone(missing, "intel-rapl-mmio:0", "1");
  make_zone(missing, "intel-rapl:", "1");
  write_file(missing / "intel-rapl:1",
             "a file, not a zone");  // named like a zone: its counter cannot be read
  EXPECT_EQ(
      unavailable(read_rapl_from_dir(missing)).reason,
      "Failed reading " + (missing / "intel-rapl:1" / "energy_uj").string() + ": Not a directory");
  fs::remove(missing / "intel-rapl:1");
  EXPECT_EQ(unavailable(read_rapl_from_dir(missing)),
            (Unavailable{"No intel-rapl package domains exposed under powercap.", "intel-rapl"}));
}

TEST(EnergyReader, PermissionDenied) {
  TempDir tmp;
  testing::open_to_others(tmp.path());
  const fs::path dir = tmp.path() / "powercap";
  auto denied = make_zone(dir, "intel-rapl:0", "100", "1000", "package-0");
  deny(denied / "energy_uj");
  make_zone(dir, "intel-rapl:1", "200", "1000", "package-1");
  const std::string denial =
      "unavailable (intel-rapl): Permission denied reading "
      "/sys/class/powercap/intel-rapl*/energy_uj "
      "(Linux >= 5.10 restricts RAPL counters to root).";

  auto seen = read_unprivileged(dir);
  if (!seen) GTEST_SKIP() << "running as root without setpriv: cannot read as an unprivileged user";
  // A denied zone is left out silently when another can be read.
  EXPECT_EQ(*seen, "available: intel-rapl:1=200");

  // When nothing is readable, the denial is the reason even if another zone failed otherwise.
  write_file(dir / "intel-rapl:1" / "energy_uj", "not a number");
  EXPECT_EQ(read_unprivileged(dir), denial);
  make_zone(dir, "intel-rapl:2", std::nullopt);
  EXPECT_EQ(read_unprivileged(dir), denial);

  // A folder that cannot be listed.
  fs::permissions(dir, fs::perms::none);
  EXPECT_EQ(read_unprivileged(dir), "unavailable (intel-rapl): Permission denied reading " +
                                        dir.string() + " (kernel restricts powercap access).");
}

TEST(EnergyReader, TheMachinesCountersAreThoseOfThePowerCappingClass) {
  EXPECT_EQ(describe(read_current()), describe(read_rapl_from_dir("/sys/class/powercap")));
}

}  // namespace
}  // namespace omb_desktop::energy
