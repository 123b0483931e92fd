/*
 * Remembers the variable's value, or its absence, at construction and restores it through set_env
 * when destroyed.
 */
#include "support/scoped_env.h"

#include "core/environment.h"

namespace omb_desktop::testing {

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)), old_(core::environment_variable(name_.c_str())) {
  set_env(name_, value);
}

ScopedEnv::~ScopedEnv() { set_env(name_, old_); }

}  // namespace omb_desktop::testing
