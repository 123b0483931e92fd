#include "process/find_in_path.h"

#include <system_error>

namespace omb_desktop::process {

// Windows knows no execute permission of its own here: a regular file is a candidate.
bool is_program_file(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) && !ec;
}

}  // namespace omb_desktop::process
