#pragma once
// The records the desktop-window module shares: what the command line asks of the window,
// and the program (with its arguments) that opens it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace omb_desktop::window {

struct LaunchOptions {
  std::filesystem::path config_path;      // the settings file; the browser profile lies beside it
  std::optional<std::string> start_path;  // joined onto the base address; unset from the command line
  std::optional<std::uint32_t> width;     // window width override in pixels
  std::optional<std::uint32_t> height;    // window height override in pixels
  bool tv = false;                        // TV mode asked for on the command line
  bool new_window = false;                // allow more than one desktop window (Linux)

  bool operator==(const LaunchOptions&) const = default;
};

struct WindowCommand {
  // The program exactly as the candidate was written ("msedge", "chromium", a full path),
  // not the path at which the search found it.
  std::string program{};
  std::vector<std::string> args{};
  // True when the program is the window itself, so the launch waits for it to close.
  bool wait_for_exit = false;
  // Windows: the arguments are already written in the command interpreter's own syntax
  // and go onto the command line as they stand (see windows_command_line).
  bool verbatim_args = false;

  bool operator==(const WindowCommand&) const = default;
};

}  // namespace omb_desktop::window
