#pragma once
// Starting the programs the window module hands work to. Every child gets the null device
// as its standard input, output and error, inherits the environment and the working
// folder, and is started by the name it was given (searched on PATH when it has no "/").
#include <cstdint>
#include <expected>
#include <string>
#include <system_error>
#include <vector>

namespace omb_desktop::window {

// A started child that will be waited for.
struct Child {
  std::intptr_t id = -1;  // the platform's process id
};

// Starts `program` with `args` (the program name itself is the child's first word).
[[nodiscard]] std::expected<Child, std::error_code> start_child(const std::string& program,
                                                                const std::vector<std::string>& args);

// Waits until the child has exited. Its status is not examined; a failed wait is ignored.
void wait_for_child(Child child);

// Starts `program` with `args` and lets go of it at once: the child is not a child of
// this process (so it can never linger as a zombie here), runs in a session of its own
// (the terminal's signals do not reach it), and keeps running when this program ends.
// Fails only when the program could not be started.
[[nodiscard]] std::expected<void, std::error_code> start_detached(const std::string& program,
                                                                  const std::vector<std::string>& args);

}  // namespace omb_desktop::window
