#pragma once
// Which program opens the desktop window, and with which arguments.
#include "config/desktop_config.h"
#include "core/platform.h"
#include "process/find_in_path.h"
#include "process/installed_programs.h"
#include "window/window_command.h"
#include "window/window_error.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omb_desktop::window {

// Folds the command line's size and TV requests into the settings: a given width or
// height (raised to the smallest window size) replaces the stored one, and a TV request
// turns TV mode on for good. Nothing else changes (see config::apply_overrides).
void apply_launch_overrides(config::DesktopConfig& settings, const LaunchOptions& options);

// What the resolution needs to know about the machine it runs on.
struct LauncherHost {
  core::Platform platform = core::Platform::Linux;
  std::optional<std::string> path_env;  // PATH, absent when unset
  process::FileTest is_file = process::is_program_file;
  // Windows: the environment and the registry, where browsers installed outside PATH are
  // found (process::find_installed_program). Empty: nothing is found there.
  process::EnvironmentLookup environment;
  process::RegistryLookup registry;
  bool vaapi = false;    // Linux: a DRM render node exists, so hardware video decoding may work
  bool wayland = false;  // Linux: the session runs under Wayland
  // Linux: the exports/bin folders of the Flatpak installations, searched after PATH.
  std::vector<std::filesystem::path> flatpak_exports;
  // macOS: the desktop shell named by OMB_DESKTOP_SHELL, and the running executable.
  std::optional<std::filesystem::path> desktop_shell;
  std::optional<std::filesystem::path> executable;
};

// This process's host: its platform, PATH, display server and so on.
[[nodiscard]] LauncherHost current_host();

// The browser's arguments: application mode on `address`, the window size, the window
// class, the private profile folder, no first-run screens, and, with `vaapi`, the switches
// for hardware video decoding (under Wayland together with the Ozone platform switches).
[[nodiscard]] std::vector<std::string> build_chromium_args(std::string_view address,
                                                           std::uint32_t width,
                                                           std::uint32_t height,
                                                           const std::filesystem::path& profile_dir,
                                                           bool vaapi, bool wayland);

// The macOS desktop shell (a WebView window host named "DesktopShell"): the explicit path
// when it is a file, else "DesktopShell" beside the executable, else
// "../MacOS/DesktopShell" from the executable's folder.
[[nodiscard]] std::optional<std::filesystem::path> find_macos_desktop_shell(
    const std::optional<std::filesystem::path>& explicit_path,
    const std::optional<std::filesystem::path>& executable,
    const process::FileTest& is_file = process::is_program_file);

// The desktop shell's arguments: the address, the window size and the profile folder,
// written like the browser's first switches.
[[nodiscard]] std::vector<std::string> build_desktop_shell_args(
    std::string_view address, std::uint32_t width, std::uint32_t height,
    const std::filesystem::path& profile_dir);

// The fixed launcher candidates of a platform, in the order they are tried (after the
// preferred browser, and on macOS after the desktop shell).
[[nodiscard]] std::vector<std::string> fixed_launcher_candidates(core::Platform platform);

// What a user without any launcher should install, as the NoLauncherFound error says it;
// empty on Windows, which always has the default browser to fall back on.
[[nodiscard]] std::string launcher_install_advice(core::Platform platform);

// The browsers looked for where they were installed (process::find_installed_program),
// in this order, after every candidate: msedge, chrome, brave on Windows, none elsewhere.
[[nodiscard]] std::vector<std::string> installed_launcher_names(core::Platform platform);

// The program and arguments that open the window. Reads the settings and the options and
// changes neither. The candidates are the preferred browser, on macOS the desktop shell,
// the platform's fixed list and, on Linux, the same browsers installed as Flatpaks; on
// Windows, after all of them, the browsers installed outside PATH (App Paths keys and
// install folders), started by the full path found. When none is found, Windows falls
// back to the default browser through the command interpreter and Linux through xdg-open
// (not waited for: the site opens as an ordinary browser tab); otherwise it is
// NoLauncherFound. On Windows a candidate found as a batch file (process::is_batch_file)
// ends the search with BatchLauncher. The default browser gets http and https addresses
// only: any other (a file: address, say) is the Process error NotWebAddress, as in
// process::open_in_browser.
[[nodiscard]] std::expected<WindowCommand, WindowError> resolve_window_command(
    const config::DesktopConfig& settings, const LaunchOptions& options, const LauncherHost& host);

// The same on this process's host.
[[nodiscard]] std::expected<WindowCommand, WindowError> resolve_window_command(
    const config::DesktopConfig& settings, const LaunchOptions& options);

}  // namespace omb_desktop::window
