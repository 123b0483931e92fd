// The launcher's view of a Linux host: PATH, the display server and the GPU render nodes.
#include "window/launcher.h"

#include "core/environment.h"
#include "window/flatpak.h"

#include <filesystem>
#include <system_error>

namespace omb_desktop::window {

namespace {

// A DRM render node (/dev/dri/renderD128 and so on) is what VA-API decodes through.
bool has_render_node() {
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->path().filename().native().starts_with("renderD")) return true;
  }
  return false;
}

}  // namespace

LauncherHost current_host() {
  LauncherHost host;
  host.platform = core::Platform::Linux;
  host.path_env = core::environment_variable("PATH");
  const auto wayland_display = core::environment_variable("WAYLAND_DISPLAY");
  host.wayland = wayland_display && !wayland_display->empty();
  host.vaapi = has_render_node();
  host.flatpak_exports = flatpak_export_dirs();
  return host;
}

}  // namespace omb_desktop::window
