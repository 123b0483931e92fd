// The real program on Windows: the wide command line and the standard handles.
#include "core/utf16.h"
#include "support/locations.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace omb_desktop::app {
namespace {

using testing::run_process;
using testing::TempDir;

std::string wtf8(const std::wstring& wide) {
  return core::wtf8_from_utf16(std::u16string(wide.begin(), wide.end()));
}

// The settings path arrives exactly as given, whatever its name holds: characters of no
// code page, and characters outside the Basic Multilingual Plane.
TEST(RunWindows, ConfigPathFromTheWideCommandLineIsKeptExactly) {
  TempDir dir;
  const std::filesystem::path cfg = dir.path() / L"r\u00e9glages \u4e2d \U0001F600.json";
  {
    std::ofstream file(cfg, std::ios::binary);
    file << R"({"base_url": "https://example.org", "profile": "kid"})";
  }
  ASSERT_TRUE(std::filesystem::exists(cfg));
  auto r = run_process({OMB_DESKTOP_EXE, "--print-url", "--config", wtf8(cfg.native())});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "https://example.org/?app=desktop&profile=kid\n");
  EXPECT_EQ(r.err, "");

  // Valid Unicode in a text value arrives as UTF-8.
  auto profile = run_process({OMB_DESKTOP_EXE, "--print-url", "--config", wtf8(cfg.native()),
                              "--profile", "\xC3\xA9t\xC3\xA9"});
  EXPECT_EQ(profile.out, "https://example.org/?app=desktop&profile=%C3%A9t%C3%A9\n") << profile.err;
}

// An unpaired surrogate, which no text can hold, is a usage error in a text value (see
// Run.HelpVersionAndUsageErrorsAreTheParsersTextsByteForByte) but a path like any other.
// (Wine cannot make such a file on a Linux folder, so the settings are absent here.)
TEST(RunWindows, AnUnpairedSurrogateIsAcceptedInThePath) {
  TempDir dir;
  const std::wstring name = std::wstring(L"x") + wchar_t(0xD800) + L".json";
  auto r =
      run_process({OMB_DESKTOP_EXE, "--print-url", "--config", wtf8((dir.path() / name).native())});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "https://ombrevale.org/?app=desktop\n");
  EXPECT_EQ(r.err, "");
}

TEST(RunWindows, AnOutputThatCannotBeWrittenIsAnError) {
  for (const char* job : {"--version", "--energy"}) {
    testing::ProcessOptions broken;
    broken.output_reader_gone = true;
    auto r = run_process({OMB_DESKTOP_EXE, job}, broken);
    EXPECT_EQ(r.status, 1) << job;
    EXPECT_TRUE(r.err.starts_with("Error: failed to write to standard output: ")) << r.err;
  }
}

}  // namespace
}  // namespace omb_desktop::app
