// The real program, started as users start it.
#include "support/demo_site.h"
#include "support/fake_programs.h"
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

TEST(Run, HelpVersionAndUsageErrorsExitWithTheirStatus) {
  auto version = omb({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "omb-desktop 0.14.0\n");
  auto help = omb({"--help", "--bogus"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Ombrevale dedicated desktop window"));
  auto bad = omb({"--width", "4294967296"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_TRUE(bad.err.starts_with("error: invalid value '4294967296' for '--width <WIDTH>'"));
}

TEST(Run, PrintUrlBuildsTheLaunchAddressAndNeverWrites) {
  TempDir dir;
  const auto cfg = (dir / "desktop.json").string();
  struct Case {
    std::string file;  // empty: no settings file
    std::vector<std::string> args;
    std::string out;
  };
  const Case cases[] = {
      {"", {}, "https://ombrevale.org/?app=desktop\n"},
      {"", {"--tv"}, "https://ombrevale.org/?tv=1&app=desktop\n"},
      {R"({"base_url": "https://example.org", "profile": "kid 1", "tv_mode": true})", {},
       "https://example.org/?tv=1&app=desktop&profile=kid+1\n"},
      {R"({"base_url": "https://example.org/?lang=fr&tv=0&profile=x"})", {"--tv"},
       "https://example.org/?lang=fr&tv=1&app=desktop\n"},
      {R"({"base_url": "  https://Example.ORG:443/  "})", {}, "https://example.org/?app=desktop\n"},
      {R"({"profile": "stored"})", {"--profile", "   "}, "https://ombrevale.org/?app=desktop\n"},
      {R"({"profile": "stored"})", {"--profile", " a&b=c ", "--url", " http://127.0.0.1:8080/app// "},
       "http://127.0.0.1:8080/app?app=desktop&profile=a%26b%3Dc\n"},
      {"", {"--url", "   "}, "https://ombrevale.org/?app=desktop\n"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(cfg);
    if (!c.file.empty()) write_file(cfg, c.file);
    std::vector<std::string> args = {"--print-url", "--config", cfg, "--width", "5", "--new-window"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto r = omb(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
    if (c.file.empty()) {
      EXPECT_FALSE(std::filesystem::exists(cfg));
    } else {
      EXPECT_EQ(read_file(cfg), c.file);
    }
  }
}

TEST(Run, FailuresAreReportedWithTheirCauses) {
  TempDir dir;
  const auto cfg = (dir / "desktop.json").string();
  write_file(cfg, "{\n  \"tv_mode\": tru\n}");
  auto parse = omb({"--config", cfg, "--print-url"});
  EXPECT_EQ(parse.status, 1);
  EXPECT_EQ(parse.out, "");
  EXPECT_EQ(parse.err, "Error: failed to parse config at " + cfg +
                           ": expected value at line 2 column 14\n\nCaused by:\n"
                           "    expected value at line 2 column 14\n");
  // The energy probe never reads the settings.
  EXPECT_EQ(omb({"--config", cfg, "--energy", "--tui"}).status, 0);

  auto bad_url = omb({"--config", (dir / "none.json").string(), "--url", "example.org", "--print-url"});
  EXPECT_EQ(bad_url.status, 1);
  EXPECT_EQ(bad_url.err,
            "Error: invalid base URL 'example.org': relative URL without a base\n\nCaused by:\n"
            "    relative URL without a base\n");
}

TEST(Run, TerminalBrowserSavesTheOverridesFirst) {
  TempDir dir;
  const auto cfg = dir / "sub" / "desktop.json";
  write_file(dir / "seed.json", R"({"profile": "old", "window": {"width": 700}})");
  std::filesystem::create_directories(cfg.parent_path());
  std::filesystem::copy_file(dir / "seed.json", cfg);
  // A base address nobody answers: the browser shows the load error and ends with the input.
  auto r = omb({"--tui", "--tv", "--profile", "  ", "--url", "http://127.0.0.1:9", "--config",
                cfg.string(), "--width", "100"});
  const std::string saved = read_file(cfg);
  EXPECT_NE(saved.find("\"tv_mode\": true"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"profile\": null"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"base_url\": \"http://127.0.0.1:9\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"width\": 700"), std::string::npos) << saved;
  (void)r;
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
  testing::write_file(cfg, "{\"base_url\": \"https://example.org/" + std::string(900 << 10, 'a') + "\"}");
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

}  // namespace
}  // namespace omb_desktop::app
