// The launcher's view of a Windows host: PATH, the environment and the registry for the
// browsers installed outside PATH, and nothing else (no hardware-decoding or display-server
// switches there).
#include "window/launcher.h"

#include "core/environment.h"

namespace omb_desktop::window {

LauncherHost current_host() {
  LauncherHost host;
  host.platform = core::Platform::Windows;
  host.path_env = core::environment_variable("PATH");
  host.environment = [](std::string_view name) {
    return core::environment_variable(std::string(name).c_str());
  };
  host.registry = process::registry_default_value;
  return host;
}

}  // namespace omb_desktop::window
