#pragma once
// The terminal browser (--tui): draws the catalogue, reads keys and acts on them until
// the user leaves or the input ends.
#include "config/desktop_config.h"
#include "tui/tui_error.h"

#include <expected>
#include <filesystem>

namespace omb_desktop::tui {

// Runs the browser on standard input and output. A profile chosen in the browser is
// written back to `settings` and saved to `config_path` (a failed save is ignored).
// Fails when the catalogue client cannot be built or the terminal cannot be read or
// written; catalogue errors are shown on screen instead.
// With `interactive`, and when standard input and output are both a terminal, the
// browser runs interactively (interactive.h); otherwise it reads line by line.
[[nodiscard]] std::expected<void, TuiError> run_tui(config::DesktopConfig& settings,
                                                    std::filesystem::path config_path,
                                                    bool interactive = false);

}  // namespace omb_desktop::tui
