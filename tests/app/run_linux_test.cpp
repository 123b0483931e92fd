// The real program's start-up on Linux: the shared libraries each job has the loader load,
// as glibc's loader lists them (LD_DEBUG=files), and libraries preloaded into it.
#include "support/locations.h"
#include "support/process.h"
#include "support/recording_server.h"
#include "support/temp_dir.h"

#include <gnu/lib-names.h>
#include <gtest/gtest.h>
#include <link.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omb_desktop::app {
namespace {

using testing::read_file;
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

// The dynamic loader this test program was started by, as a path that runs it.
[[maybe_unused]] std::string dynamic_loader_path() {
  std::string found;
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
        if (name.ends_with(std::string("/") + LD_SO)) *static_cast<std::string*>(data) = name;
        return 0;
      },
      &found);
  return found;
}

TEST(Run, PreloadedWrappersSeeTheCallsOfTheHttpLibrary) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer must be the first library of the program";
#else
  // torsocks preloads a connect() of its own that sends every connection through Tor:
  // libcurl, which the browser loads when it starts, must call it and not the C
  // library's connect() behind it, whether the wrapper came through LD_PRELOAD or
  // through the loader's own --preload, which sets no variable.
  testing::RecordingServer server;
  server.reply("/api/v1/home", 200, "{}");
  TempDir dir;
  const std::string ld_so = dynamic_loader_path();
  ASSERT_FALSE(ld_so.empty());
  struct Way {
    const char* name;
    std::vector<std::string> command;
    std::optional<std::string> ld_preload;
  };
  const Way ways[] = {
      {"LD_PRELOAD", {OMB_DESKTOP_EXE}, OMB_CONNECT_LOG_LIB},
      {"ld.so --preload", {ld_so, "--preload", OMB_CONNECT_LOG_LIB, OMB_DESKTOP_EXE}, std::nullopt},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    const auto log = dir / (std::string(way.name) + ".log");
    std::vector<std::string> argv = way.command;
    argv.insert(argv.end(),
                {"--tui", "--url", server.url(), "--config", (dir / "desktop.json").string()});
    testing::ProcessOptions options;
    options.env = {{"LD_PRELOAD", way.ld_preload}, {"OMB_TEST_CONNECT_LOG", log.string()}};
    server.clear_requests();
    auto r = run_process(argv, options);
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(server.requests().size(), 1u);
    ASSERT_TRUE(std::filesystem::exists(log));
    EXPECT_TRUE(read_file(log).starts_with("connect\n"));
  }
#endif
}

}  // namespace
}  // namespace omb_desktop::app
