#pragma once
// The program's default job: opening the site in its own window.
#include "config/desktop_config.h"
#include "core/platform.h"
#include "window/window_command.h"
#include "window/window_error.h"

#include <expected>

namespace omb_desktop::window {

// Folds the command line's size and TV requests into the settings: a given width or
// height (raised to the smallest window size) replaces the stored one, and a TV request
// turns TV mode on for good. Nothing else changes.
void apply_launch_overrides(config::DesktopConfig& settings, const LaunchOptions& options);

// Whether the platform keeps to one desktop window per user (Linux).
[[nodiscard]] bool uses_single_instance_lock(core::Platform platform);

// Applies the overrides and saves the settings, takes the single-instance lock (Linux,
// unless a new window is asked for), resolves the launcher and starts it with no terminal.
// Returns when the window has closed, or at once when only the default browser could be
// asked to open the site. The lock is held exactly as long as the window is waited for.
[[nodiscard]] std::expected<void, WindowError> launch(config::DesktopConfig& settings,
                                                      const LaunchOptions& options);

}  // namespace omb_desktop::window
