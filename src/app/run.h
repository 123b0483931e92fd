#pragma once

namespace omb_desktop::app {

// The whole program: parses the command line, runs one job, reports a failure, and
// returns the exit status.
[[nodiscard]] int run(int argc, char** argv);

}  // namespace omb_desktop::app
