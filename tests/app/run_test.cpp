// The real program, started as users start it, on every platform.
#include "app/expected_texts.h"
#include "core/platform.h"
#include "support/demo_site.h"
#include "support/locations.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>

namespace omb_desktop::app {
namespace {

using namespace std::chrono_literals;
using testing::ProcessResult;
using testing::read_file;
using testing::run_process;
using testing::TempDir;
using testing::write_file;

// Puts the program's own path in front of the arguments and returns its exit status and captured
// output.
ProcessResult omb(std::vector<std::string> args, testing::ProcessOptions options = {}) {
  args.insert(args.begin(), OMB_DESKTOP_EXE);
  return run_process(args, options);
}

TEST(Run, HelpVersionAndUsageErrorsAreTheParsersTextsByteForByte) {
  // The unknown "--bogus" after the help flag is ignored, because help must still exit 0 with
  // nothing on standard error.
  for (const char* flag : {"--help", "-h"}) {
    auto help = omb({flag, "--bogus"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, expected::kHelp);
    EXPECT_EQ(help.err, "");
  }
  auto version = omb({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, expected::kVersion);
  EXPECT_EQ(version.err, "");
  for (const auto& c : expected::kUsageErrors) {
    // Cases marked posix_only are skipped when the tests run on Windows.
    if (c.posix_only && core::current_platform() == core::Platform::Windows) continue;
    auto bad = omb(std::vector<std::string>(c.args.begin(), c.args.end()));
    EXPECT_EQ(bad.status, 2) << c.first_lines;
    EXPECT_EQ(bad.out, "");
    // Every usage error has its own first lines followed by one tail that all of them share.
    EXPECT_EQ(bad.err, c.first_lines + std::string(expected::kUsageTail));
  }
}

// A settings value that sets the terminal's title and clears its screen reaches the
// report on standard error without its controls.
TEST(Run, ReportsCarryNoControlsToTheTerminal) {
  TempDir dir;
  const auto cfg = (dir / "desktop.json").string();
  // The base URL holds an OSC title sequence ended by BEL, a clear-screen CSI and U+202E, the
  // right-to-left override.
  write_file(cfg, R"({"base_url": "\u001b]0;owned\u0007\u001b[2J\u202e"})");
  auto r = omb({"--print-url", "--config", cfg});
  EXPECT_EQ(r.status, 1);
  // Each ESC, BEL and U+202E is reported as U+FFFD, while the printable text between them stays,
  // so the reader still sees what the value was.
  EXPECT_TRUE(r.err.starts_with("Error: invalid base URL '\uFFFD]0;owned\uFFFD\uFFFD[2J\uFFFD': "))
      << r.err;
  // No escape, bell or carriage return may reach the terminal anywhere in the report.
  EXPECT_EQ(r.err.find_first_of("\x1b\x07\r"), std::string::npos);
}

TEST(Run, PrintUrlBuildsTheLaunchAddressAndNeverWrites) {
  TempDir dir;
  const auto cfg = (dir / "desktop.json").string();
  struct Case {
    std::string file;  // empty: no settings file
    std::vector<std::string> args;
    std::string out;
  };
  // Worked cases: "kid/1" is percent-encoded to kid%2F1; --tv turns tv=0 into tv=1 and profile=x
  // is dropped; blanks are trimmed, the host is lowercased and the default port 443 is removed; a
  // blank --profile clears the stored one; " a&b=c " is trimmed and encoded as a%26b%3Dc; "app//"
  // loses its trailing slashes; a blank --url falls back to the default address.
  const Case cases[] = {
      {"", {}, "https://ombrevale.org/?app=desktop\n"},
      {"", {"--tv"}, "https://ombrevale.org/?tv=1&app=desktop\n"},
      {R"({"base_url": "https://example.org", "profile": "kid/1", "tv_mode": true})",
       {},
       "https://example.org/?tv=1&app=desktop&profile=kid%2F1\n"},
      {R"({"base_url": "https://example.org/?lang=fr&tv=0&profile=x"})",
       {"--tv"},
       "https://example.org/?lang=fr&tv=1&app=desktop\n"},
      {R"({"base_url": "  https://Example.ORG:443/  "})", {}, "https://example.org/?app=desktop\n"},
      {R"({"profile": "stored"})", {"--profile", "   "}, "https://ombrevale.org/?app=desktop\n"},
      {R"({"profile": "stored"})",
       {"--profile", " a&b=c ", "--url", " http://127.0.0.1:8080/app// "},
       "http://127.0.0.1:8080/app?app=desktop&profile=a%26b%3Dc\n"},
      {"", {"--url", "   "}, "https://ombrevale.org/?app=desktop\n"},
  };
  for (const auto& c : cases) {
    // The file is removed before each case so that settings from the previous case cannot carry
    // over.
    std::filesystem::remove(cfg);
    if (!c.file.empty()) write_file(cfg, c.file);
    // Every case also passes --width and --new-window, which shows that these options leave the
    // printed address unchanged.
    std::vector<std::string> args = {"--print-url", "--config", cfg,
                                     "--width",     "5",        "--new-window"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto r = omb(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
    // Printing the address must neither create a missing settings file nor rewrite an existing one
    // byte for byte.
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
  // The literal "tru" is invalid JSON, and the parser's line and column appear twice: in the
  // headline and in the "Caused by" chain.
  write_file(cfg, "{\n  \"tv_mode\": tru\n}");
  auto parse = omb({"--config", cfg, "--print-url"});
  EXPECT_EQ(parse.status, 1);
  EXPECT_EQ(parse.out, "");
  EXPECT_EQ(parse.err, "Error: failed to parse config at " + cfg +
                           ": expected value at line 2 column 14\n\nCaused by:\n"
                           "    expected value at line 2 column 14\n");
  // The energy probe never reads the settings.
  EXPECT_EQ(omb({"--config", cfg, "--energy", "--tui"}).status, 0);

  // none.json does not exist, which is no error; the failure comes from "example.org", which has
  // no scheme and so parses as a relative URL.
  auto bad_url =
      omb({"--config", (dir / "none.json").string(), "--url", "example.org", "--print-url"});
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
  // The seed gives the saved file a window width of 700 and a stored profile of "old" before the
  // run.
  std::filesystem::copy_file(dir / "seed.json", cfg);
  // A base address nobody answers: the browser shows the load error and ends with the input.
  auto r = omb({"--tui", "--tv", "--profile", "  ", "--url", "http://127.0.0.1:9", "--config",
                cfg.string(), "--width", "100"});
  // Only the saved file is checked, whatever the run's outcome: --tv is stored as true, the blank
  // --profile as null and --url as base_url, while the seeded width of 700 survives --width 100.
  const std::string saved = read_file(cfg);
  EXPECT_NE(saved.find("\"tv_mode\": true"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"profile\": null"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"base_url\": \"http://127.0.0.1:9\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"width\": 700"), std::string::npos) << saved;
  (void)r;
}

TEST(Run, TerminalBrowserOverPipesAgainstTheDemoSite) {
  testing::DemoSite site;
  TempDir dir;
  const auto cfg = dir / "desktop.json";
  testing::ProcessOptions options;
  // A single tab switches to the films; after that the input ends, and so does the program.
  options.input = "\t";  // one read, one key: on to the films; then the input ends
  auto r = omb({"--tui", "--url", site.url(), "--config", cfg.string()}, options);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Two frames, as bytes: the home section, then the films; UTF-8 text unchanged.
  const auto films = r.out.find("Loaded 6 items from /api/v1/titles.");
  EXPECT_NE(films, std::string::npos) << r.out;
  // The em dash is checked as raw UTF-8 bytes.
  EXPECT_NE(r.out.find("[Play] [film] Night Harbour \xE2\x80\x94 "), std::string::npos) << r.out;
  EXPECT_LT(r.out.find("/api/v1/home"), films);
  // Each frame starts by moving the cursor home, and the output ends with an SGR reset; a pipe
  // gets no carriage returns.
  EXPECT_TRUE(r.out.starts_with("\x1b[H")) << r.out;
  EXPECT_TRUE(r.out.ends_with("\x1b[0m")) << r.out;
  EXPECT_EQ(r.out.find('\r'), std::string::npos);
  // The --url override is saved as base_url.
  EXPECT_NE(read_file(cfg).find("\"base_url\": \"" + site.url() + "\""), std::string::npos)
      << read_file(cfg);
}

}  // namespace
}  // namespace omb_desktop::app
