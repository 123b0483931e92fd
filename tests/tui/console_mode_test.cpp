#include "tui/console_mode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace omb_desktop::tui {
namespace {

using Modes = std::vector<std::uint32_t>;

// The modes a new console screen buffer has: processed output and wrapping at the end of
// a row.
constexpr std::uint32_t kNew = 0x0001 | kConsoleWrapAtEol;
constexpr std::uint32_t kEscapes = kConsoleVirtualTerminal;
constexpr std::uint32_t kLateWrap = kConsoleNoNewlineAutoReturn;

TEST(ConsoleModesToTry, AskForEscapesAndTheLateWrapKeepingTheRest) {
  EXPECT_EQ(console_modes_to_try(kNew), (Modes{kNew | kEscapes | kLateWrap, kNew | kEscapes}));
  EXPECT_EQ(console_modes_to_try(0), (Modes{kEscapes | kLateWrap, kEscapes}));
  // Escapes already on: only the late wrap is missing.
  EXPECT_EQ(console_modes_to_try(kNew | kEscapes), (Modes{kNew | kEscapes | kLateWrap}));
  EXPECT_EQ(console_modes_to_try(kNew | kLateWrap), (Modes{kNew | kEscapes | kLateWrap}));
  // Nothing to change: nothing is set, so nothing has to be put back.
  EXPECT_EQ(console_modes_to_try(kNew | kEscapes | kLateWrap), Modes{});
  EXPECT_EQ(console_modes_to_try(0xFFFFFFFF), Modes{});
}

TEST(ConsoleOutput, EscapesOnlyWhereTheConsoleProcessesThem) {
  struct Case {
    std::uint32_t mode;
    TerminalOutput output;
  };
  const Case cases[] = {
      {kNew | kEscapes | kLateWrap, {FrameStyle::Escapes, false}},
      {kNew | kEscapes, {FrameStyle::Escapes, true}},
      // An old console: no escape sequences, and rows stop short of the last column.
      {kNew, {FrameStyle::Plain, true}},
      // A console that does not wrap at all overwrites the last column instead.
      {0x0001, {FrameStyle::Plain, false}},
      {kEscapes, {FrameStyle::Escapes, false}},
  };
  for (const auto& c : cases) EXPECT_EQ(console_output(c.mode), c.output) << std::hex << c.mode;
}

}  // namespace
}  // namespace omb_desktop::tui
