/*
 * Carries out the default launch. The settings are saved first. Then a missing display server, a
 * lock that cannot be taken or a command that cannot be resolved ends the launch. Otherwise the
 * window program is started detached or waited for. The optional lock belongs to launch's scope,
 * so it is released when launch returns: after the wait on that path, at once on the detached one.
 */
#include "window/launch.h"

#include "core/environment.h"
#include "process/process.h"
#include "window/launcher.h"
#include "window/lock.h"

#include <optional>

namespace omb_desktop::window {

bool uses_single_instance_lock(core::Platform platform) {
  return platform == core::Platform::Linux;
}

std::expected<void, WindowError> check_graphical_session(
    core::Platform platform, const std::optional<std::string>& display,
    const std::optional<std::string>& wayland_display) {
  if (platform != core::Platform::Linux) return {};
  const auto set = [](const std::optional<std::string>& value) { return value && !value->empty(); };
  if (set(display) || set(wayland_display)) return {};
  return std::unexpected(WindowError::no_graphical_session());
}

std::expected<void, WindowError> judge_window_end(std::string_view program,
                                                  const std::optional<process::ChildEnd>& end) {
  // With no ChildEnd, nothing is known about how the program ended, so the launch counts as a
  // success.
  if (!end) return {};
  // The signal case is tested first, so a program killed by a signal never reports as
  // LauncherExited.
  if (end->signalled)
    return std::unexpected(WindowError::launcher_signalled(std::string(program), end->code));
  if (end->code != 0)
    return std::unexpected(WindowError::launcher_exited(std::string(program), end->code));
  return {};
}

std::expected<void, WindowError> launch(config::DesktopConfig& settings,
                                        const LaunchOptions& options) {
  // The overrides become the stored defaults before anything can fail further on.
  apply_launch_overrides(settings, options);
  // A save failure stops the launch before the session is checked, so the overrides are stored or
  // the launch does nothing.
  if (auto saved = settings.save_to(options.config_path); !saved) {
    return std::unexpected(WindowError::from_config(std::move(saved.error())));
  }
  if (auto session =
          check_graphical_session(core::current_platform(), core::environment_variable("DISPLAY"),
                                  core::environment_variable("WAYLAND_DISPLAY"));
      !session) {
    return session;
  }

  std::optional<SingleInstanceLock> lock;
  // Asking for a new window skips the lock, so it can open beside a window that already holds it.
  if (uses_single_instance_lock(core::current_platform()) && !options.new_window) {
    auto acquired = SingleInstanceLock::acquire(default_lock_path());
    // Failing to get the lock ends the launch before any command is resolved.
    if (!acquired) return std::unexpected(std::move(acquired.error()));
    lock.emplace(std::move(*acquired));
  }

  auto command = resolve_window_command(settings, options);
  if (!command) return std::unexpected(std::move(command.error()));

  if (!command->wait_for_exit) {
    if (auto started = process::start_detached(*command); !started) {
      return std::unexpected(WindowError::from_process(std::move(started.error())));
    }
    // The detached program is not watched, so its exit status never fails the launch.
    return {};
  }
  auto child = process::start_child(*command);
  if (!child) return std::unexpected(WindowError::from_process(std::move(child.error())));
  // The lock is still held during this wait and is released only when launch returns.
  return judge_window_end(command->program, process::wait_for_child(*child));
}

}  // namespace omb_desktop::window
