#include "process/registry.h"

namespace omb_desktop::process {

// Linux and macOS have no registry.
std::optional<RegistryText> registry_default_value(RegistryRoot /*root*/,
                                                   std::string_view /*key*/) {
  return std::nullopt;
}

}  // namespace omb_desktop::process
