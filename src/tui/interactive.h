#pragma once
// The interactive browser (--interactive, or "tui_interactive" in the settings): every
// key acts at once, the frame fills the terminal and follows its size, only the rows that
// changed are written, and the status line says what is loading while a request blocks.
#include "tui/interactive_terminal.h"
#include "tui/session.h"
#include "tui/tui_error.h"

#include <expected>

namespace omb_desktop::tui {

// Runs `session` on `terminal` until the user leaves or the input ends; loads the first
// section itself.
[[nodiscard]] std::expected<void, TuiError> run_interactive(InteractiveTerminal& terminal,
                                                            Session& session);

}  // namespace omb_desktop::tui
