#pragma once
// The output mode of a Windows console screen buffer, as the browser sets it for its
// frames: escape sequences processed, and a row that fills the last column wrapped only
// when the next character comes, as a terminal does. The values are the console API's.
#include "tui/screen.h"

#include <cstdint>
#include <vector>

namespace omb_desktop::tui {

inline constexpr std::uint32_t kConsoleWrapAtEol = 0x0002;  // ENABLE_WRAP_AT_EOL_OUTPUT
inline constexpr std::uint32_t kConsoleVirtualTerminal =
    0x0004;  // ENABLE_VIRTUAL_TERMINAL_PROCESSING
inline constexpr std::uint32_t kConsoleNoNewlineAutoReturn = 0x0008;  // DISABLE_NEWLINE_AUTO_RETURN

// The modes to ask for, in turn, on a console whose output mode is `mode`, until one is
// taken: escape processing with the late wrap, then escape processing alone (a console
// that knows escape sequences but not the late wrap). Every other mode bit stays as it
// is. Empty when the console has what the browser needs already.
[[nodiscard]] std::vector<std::uint32_t> console_modes_to_try(std::uint32_t mode);

// How a console whose output mode is `mode` shows what the browser writes: without escape
// processing the frames are written plain; without the late wrap a row must stop short of
// the last column.
[[nodiscard]] TerminalOutput console_output(std::uint32_t mode);

}  // namespace omb_desktop::tui
