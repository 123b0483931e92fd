#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace omb_desktop::url {
namespace {

// The rule for missing data, seen from outside: this binary runs the conformance tests
// against a folder that does not exist, with CI set, set but empty, and unset.
TEST(UrlConformanceData, MissingFilesFailUnderCiAndSkipWithAReasonElsewhere) {
  testing::TempDir dir;
  const std::filesystem::path absent = dir / "absent";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  struct Case {
    std::optional<std::string> ci;
    bool fails;
  };
  const Case cases[] = {{"1", true}, {"true", true}, {"", false}, {std::nullopt, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ci ? "CI=" + *c.ci : std::string("CI unset"));
    testing::ProcessOptions options;
    options.env = {{"OMB_URL_CONFORMANCE_DIR", absent.string()}, {"CI", c.ci}};
    const auto run = testing::run_process({self, "--gtest_filter=UrlConformance.*"}, options);
    EXPECT_EQ(run.status != 0, c.fails) << run.out;
    for (const char* file : {"urltestdata.json", "toascii.json"}) {
      EXPECT_NE(run.out.find("no URL conformance data at " + (absent / file).string()), std::string::npos) << run.out;
    }
    EXPECT_EQ(run.out.find("[  SKIPPED ] UrlConformance.UrlTestData") != std::string::npos,
              !c.fails)
        << run.out;
  }
}

}  // namespace
}  // namespace omb_desktop::url
