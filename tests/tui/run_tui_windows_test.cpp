// The real omb-desktop.exe --tui on a console, against the demo catalogue: the console is
// set to process escape sequences (and to wrap late) for the run, and has its own mode back
// after it.
#include "tui/run_tui.h"

#include "core/utf16.h"
#include "support/demo_site.h"
#include "support/fake_programs.h"
#include "support/locations.h"
#include "support/temp_dir.h"
#include "tui/pseudo_console.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace omb_desktop::tui {
namespace {

using omb_desktop::testing::DemoSite;
using omb_desktop::testing::read_file;
using omb_desktop::testing::TempDir;
using omb_desktop::testing::wait_until;
using omb_desktop::testing::write_file;
using testing::PseudoConsole;

constexpr std::uint32_t kEscapesAndLateWrap = 0x0004 | 0x0008;
constexpr auto kPatience = std::chrono::seconds(30);

std::wstring wide(std::string_view text) {
  const std::u16string units = core::utf16_from_wtf8(text);
  return std::wstring(units.begin(), units.end());
}

// The browser started on `console` through the console host, which notes the console's
// output mode in `notes` before, during and after the run.
bool start_browser(PseudoConsole& console, const TempDir& notes, const DemoSite& site) {
  const std::string line = std::string("\"") + OMB_CONSOLE_HOST_EXE + "\" \"" +
                           notes.path().string() + "\" \"" + OMB_DESKTOP_EXE + "\" --tui --url " +
                           site.url() + " --config \"" + (notes / "desktop.json").string() + "\"";
  return console.start(wide(line));
}

// A note of the console host, once it is there. A file can refuse to be opened for a
// moment after its rename has made it appear, so it is read until it holds something.
std::optional<std::string> note(const TempDir& notes, const char* name) {
  const auto path = notes / name;
  std::string text;
  if (!wait_until([&] { return !(text = read_file(path)).empty(); }, kPatience))
    return std::nullopt;
  return text;
}

std::uint32_t mode(const std::string& hex) {
  return static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
}

TEST(RunTuiConsole, EscapeProcessingIsOnForTheRunAndTheModeComesBack) {
  DemoSite site;
  TempDir notes;
  PseudoConsole console(80, 24);
  ASSERT_TRUE(start_browser(console, notes, site));
  const auto before = note(notes, "before");
  ASSERT_TRUE(before);
  ASSERT_EQ(mode(*before) & kEscapesAndLateWrap, 0u) << *before;  // a new console's mode

  ASSERT_TRUE(wait_until(
      [&] { return console.drawn().find("items from /api/v1/home.") != std::string::npos; },
      kPatience))
      << console.drawn();
  write_file(notes / "sample", "");
  const auto during = note(notes, "during");
  ASSERT_TRUE(during);
  EXPECT_EQ(mode(*during), mode(*before) | kEscapesAndLateWrap);
  // (Wine's console takes the mode but keeps acting on no escape sequence: it stores them
  // as text, so what the window shows is not checked here.)

  console.type("q\r");
  EXPECT_EQ(note(notes, "status"), "0");
  EXPECT_EQ(note(notes, "after"), *before);
}

}  // namespace
}  // namespace omb_desktop::tui
