#pragma once
// Where a Windows program installed outside the search path is found: the App Paths keys
// of the registry (the user's, then the machine's), then the folders its installer puts
// it in. Asked only after the executable search (find_in_path) has found nothing for any
// of the programs wanted, so that a program on PATH always wins.
#include "core/platform.h"
#include "process/find_in_path.h"
#include "process/registry.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omb_desktop::process {

// An environment variable's value by its name, or none when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The App Paths key of the program `name` ("vlc"):
// SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\vlc.exe.
[[nodiscard]] std::string app_paths_key(std::string_view name);

// The program an App Paths value names, or none when it is unusable. Blanks around it and
// one pair of double quotes around the rest are dropped; an expandable value has its
// %NAME% references replaced from `environment` (a reference to an unset or empty
// variable makes it unusable, as would any "%%"; a lone "%" stays). What is left must be
// a full Windows path (core::is_absolute_path) without a double quote or a NUL, and no
// batch file (is_batch_file): the registry is not trusted to name only programs.
[[nodiscard]] std::optional<std::string> app_paths_program(const RegistryText& value,
                                                           const EnvironmentLookup& environment);

// Where the program `name` may be installed outside the search path, in the order to try:
// its App Paths value under HKEY_CURRENT_USER, then under HKEY_LOCAL_MACHINE (each only if
// usable, see app_paths_program), then its installer's folders under the folders the
// environment names (a variable that is unset or no full path leaves its folder out):
//   mpv     %LOCALAPPDATA%\Programs\mpv, %ProgramFiles%\mpv
//   vlc     %ProgramFiles%\VideoLAN\VLC, %ProgramFiles(x86)%\VideoLAN\VLC
//   chrome  %LOCALAPPDATA%, %ProgramFiles%, %ProgramFiles(x86)%, each \Google\Chrome\Application
//   brave   the same with \BraveSoftware\Brave-Browser\Application
// Other programs (msedge, ffplay, iina) have their App Paths keys only. Empty on every
// platform but Windows. An empty `environment` or `registry` finds nothing there.
[[nodiscard]] std::vector<std::string> installed_program_candidates(
    core::Platform platform, std::string_view name, const EnvironmentLookup& environment,
    const RegistryLookup& registry);

// The first of those candidates that `is_file` finds, as a full path to start the program
// by, or none.
[[nodiscard]] std::optional<std::string> find_installed_program(
    core::Platform platform, std::string_view name, const EnvironmentLookup& environment,
    const RegistryLookup& registry, const FileTest& is_file = is_program_file);

// The same for this process: its platform, environment and registry and the real file
// system.
[[nodiscard]] std::optional<std::string> find_installed_program(std::string_view name);

}  // namespace omb_desktop::process
