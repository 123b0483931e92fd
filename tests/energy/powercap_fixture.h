#pragma once
// Power-cap trees made of real files, and what the permission and end-to-end tests need
// to read them as another user or from where the program reads the real counters.
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "support/process.h"
#include "support/temp_dir.h"

namespace omb_desktop::testing {

// A zone directory under `dir` with the files given (an absent file is not written).
inline std::filesystem::path make_zone(const std::filesystem::path& dir, std::string_view id,
                                       std::optional<std::string_view> energy_uj,
                                       std::optional<std::string_view> max_range = std::nullopt,
                                       std::optional<std::string_view> name = std::nullopt) {
  std::filesystem::path zone = dir / id;
  std::filesystem::create_directories(zone);
  if (energy_uj) write_file(zone / "energy_uj", *energy_uj);
  if (max_range) write_file(zone / "max_energy_range_uj", *max_range);
  if (name) write_file(zone / "name", *name);
  return zone;
}

// Lets other users into a temporary folder (it is created for its owner alone).
inline void open_to_others(const std::filesystem::path& dir) {
  using std::filesystem::perms;
  std::filesystem::permissions(dir, perms::owner_all | perms::group_read | perms::group_exec |
                                        perms::others_read | perms::others_exec);
}

inline bool is_root() { return ::geteuid() == 0; }

inline bool have_program(const std::string& name) {
  return run_process({"sh", "-c", "command -v \"$0\" >/dev/null", name}).status == 0;
}

// Whether this process may mount in a mount namespace of its own.
inline bool can_use_private_mounts() {
  return is_root() && have_program("unshare") &&
         run_process({"unshare", "-m", "--propagation", "private", "true"}).status == 0;
}

// The command prefix that runs a program as the unprivileged user "nobody".
inline const std::vector<std::string> kAsNobody{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};

}  // namespace omb_desktop::testing
