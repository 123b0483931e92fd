/*
 * Reads this process's four environment values and passes them unchanged to
 * default_config_path_with, with no user-database lookup for the home folder.
 */
#include "config/paths.h"

#include "core/environment.h"

namespace omb_desktop::config {

std::filesystem::path default_config_path() {
  return default_config_path_with(core::current_platform(), core::environment_variable("XDG_CONFIG_HOME"),
                                  core::environment_variable("APPDATA"), core::environment_variable("HOME"),
                                  core::environment_variable("USERPROFILE"));
}

}  // namespace omb_desktop::config
