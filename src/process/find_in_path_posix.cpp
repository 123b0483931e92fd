/*
 * Linux and macOS file test for the executable search: a failed stat or access call yields false.
 */
#include "process/find_in_path.h"

#include <sys/stat.h>
#include <unistd.h>

namespace omb_desktop::process {

bool is_program_file(const std::filesystem::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

}  // namespace omb_desktop::process
