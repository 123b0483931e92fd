#pragma once
// The program's arguments as the command-line parser takes them.
#include <string>
#include <vector>

namespace omb_desktop::app {

// The arguments after the program's name. On POSIX systems they are the bytes of `argv`.
// On Windows they come from the process's wide command line, each as WTF-8: text that is
// valid Unicode arrives as UTF-8, and an unpaired surrogate as bytes that are not valid
// UTF-8, which the parser refuses in a text value and keeps in a path (the native bytes
// of core/path.h).
[[nodiscard]] std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace omb_desktop::app
