// The real program's start-up on Linux: the shared libraries each job has the loader load,
// as glibc's loader lists them (LD_DEBUG=files).
#include "support/locations.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace omb_desktop::app {
namespace {

using testing::run_process;
using testing::TempDir;

TEST(Run, LibIdn2IsLoadedOnlyForANonAsciiHost) {
  TempDir dir;
  const std::string cfg = (dir / "desktop.json").string();
  const struct {
    std::vector<std::string> args;
    std::string out;  // the start of what the job prints
    bool loads_idn2;
  } cases[] = {
      {{"--version"}, "omb-desktop ", false},
      {{"--energy"}, "", false},
      {{"--print-url", "--config", cfg}, "https://ombrevale.org/?app=desktop\n", false},
      {{"--print-url", "--config", cfg, "--url", "http://127.0.0.1:8080/"},
       "http://127.0.0.1:8080/?app=desktop\n",
       false},
      {{"--print-url", "--config", cfg, "--url",
        "https://B\xC3\xBC"
        "cher.example/"},
       "https://xn--bcher-kva.example/?app=desktop\n",
       true},
  };
  testing::ProcessOptions options;
  options.env = {{"LD_DEBUG", "files"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    std::vector<std::string> argv = {OMB_DESKTOP_EXE};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const auto r = run_process(argv, options);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with(c.out)) << r.out;
    // The loader's list is there, so an absent name means the library was not loaded.
    ASSERT_NE(r.err.find("file=libc.so.6"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("file=libidn2") != std::string::npos, c.loads_idn2) << r.err;
    EXPECT_EQ(r.err.find("file=libcurl"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace omb_desktop::app
