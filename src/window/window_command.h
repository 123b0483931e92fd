#pragma once
// The records the desktop-window module shares: what the command line asks of the window,
// and the program (with its arguments) that opens it.
#include "process/command.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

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

// The program (with its arguments) that opens the window; it is waited for when it is the
// window itself.
using WindowCommand = process::Command;

}  // namespace omb_desktop::window
