// The launcher's view of a Windows host: PATH and nothing else (no hardware-decoding or
// display-server switches there).
#include "window/launcher.h"

#include "core/environment.h"

namespace omb_desktop::window {

LauncherHost current_host() {
  LauncherHost host;
  host.platform = core::Platform::Windows;
  host.path_env = core::environment_variable("PATH");
  return host;
}

}  // namespace omb_desktop::window
