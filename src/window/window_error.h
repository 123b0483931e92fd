#pragma once
// Every failure of the desktop-window module, each kind with one fixed message.
#include "config/config_error.h"
#include "core/error.h"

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
    Spawn,               // the program could not be started
    NotWebAddress,       // an address handed to the default browser that is not http(s)
    NoGraphicalSession,  // Linux: no display server to open a window on
    LauncherExited,      // the window's program ended with a failure status
    LauncherSignalled,   // the window's program was ended by a signal
  };

  Kind kind;
  config::ConfigError config{};  // Config
  std::filesystem::path path{};  // AlreadyRunning, Lock: the lock file
  std::string program{};         // Spawn, LauncherExited, LauncherSignalled: the program as written
  std::string address{};         // NotWebAddress
  std::error_code os_error{};    // Lock, Spawn
  int status = 0;                // LauncherExited: the exit status; LauncherSignalled: the signal

  [[nodiscard]] static WindowError from_config(config::ConfigError error);
  [[nodiscard]] static WindowError already_running(std::filesystem::path lock_path);
  [[nodiscard]] static WindowError no_launcher_found();
  [[nodiscard]] static WindowError lock(std::filesystem::path lock_path, std::error_code error);
  [[nodiscard]] static WindowError spawn(std::string program, std::error_code error);
  [[nodiscard]] static WindowError not_web_address(std::string address);
  [[nodiscard]] static WindowError no_graphical_session();
  [[nodiscard]] static WindowError launcher_exited(std::string program, int exit_status);
  [[nodiscard]] static WindowError launcher_signalled(std::string program, int signal);

  [[nodiscard]] std::string message() const;
  [[nodiscard]] std::vector<std::string> causes() const;
};

}  // namespace omb_desktop::window
