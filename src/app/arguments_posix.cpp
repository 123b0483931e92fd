#include "app/arguments.h"

namespace omb_desktop::app {

std::vector<std::string> program_arguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

// A POSIX path is any bytes.
std::filesystem::path argument_path(std::string_view argument) {
  return std::filesystem::path(std::string(argument));
}

}  // namespace omb_desktop::app
