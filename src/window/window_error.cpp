/*
 * Builds the desktop-window module's failures and turns each one into a one-line message and a
 * list of causes for a report. Each named factory sets the kind and only the fields that kind
 * reads, leaving every other field at its default, so message() and causes() must read only the
 * fields documented for the current kind. Both methods switch over every Kind, so a new kind needs
 * a factory and a case in each.
 */
#include "window/window_error.h"

#include "core/path.h"

#include <fmt/format.h>

#include <utility>

namespace omb_desktop::window {

WindowError WindowError::from_config(config::ConfigError error) {
  // The designated initializer leaves all other members at their defaults; the factory then moves
  // in only this kind's payload.
  WindowError e{.kind = Kind::Config};
  e.config = std::move(error);
  return e;
}

WindowError WindowError::already_running(std::filesystem::path lock_path) {
  WindowError e{.kind = Kind::AlreadyRunning};
  e.path = std::move(lock_path);
  return e;
}

WindowError WindowError::no_launcher_found(std::string advice) {
  WindowError e{.kind = Kind::NoLauncherFound};
  e.advice = std::move(advice);
  return e;
}

WindowError WindowError::lock(std::filesystem::path lock_path, std::error_code error) {
  WindowError e{.kind = Kind::Lock};
  e.path = std::move(lock_path);
  e.os_error = error;
  return e;
}

WindowError WindowError::from_process(process::ProcessError error) {
  WindowError e{.kind = Kind::Process};
  e.process = std::move(error);
  return e;
}

WindowError WindowError::no_graphical_session() {
  return WindowError{.kind = Kind::NoGraphicalSession};
}

WindowError WindowError::launcher_exited(std::string program, int exit_status) {
  WindowError e{.kind = Kind::LauncherExited};
  e.program = std::move(program);
  // status holds the exit status here and a signal number in launcher_signalled, so readers must
  // check kind before reading it.
  e.status = exit_status;
  return e;
}

WindowError WindowError::launcher_signalled(std::string program, int signal) {
  WindowError e{.kind = Kind::LauncherSignalled};
  e.program = std::move(program);
  e.status = signal;
  return e;
}

WindowError WindowError::batch_launcher(std::string program) {
  WindowError e{.kind = Kind::BatchLauncher};
  e.program = std::move(program);
  return e;
}

std::string WindowError::message() const {
  switch (kind) {
    case Kind::Config:
      return fmt::format("configuration error: {}", config.message());
    case Kind::AlreadyRunning:
      return fmt::format("an Ombrevale desktop window is already running (lock: {})",
                         core::display_path(path));
    case Kind::NoLauncherFound:
      return "no suitable browser or WebView launcher found on PATH";
    case Kind::Lock:
      return fmt::format("failed to acquire single-instance lock at {}: {}",
                         core::display_path(path), core::os_message(os_error));
    case Kind::Process:
      // A start failure reuses the process error's own message unprefixed, so it reads the same as
      // any other process report.
      return process.message();
    case Kind::NoGraphicalSession:
      return "no graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set";
    case Kind::LauncherExited:
      return fmt::format("'{}' exited with status {}", program, status);
    case Kind::LauncherSignalled:
      return fmt::format("'{}' was ended by signal {}", program, status);
    case Kind::BatchLauncher:
      return fmt::format(
          "refusing to start '{}' as the window: a batch file would run through the command "
          "interpreter",
          program);
  }
  // Reached only when kind holds a value outside the listed enumerators, such as from a cast; it
  // yields an empty message.
  return {};
}

std::vector<std::string> WindowError::causes() const {
  switch (kind) {
    case Kind::Config:
      // The config error's cause chain comes from core::to_cause, so its causes follow that error
      // and not this module.
      return core::to_cause(config).chain();
    case Kind::Lock:
      return core::os_cause(os_error).chain();
    case Kind::Process:
      return process.causes();
    case Kind::NoLauncherFound:
      // Empty advice gives no causes at all rather than one blank cause line.
      if (advice.empty()) return {};
      return {advice};
    case Kind::AlreadyRunning:
    case Kind::NoGraphicalSession:
    case Kind::LauncherExited:
    case Kind::LauncherSignalled:
    case Kind::BatchLauncher:
      return {};
  }
  return {};
}

}  // namespace omb_desktop::window
