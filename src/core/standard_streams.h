#pragma once
// The state of the process's standard streams that the rest of the program counts on,
// set up once, first thing at start.

namespace omb_desktop::core {

// Opens the null device on each of standard input, output and error that the program
// was started without, so that no file, socket or pipe opened later takes their numbers
// (and frames, for one, never go into a network connection). Also makes a write to a
// pipe whose reader has gone fail with an error instead of ending the process by a
// signal, so such a write is reported like any other failed write. On Windows, puts the
// three streams in binary mode, so lines end with a single line feed.
void prepare_standard_streams() noexcept;

}  // namespace omb_desktop::core
