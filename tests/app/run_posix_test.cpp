// The real program, started as users start it: what only POSIX systems can arrange.
#include "support/demo_site.h"
#include "support/fake_programs.h"
#include "support/locations.h"
#include "support/process.h"
#include "support/recording_server.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>

namespace omb_desktop::app {
namespace {

using namespace std::chrono_literals;
using testing::FakePrograms;
using testing::ProcessResult;
using testing::read_file;
using testing::run_process;
using testing::TempDir;
using testing::write_file;

ProcessResult omb(std::vector<std::string> args, testing::ProcessOptions options = {}) {
  args.insert(args.begin(), OMB_DESKTOP_EXE);
  return run_process(args, options);
}

// The program started by the shell, after the shell text `before` (such as a ulimit) and
// with `redirections` (such as ">/dev/full" or "<&-") applied to it.
ProcessResult omb_in_shell(const std::string& before, const std::vector<std::string>& args,
                           const std::string& redirections, testing::ProcessOptions options = {}) {
  std::vector<std::string> argv = {"/bin/sh", "-c", before + " exec \"$0\" \"$@\" " + redirections,
                                   OMB_DESKTOP_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_process(argv, options);
}

TEST(Run, AnOutputThatCannotBeWrittenIsAnErrorNotASignal) {
  TempDir dir;
  const std::string cfg = (dir / "desktop.json").string();
  // The report of a failed write: what was written to, and the system's reason.
  const auto report = [](std::string what, int err) {
    const std::string reason = std::error_code(err, std::system_category()).message();
    return "Error: " + what + reason + "\n\nCaused by:\n    " + reason + "\n";
  };
  const std::vector<std::vector<std::string>> jobs = {
      {"--print-url", "--config", cfg}, {"--energy"}, {"--version"}, {"--help"}};
  for (const auto& args : jobs) {
    SCOPED_TRACE(args.front());
    // A full disk behind standard output.
    auto r = omb_in_shell("", args, ">/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, report("failed to write to standard output: ", ENOSPC));
    // A pipeline whose reader has already gone (`omb-desktop ... | head -c 0`).
    testing::ProcessOptions broken;
    broken.output_reader_gone = true;
    r = omb(args, broken);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, report("failed to write to standard output: ", EPIPE));
  }

  // The terminal browser's frame: the terminal's output error.
  testing::RecordingServer server;
  server.reply("/api/v1/home", 200, "{}");
  testing::ProcessOptions broken;
  broken.output_reader_gone = true;
  auto r = omb({"--tui", "--url", server.url(), "--config", cfg}, broken);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, report("terminal output failed: ", EPIPE));
}

TEST(Run, ClosedStandardStreamsAreTheNullDevice) {
  TempDir dir;
  const std::string cfg = (dir / "desktop.json").string();
  // Without standard output the address goes nowhere, and that is no failure.
  auto printed = omb_in_shell("", {"--print-url", "--config", cfg}, ">&-");
  EXPECT_EQ(printed.status, 0) << printed.err;
  EXPECT_EQ(printed.err, "");

  // Without standard input the browser meets the end of its input, not a connection of
  // its own, and ends after the first frame.
  testing::RecordingServer server;
  server.reply("/api/v1/home", 200, "{}");
  testing::ProcessOptions options;
  options.timeout = 20s;
  auto browsed =
      omb_in_shell("", {"--tui", "--url", server.url(), "--config", cfg}, "<&-", options);
  EXPECT_FALSE(browsed.timed_out);
  EXPECT_EQ(browsed.status, 0) << browsed.err;
  EXPECT_TRUE(browsed.out.ends_with("\x1b[0m"));
}

TEST(Run, ProgramsStartedFromTheBrowserGetOnlyTheStandardDescriptors) {
  // The player is started after the catalogue was fetched (a connection and the HTTP
  // client's own descriptors are open) by a program that inherited descriptor 7.
  testing::DemoSite site;
  FakePrograms fakes;
  fakes.add_recorder("mpv");
  TempDir home;
  testing::ProcessOptions options;
  options.env = {{"PATH", fakes.bin().string()}, {"HOME", home.path().string()}};
  options.input = "\n";  // Enter on the first film: play it
  auto r =
      omb_in_shell("", {"--tui", "--url", site.url(), "--config", (home / "desktop.json").string()},
                   "7</dev/null", options);
  EXPECT_EQ(r.status, 0) << r.err;
  const auto played = fakes.wait_for_runs("mpv", 1, 10s);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].descriptors, (std::vector<std::string>{"0", "1", "2"}));
}

TEST(Run, RunningOutOfMemoryIsReportedLikeAnyFailure) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer brings its own allocator";
#else
  // Reading a settings file of 900 KiB needs one block larger than the allocator gives.
  TempDir dir;
  const auto cfg = dir / "desktop.json";
  testing::write_file(
      cfg, "{\"base_url\": \"https://example.org/" + std::string(900 << 10, 'a') + "\"}");
  auto r = omb_in_shell(
      std::string("export LD_PRELOAD=") + OMB_MALLOC_LIMIT_LIB + " OMB_TEST_MALLOC_LIMIT=524288;",
      {"--print-url", "--config", cfg.string()}, "");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Error: out of memory\n");

  // An answer too large for the memory left fails that request alone; the browser goes on.
  testing::RecordingServer server;
  server.reply("/api/v1/home", 200, std::string(2 << 20, ' ') + "{}");
  const auto settings = dir / "browser.json";
  auto browsed = omb_in_shell(
      std::string("export LD_PRELOAD=") + OMB_MALLOC_LIMIT_LIB + " OMB_TEST_MALLOC_LIMIT=1048576;",
      {"--tui", "--url", server.url(), "--config", settings.string()}, "</dev/null");
  EXPECT_EQ(browsed.status, 0) << browsed.err;
  // The status line, cut at the frame's width.
  EXPECT_NE(browsed.out.find("/api/v1/home: out of memo"), std::string::npos) << browsed.out;
#endif
}

TEST(Run, APreloadedAllocatorServesEveryLibraryOfTheProgram) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer brings its own allocator";
#else
  // The terminal browser loads libcurl (and its TLS and other libraries) when it starts;
  // blocks that one library allocates and another frees must come from the one allocator
  // the process uses, here a preloaded one that aborts on any block it did not give out.
  testing::DemoSite site;
  TempDir home;
  testing::ProcessOptions options;
  options.env = {{"HOME", home.path().string()}};
  auto r =
      omb_in_shell(std::string("export LD_PRELOAD=") + OMB_TAGGED_MALLOC_LIB + ";",
                   {"--tui", "--url", site.url(), "--config", (home / "desktop.json").string()},
                   "</dev/null", options);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Tonight's Films"), std::string::npos) << r.out;
#endif
}

}  // namespace
}  // namespace omb_desktop::app
