#pragma once
// Starting outside programs: the desktop window, the default-browser opener, the media
// players. Every child gets the null device
// as its standard input, output and error and no other descriptor of this program,
// starts with every signal at its default action, inherits the environment and the
// working folder, and is started by the name it was given (searched on PATH when it has
// no "/"). A program name or argument holding a NUL character is refused (EINVAL). A
// program that cannot be started is Spawn, naming the program as it was given.
#include "process/process_error.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace omb_desktop::process {

// A started child that will be waited for.
struct Child {
  std::intptr_t id = -1;  // the platform's process id
};

// Starts `program` with `args` (the program name itself is the child's first word).
[[nodiscard]] std::expected<Child, ProcessError> start_child(const std::string& program,
                                                             const std::vector<std::string>& args);

// How a waited-for child ended.
struct ChildEnd {
  bool signalled = false;  // ended by a signal rather than by exiting
  int code = 0;            // the exit status, or the number of the signal

  bool operator==(const ChildEnd&) const = default;
};

// Waits until the child has ended; nothing when the wait itself failed.
[[nodiscard]] std::optional<ChildEnd> wait_for_child(Child child);

// Starts `program` with `args` and lets go of it at once: the child is not a child of
// this process (so it can never linger as a zombie here), runs in a session of its own
// (the terminal's signals do not reach it), and keeps running when this program ends.
// Fails only when the program could not be started.
[[nodiscard]] std::expected<void, ProcessError> start_detached(
    const std::string& program, const std::vector<std::string>& args);

}  // namespace omb_desktop::process
