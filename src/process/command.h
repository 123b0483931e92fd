#pragma once
// A program to start, with its arguments.
#include <string>
#include <vector>

namespace omb_desktop::process {

struct Command {
  // The program exactly as it was listed ("msedge", "mpv", a full path), not the path at
  // which the executable search found it; a program found outside the search path
  // (find_installed_program) by the full path where it was found.
  std::string program{};
  std::vector<std::string> args{};
  // True when the starter waits for the program to end (the desktop window); openers and
  // players are let go at once.
  bool wait_for_exit = false;
  // Windows: the program is the system's command interpreter. It runs from its own file
  // (see interpreter_path), never from a search that a file of the same name in the
  // current folder could win, and its arguments are already written in its own syntax, so
  // they go onto the command line as they stand (see windows_command_line).
  bool interpreter = false;

  bool operator==(const Command&) const = default;
};

}  // namespace omb_desktop::process
