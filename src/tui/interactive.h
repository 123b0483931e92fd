#pragma once
// The interactive browser (--interactive, or "tui_interactive" in the settings): every
// key acts at once, the frame fills the terminal and follows its size, only the rows that
// changed are written, and the status line says what is loading while a request blocks.
#include "config/desktop_config.h"
#include "tui/interactive_terminal.h"
#include "tui/live_backend.h"
#include "tui/opening.h"
#include "tui/tui_error.h"

#include <expected>
#include <filesystem>

namespace omb_desktop::tui {

// Runs the browser on `terminal` until the user leaves or the input ends; loads the
// first section itself. A profile chosen is saved as in the line mode.
[[nodiscard]] std::expected<void, TuiError> run_interactive(
    InteractiveTerminal& terminal, config::DesktopConfig& settings,
    const std::filesystem::path& config_path, LiveCatalogueBackend& backend, Openers& openers);

}  // namespace omb_desktop::tui
