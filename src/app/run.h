#pragma once

namespace omb_desktop::app {

// The whole program: sets up the standard streams, parses the command line, runs one
// job, reports a failure (a failed write of what a job prints, and running out of
// memory, included), and returns the exit status. `argv` is the one `main` received; on
// Windows the arguments are read from the wide command line instead (see arguments.h).
[[nodiscard]] int run(int argc, char** argv);

}  // namespace omb_desktop::app
