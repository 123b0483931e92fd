#pragma once
// Starting outside programs: the desktop window, the default-browser opener, the media
// players. Every child gets the null device as its standard input, output and error and
// no other descriptor or handle of this program, inherits the environment and the working
// folder, and is started by the name it was given. A program name or argument holding a
// NUL character is refused (EINVAL). A program that cannot be started is Spawn, naming
// the program as it was given.
//
// Linux and macOS: a name without a "/" is looked up by find_in_path (PATH, never the
// current folder nor a file that cannot be executed) and the file found is started, with
// the name as given as the child's first word; the child starts with every signal at its
// default action.
//
// Windows: the name is looked up by find_in_path (PATH and the ".exe" rule, never the
// current folder) and the file found is started, with the name as given as the first word
// of its command line (see windows_command_line); the command interpreter runs from
// interpreter_path. Text that is not valid UTF-8 is refused (EINVAL).
#include "process/command.h"
#include "process/process_error.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace omb_desktop::process {

// A started child that will be waited for.
struct Child {
  std::intptr_t id = -1;  // Linux and macOS: the process id; Windows: the process handle
};

// Starts `command` (the program name itself is the child's first word).
[[nodiscard]] std::expected<Child, ProcessError> start_child(const Command& command);

inline std::expected<Child, ProcessError> start_child(const std::string& program,
                                                      const std::vector<std::string>& args) {
  return start_child(Command{.program = program, .args = args});
}

// How a waited-for child ended.
struct ChildEnd {
  bool signalled = false;  // ended by a signal rather than by exiting
  int code = 0;            // the exit status, or the number of the signal

  bool operator==(const ChildEnd&) const = default;
};

// Waits until the child has ended (and lets go of its handle); nothing when the wait
// itself failed.
[[nodiscard]] std::optional<ChildEnd> wait_for_child(Child child);

// Starts `command` and lets go of it at once: the child keeps running when this program
// ends, and the terminal's signals (Ctrl+C) do not reach it. Linux and macOS: it is not a
// child of this process (so it can never linger as a zombie here) and runs in a session
// of its own. Windows: it has no console of this program and a process group of its own.
// Fails only when the program could not be started.
[[nodiscard]] std::expected<void, ProcessError> start_detached(const Command& command);

inline std::expected<void, ProcessError> start_detached(const std::string& program,
                                                        const std::vector<std::string>& args) {
  return start_detached(Command{.program = program, .args = args});
}

}  // namespace omb_desktop::process
