// The launcher's view of a macOS host: PATH, the desktop shell named in the environment
// and the running executable (the shell may ship beside it).
#include "window/launcher.h"

#include "core/environment.h"

#include <mach-o/dyld.h>

#include <cstdint>
#include <vector>

namespace omb_desktop::window {

namespace {

std::optional<std::filesystem::path> executable_path() {
  std::uint32_t size = 0;
  _NSGetExecutablePath(nullptr, &size);
  std::vector<char> buffer(size + 1, '\0');
  if (_NSGetExecutablePath(buffer.data(), &size) != 0) return std::nullopt;
  return std::filesystem::path(buffer.data());
}

}  // namespace

LauncherHost current_host() {
  LauncherHost host;
  host.platform = core::Platform::MacOS;
  host.path_env = core::environment_variable("PATH");
  if (auto shell = core::environment_path("OMB_DESKTOP_SHELL")) host.desktop_shell = *shell;
  host.executable = executable_path();
  return host;
}

}  // namespace omb_desktop::window
