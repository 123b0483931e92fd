/*
 * Picks the program that opens the desktop window and builds its arguments. resolve_window_command
 * applies the launch overrides to a copy of the settings and derives the address, the clamped size
 * and the profile folder from it. It then tries the candidates in order, each looked up on PATH,
 * and the first one found wins. On Windows it next tries the browsers installed outside PATH, and
 * then, on Windows and on Linux, the default browser. A candidate's LauncherKind picks which
 * argument builder shapes its command.
 */
#include "window/launcher.h"

#include "config/overrides.h"
#include "config/paths.h"
#include "core/path.h"
#include "core/utf8.h"
#include "process/openers.h"
#include "process/windows_command.h"
#include "window/flatpak.h"

#include <fmt/format.h>

#include <algorithm>
#include <type_traits>

namespace omb_desktop::window {

namespace {

using core::Platform;

// The profile folder as the browser receives it: the path's native string as the program
// carries it, so that a folder whose name is not valid Unicode is still the one beside the
// settings file.
std::string path_argument(const std::filesystem::path& path) {
  return core::native_bytes(path);
}

// Decides the argument builder in resolve_window_command: DesktopShell gets only the address, size
// and profile switches, Browser the full Chromium set.
enum class LauncherKind { Browser, DesktopShell };

struct Candidate {
  std::string program;
  LauncherKind kind;
};

// Builds the search order without touching the file system; whether a program exists is decided
// later by find_in_path.
std::vector<Candidate> candidates(const config::DesktopConfig& settings, const LauncherHost& host) {
  std::vector<Candidate> out;
  if (settings.preferred_browser) {
    const std::string_view preferred = core::trim(*settings.preferred_browser);
    // A preferred browser of only blanks adds nothing, so the search starts at the desktop shell
    // or the fixed list.
    if (!preferred.empty()) out.push_back({std::string(preferred), LauncherKind::Browser});
  }
  if (host.platform == Platform::MacOS) {
    if (auto shell = find_macos_desktop_shell(host.desktop_shell, host.executable, host.is_file)) {
      out.push_back({shell->string(), LauncherKind::DesktopShell});
    }
  }
  for (std::string& name : fixed_launcher_candidates(host.platform)) {
    out.push_back({std::move(name), LauncherKind::Browser});
  }
  // Flatpak's exported commands are full paths, tested as they stand.
  if (host.platform == Platform::Linux) {
    // The browser id is the outer loop, so for ids A, B and exports d1, d2 the order is d1/A,
    // d2/A, d1/B, d2/B: each browser is tried in every installation before the next browser.
    for (std::string_view id : flatpak_browser_ids()) {
      for (const std::filesystem::path& dir : host.flatpak_exports) {
        out.push_back({(dir / id).string(), LauncherKind::Browser});
      }
    }
  }
  return out;
}

// The default-browser opener on `address`. It opens whatever it is handed, a local file
// or another program's scheme included: like the terminal browser's opener, it gets web
// addresses only, as the URL parser writes them out.
std::expected<WindowCommand, WindowError> default_browser(Platform platform,
                                                          const std::string& address) {
  // Only the checked address is passed on; a rejected one becomes the Process error rather than a
  // command.
  auto checked = process::web_address(address);
  if (!checked) return std::unexpected(WindowError::from_process(std::move(checked.error())));
  return process::browser_opener_command(platform, *checked);
}

}  // namespace

void apply_launch_overrides(config::DesktopConfig& settings, const LaunchOptions& options) {
  config::apply_overrides(settings,
                          config::SettingsOverrides{
                              .tv = options.tv, .width = options.width, .height = options.height});
}

// For example, with `vaapi` false the result is the six base switches; `vaapi` with `wayland` adds
// two, and `vaapi` alone adds one. `wayland` has no effect without `vaapi`.
std::vector<std::string> build_chromium_args(std::string_view address, std::uint32_t width,
                                             std::uint32_t height,
                                             const std::filesystem::path& profile_dir, bool vaapi,
                                             bool wayland) {
  std::vector<std::string> args = {
      fmt::format("--app={}", address),
      fmt::format("--window-size={},{}", width, height),
      "--class=ombrevale-desktop",
      "--user-data-dir=" + path_argument(profile_dir),
      "--no-first-run",
      "--no-default-browser-check",
  };
  if (vaapi) {
    if (wayland) {
      args.emplace_back("--ozone-platform-hint=auto");
      args.emplace_back(
          "--enable-features=UseOzonePlatform,VaapiVideoDecoder,VaapiVideoDecodeLinuxGL,"
          "WaylandWindowDecorations");
    } else {
      args.emplace_back("--enable-features=VaapiVideoDecoder");
    }
  }
  return args;
}

std::optional<std::filesystem::path> find_macos_desktop_shell(
    const std::optional<std::filesystem::path>& explicit_path,
    const std::optional<std::filesystem::path>& executable, const process::FileTest& is_file) {
  // An explicit path that is not a file does not fail the search: it falls through to the places
  // beside the executable.
  if (explicit_path && is_file(*explicit_path)) return explicit_path;
  if (executable) {
    const std::filesystem::path parent = executable->parent_path();
    // A bare executable name has no parent folder, and then only the explicit path counts.
    if (!parent.empty()) {
      for (const char* relative : {"DesktopShell", "../MacOS/DesktopShell"}) {
        std::filesystem::path candidate = parent / relative;
        if (is_file(candidate)) return candidate;
      }
    }
  }
  return std::nullopt;
}

std::vector<std::string> build_desktop_shell_args(std::string_view address, std::uint32_t width,
                                                  std::uint32_t height,
                                                  const std::filesystem::path& profile_dir) {
  return {
      fmt::format("--app={}", address),
      fmt::format("--window-size={},{}", width, height),
      "--user-data-dir=" + path_argument(profile_dir),
  };
}

std::vector<std::string> fixed_launcher_candidates(Platform platform) {
  switch (platform) {
    case Platform::Windows:
      return {
          "msedge",
          R"(C:\Program Files (x86)\Microsoft\Edge\Application\msedge.exe)",
          R"(C:\Program Files\Microsoft\Edge\Application\msedge.exe)",
          "chrome",
          R"(C:\Program Files\Google\Chrome\Application\chrome.exe)",
          "brave",
      };
    case Platform::MacOS:
      return {
          "/Applications/Microsoft Edge.app/Contents/MacOS/Microsoft Edge",
          "/Applications/Google Chrome.app/Contents/MacOS/Google Chrome",
          "/Applications/Brave Browser.app/Contents/MacOS/Brave Browser",
          "/Applications/Chromium.app/Contents/MacOS/Chromium",
      };
    case Platform::Linux:
      return {
          "microsoft-edge-stable",
          "microsoft-edge",
          "google-chrome-stable",
          "google-chrome",
          "brave-browser",
          "brave",
          "chromium",
          "chromium-browser",
      };
  }
  // Reached only for a platform value outside the three cases; no candidates are given then.
  return {};
}

std::vector<std::string> installed_launcher_names(Platform platform) {
  if (platform == Platform::Windows) return {"msedge", "chrome", "brave"};
  return {};
}

std::string launcher_install_advice(Platform platform) {
  switch (platform) {
    case Platform::Windows:
      // Empty because resolve_window_command always falls back to the default browser on Windows
      // and never reports NoLauncherFound there.
      return {};
    case Platform::MacOS:
      return "install Google Chrome, Microsoft Edge, Brave or Chromium in /Applications";
    case Platform::Linux:
      // Linux shares the final advice with any platform value the switch does not name.
      break;
  }
  return "install a Chromium-family browser (the chromium package, Google Chrome, Microsoft "
         "Edge or Brave, from a package or as a Flatpak), or xdg-utils to open the site in the "
         "default browser";
}

std::expected<WindowCommand, WindowError> resolve_window_command(
    const config::DesktopConfig& settings, const LaunchOptions& options, const LauncherHost& host) {
  // The window opens as the launch would store it: with the size and TV overrides.
  config::DesktopConfig effective = settings;
  // Works on a copy, so the caller's settings stay unchanged.
  apply_launch_overrides(effective, options);
  auto address = effective.launch_url(false, options.start_path);
  if (!address) return std::unexpected(WindowError::from_config(std::move(address.error())));

  const auto [width, height] =
      config::clamp_window_size({effective.window.width, effective.window.height});
  const std::filesystem::path profile_dir = config::browser_profile_dir(options.config_path);
  // Hardware decoding and Wayland switches concern Linux only.
  const bool linux_host = host.platform == Platform::Linux;

  // Every window found this way is waited for; only the default-browser fallbacks take their
  // command from process::browser_opener_command instead.
  const auto window_command = [&](std::string program, LauncherKind kind) {
    WindowCommand command{.program = std::move(program), .args = {}, .wait_for_exit = true};
    command.args = kind == LauncherKind::DesktopShell
                       ? build_desktop_shell_args(*address, width, height, profile_dir)
                       : build_chromium_args(*address, width, height, profile_dir,
                                             linux_host && host.vaapi, linux_host && host.wayland);
    return command;
  };
  // The first candidate found ends the search; one that is not found is skipped.
  for (Candidate& candidate : candidates(settings, host)) {
    const auto found =
        process::find_in_path(candidate.program, host.platform, host.path_env, host.is_file);
    if (!found) continue;
    // A batch file is never the window: the command interpreter would read the launch
    // address as commands.
    if (process::is_batch_file(host.platform, core::native_bytes(*found)))
      return std::unexpected(WindowError::batch_launcher(std::move(candidate.program)));
    // The command keeps the candidate's name as written, not the path find_in_path returned.
    return window_command(std::move(candidate.program), candidate.kind);
  }
  // Only after every candidate: a browser on PATH always wins over one found only where
  // it was installed. (Batch files are never found here.)
  for (const std::string& name : installed_launcher_names(host.platform)) {
    if (auto found = process::find_installed_program(host.platform, name, host.environment,
                                                     host.registry, host.is_file)) {
      // Here the full path found is the program, since these browsers are not on PATH.
      return window_command(std::move(*found), LauncherKind::Browser);
    }
  }
  // Windows always ends here when nothing was found, so it never reaches NoLauncherFound.
  if (host.platform == Platform::Windows) return default_browser(host.platform, *address);
  if (host.platform == Platform::Linux) {
    // The opener command is built only to learn its program name; without it on PATH, Linux falls
    // through to NoLauncherFound.
    const WindowCommand opener = process::browser_opener_command(Platform::Linux, *address);
    if (process::find_in_path(opener.program, host.platform, host.path_env, host.is_file))
      return default_browser(host.platform, *address);
  }
  return std::unexpected(WindowError::no_launcher_found(launcher_install_advice(host.platform)));
}

std::expected<WindowCommand, WindowError> resolve_window_command(
    const config::DesktopConfig& settings, const LaunchOptions& options) {
  // Uses current_host() to describe the machine this process runs on.
  return resolve_window_command(settings, options, current_host());
}

}  // namespace omb_desktop::window
