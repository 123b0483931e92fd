#include "config/paths.h"

#include "core/environment.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace omb_desktop::config {

namespace {

// The home folder the user database gives the real user, when it names one.
std::optional<std::string> home_of_real_user() {
  long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
  passwd entry{};
  passwd* found = nullptr;
  while (true) {
    const int err = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
    if (err != ERANGE || buffer.size() >= (std::size_t{1} << 20)) break;
    buffer.resize(buffer.size() * 2);
  }
  if (found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] == '\0') return std::nullopt;
  return std::string(found->pw_dir);
}

}  // namespace

std::filesystem::path default_config_path() {
  std::optional<std::string> home = core::environment_path("HOME");
  // Without HOME (as under some service managers), or with a relative one, the settings
  // still belong in the user's home, not in whatever folder the program was started from.
  if (!home) home = home_of_real_user();
  return default_config_path_with(core::current_platform(),
                                  core::environment_variable("XDG_CONFIG_HOME"),
                                  core::environment_variable("APPDATA"), std::move(home),
                                  core::environment_variable("USERPROFILE"));
}

}  // namespace omb_desktop::config
