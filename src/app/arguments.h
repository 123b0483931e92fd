#pragma once
// The program's arguments as the command-line parser takes them, and the native path a
// path-valued one names.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace omb_desktop::app {

// The arguments after the program's name. On POSIX systems they are the bytes of `argv`.
// On Windows they come from the process's wide command line, each as WTF-8: text that is
// valid Unicode arrives as UTF-8, and an unpaired surrogate as bytes that are not valid
// UTF-8, which the parser refuses in a text value and keeps in a path.
[[nodiscard]] std::vector<std::string> program_arguments(int argc, char** argv);

// The native path named by a path-valued argument as program_arguments gave it.
[[nodiscard]] std::filesystem::path argument_path(std::string_view argument);

}  // namespace omb_desktop::app
