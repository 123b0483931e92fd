/*
 * Sets or removes a variable with the POSIX calls; setenv's last argument 1 overwrites an existing
 * value.
 */
#include "support/scoped_env.h"

#include <stdlib.h>

namespace omb_desktop::testing {

void set_env(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
}

}  // namespace omb_desktop::testing
