/*
 * Works out which console output modes to request and how a mode, once set, shapes what the
 * browser writes.
 */
#include "tui/console_mode.h"

#include <algorithm>

namespace omb_desktop::tui {

std::vector<std::uint32_t> console_modes_to_try(std::uint32_t mode) {
  std::vector<std::uint32_t> modes;
  for (const std::uint32_t wanted :
       {kConsoleVirtualTerminal | kConsoleNoNewlineAutoReturn, kConsoleVirtualTerminal}) {
    // The OR keeps every existing bit; a candidate equal to `mode` is already satisfied and is
    // skipped, and one equal to an earlier candidate is tried only once.
    const std::uint32_t candidate = mode | wanted;
    if (candidate != mode && std::find(modes.begin(), modes.end(), candidate) == modes.end()) {
      modes.push_back(candidate);
    }
  }
  return modes;
}

TerminalOutput console_output(std::uint32_t mode) {
  TerminalOutput output;
  output.style = (mode & kConsoleVirtualTerminal) != 0 ? FrameStyle::Escapes : FrameStyle::Plain;
  // Example: mode 0x0006 wraps at the last column, 0x000E does not.
  output.wraps_at_last_column =
      (mode & kConsoleWrapAtEol) != 0 && (mode & kConsoleNoNewlineAutoReturn) == 0;
  return output;
}

}  // namespace omb_desktop::tui
