#include "process/installed_programs.h"

#include "core/environment.h"
#include "core/path.h"
#include "core/utf8.h"
#include "process/windows_command.h"

#include <array>

namespace omb_desktop::process {

namespace {

using core::Platform;

// A folder an installer puts a program in: `relative` (ending in the program's file)
// under the folder the environment variable `variable` names.
struct InstallFolder {
  std::string_view program;
  std::string_view variable;
  std::string_view relative;
};

// Per user before per machine, as the user's own App Paths key comes before the machine's.
// VLC's installer goes to Program Files (of the installer's own width); Chrome's and
// Brave's to the user's local application data for a per-user install and to Program
// Files (older ones: Program Files (x86)) for every user. mpv has no installer of its own:
// its archives are unpacked by hand, to the user's programs folder or Program Files.
constexpr std::array<InstallFolder, 10> kInstallFolders = {{
    {"mpv", "LOCALAPPDATA", R"(Programs\mpv\mpv.exe)"},
    {"mpv", "ProgramFiles", R"(mpv\mpv.exe)"},
    {"vlc", "ProgramFiles", R"(VideoLAN\VLC\vlc.exe)"},
    {"vlc", "ProgramFiles(x86)", R"(VideoLAN\VLC\vlc.exe)"},
    {"chrome", "LOCALAPPDATA", R"(Google\Chrome\Application\chrome.exe)"},
    {"chrome", "ProgramFiles", R"(Google\Chrome\Application\chrome.exe)"},
    {"chrome", "ProgramFiles(x86)", R"(Google\Chrome\Application\chrome.exe)"},
    {"brave", "LOCALAPPDATA", R"(BraveSoftware\Brave-Browser\Application\brave.exe)"},
    {"brave", "ProgramFiles", R"(BraveSoftware\Brave-Browser\Application\brave.exe)"},
    {"brave", "ProgramFiles(x86)", R"(BraveSoftware\Brave-Browser\Application\brave.exe)"},
}};

constexpr std::array<RegistryRoot, 2> kAppPathsRoots = {RegistryRoot::CurrentUser,
                                                        RegistryRoot::LocalMachine};

std::optional<std::string> lookup(const EnvironmentLookup& environment, std::string_view name) {
  if (!environment) return std::nullopt;
  return environment(name);
}

// `text` with every %NAME% replaced by the variable's value, in one pass (a value's own
// "%" is not read again); none when a name is empty or its variable unset or empty.
std::optional<std::string> expand_references(std::string_view text,
                                             const EnvironmentLookup& environment) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('%', at);
    const std::size_t close = open == std::string_view::npos ? open : text.find('%', open + 1);
    if (close == std::string_view::npos) break;
    out.append(text.substr(at, open - at));
    const std::string_view name = text.substr(open + 1, close - open - 1);
    if (name.empty()) return std::nullopt;
    std::optional<std::string> value = lookup(environment, name);
    if (!value || value->empty()) return std::nullopt;
    out.append(*value);
    at = close + 1;
  }
  out.append(text.substr(at));
  return out;
}

// `dir` (a full path) and `relative` joined by one backslash.
std::string join(std::string_view dir, std::string_view relative) {
  std::string out(dir);
  if (out.back() != '\\' && out.back() != '/') out.push_back('\\');
  out.append(relative);
  return out;
}

}  // namespace

std::string app_paths_key(std::string_view name) {
  return R"(SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\)" + std::string(name) + ".exe";
}

std::optional<std::string> app_paths_program(const RegistryText& value,
                                             const EnvironmentLookup& environment) {
  std::string_view text = core::trim(value.text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    text = text.substr(1, text.size() - 2);
  if (text.find_first_of(std::string_view("\"\0", 2)) != std::string_view::npos)
    return std::nullopt;
  std::optional<std::string> program =
      value.expandable ? expand_references(text, environment) : std::string(text);
  if (!program || !core::is_absolute_path(Platform::Windows, *program) ||
      program->find_first_of(std::string_view("\"\0", 2)) != std::string::npos ||
      is_batch_file(Platform::Windows, *program)) {
    return std::nullopt;
  }
  return program;
}

std::vector<std::string> installed_program_candidates(Platform platform, std::string_view name,
                                                      const EnvironmentLookup& environment,
                                                      const RegistryLookup& registry) {
  std::vector<std::string> out;
  if (platform != Platform::Windows) return out;
  if (registry) {
    const std::string key = app_paths_key(name);
    for (const RegistryRoot root : kAppPathsRoots) {
      if (auto value = registry(root, key)) {
        if (auto program = app_paths_program(*value, environment))
          out.push_back(std::move(*program));
      }
    }
  }
  for (const InstallFolder& folder : kInstallFolders) {
    if (folder.program != name) continue;
    const auto base =
        core::absolute_path_value(Platform::Windows, lookup(environment, folder.variable));
    if (base) out.push_back(join(*base, folder.relative));
  }
  return out;
}

std::optional<std::string> find_installed_program(Platform platform, std::string_view name,
                                                  const EnvironmentLookup& environment,
                                                  const RegistryLookup& registry,
                                                  const FileTest& is_file) {
  for (std::string& candidate :
       installed_program_candidates(platform, name, environment, registry)) {
    if (is_file(core::path_from_native_bytes(candidate))) return std::move(candidate);
  }
  return std::nullopt;
}

std::optional<std::string> find_installed_program(std::string_view name) {
  return find_installed_program(
      core::current_platform(), name,
      [](std::string_view variable) {
        return core::environment_variable(std::string(variable).c_str());
      },
      registry_default_value);
}

}  // namespace omb_desktop::process
