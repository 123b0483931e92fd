#pragma once
// Every failure of the desktop-window module, each kind with one fixed message.
#include "config/config_error.h"
#include "core/error.h"
#include "process/process_error.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace omb_desktop::window {

struct WindowError {
  enum class Kind {
    Config,              // the settings could not be saved or the address not built
    AlreadyRunning,      // another desktop window holds the single-instance lock
    NoLauncherFound,     // no browser or desktop shell to start
    Lock,                // the lock file could not be created, opened or locked
    Process,             // the window's program could not be started
    NoGraphicalSession,  // Linux: no display server to open a window on
    LauncherExited,      // the window's program ended with a failure status
    LauncherSignalled,   // the window's program was ended by a signal
    BatchLauncher,       // Windows: the launcher found is a batch file, never started
  };

  Kind kind;
  config::ConfigError config{};  // Config
  std::filesystem::path path{};  // AlreadyRunning, Lock: the lock file
  std::string advice{};          // NoLauncherFound: what to install (its cause), or empty
  process::ProcessError process{};  // Process
  std::string program{};            // LauncherExited, LauncherSignalled, BatchLauncher: the
                                    // program as written
  std::error_code os_error{};       // Lock
  int status = 0;                // LauncherExited: the exit status; LauncherSignalled: the signal

  [[nodiscard]] static WindowError from_config(config::ConfigError error);
  [[nodiscard]] static WindowError already_running(std::filesystem::path lock_path);
  [[nodiscard]] static WindowError no_launcher_found(std::string advice = {});
  [[nodiscard]] static WindowError lock(std::filesystem::path lock_path, std::error_code error);
  [[nodiscard]] static WindowError from_process(process::ProcessError error);
  [[nodiscard]] static WindowError no_graphical_session();
  [[nodiscard]] static WindowError launcher_exited(std::string program, int exit_status);
  [[nodiscard]] static WindowError launcher_signalled(std::string program, int signal);
  [[nodiscard]] static WindowError batch_launcher(std::string program);

  // A start failure reads as the process error's own message, with its causes.
  [[nodiscard]] std::string message() const;
  [[nodiscard]] std::vector<std::string> causes() const;
};

}  // namespace omb_desktop::window
