/*
 * Filters environment values so that only full paths on a platform count. environment_path applies
 * that filter for the running platform.
 */
#include "core/environment.h"

#include "core/path.h"

#include <utility>

namespace omb_desktop::core {

std::optional<std::string> absolute_path_value(Platform platform,
                                               std::optional<std::string> value) {
  // An empty string fails is_absolute_path on every platform, so it is dropped just like an unset
  // value.
  if (!value || !is_absolute_path(platform, *value)) return std::nullopt;
  return value;
}

std::optional<std::string> environment_path(const char* name) {
  return absolute_path_value(current_platform(), environment_variable(name));
}

}  // namespace omb_desktop::core
