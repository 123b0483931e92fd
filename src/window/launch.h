#pragma once
// The program's default job: opening the site in its own window.
#include "config/desktop_config.h"
#include "core/platform.h"
#include "process/process.h"
#include "window/window_command.h"
#include "window/window_error.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace omb_desktop::window {

// Whether the platform keeps to one desktop window per user (Linux).
[[nodiscard]] bool uses_single_instance_lock(core::Platform platform);

// Whether a window can be opened at all. On Linux a browser needs a display server:
// with neither DISPLAY nor WAYLAND_DISPLAY set (an empty value counts as unset) it could
// only fail, so that is NoGraphicalSession. Other platforms always have one.
[[nodiscard]] std::expected<void, WindowError> check_graphical_session(
    core::Platform platform, const std::optional<std::string>& display,
    const std::optional<std::string>& wayland_display);

// What the end of the waited-for window program means for the launch: exiting with
// status 0 is success (the window was closed, or handed to a browser already running);
// a failure status is LauncherExited, a signal LauncherSignalled. A failed wait (nothing
// known) is not held against the launch.
[[nodiscard]] std::expected<void, WindowError> judge_window_end(
    std::string_view program, const std::optional<process::ChildEnd>& end);

// Applies the overrides and saves the settings, checks for a graphical session, takes the
// single-instance lock (Linux, unless a new window is asked for), resolves the launcher
// and starts it with no terminal. Returns when the window has closed, or at once when
// only the default browser could be asked to open the site. The lock is held exactly as
// long as the window is waited for. A window program that fails (see judge_window_end)
// fails the launch.
[[nodiscard]] std::expected<void, WindowError> launch(config::DesktopConfig& settings,
                                                      const LaunchOptions& options);

}  // namespace omb_desktop::window
