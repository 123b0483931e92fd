/*
 * Tests how Windows media players are found outside PATH. app_paths_program turns one App Paths
 * registry value into a full program path, or rejects it. installed_program_candidates lists the
 * per-user key, then the per-machine key, then the installers' folders. find_installed_program
 * returns the first candidate that the file test accepts. The registry and environment are
 * in-memory lambdas built from maps, and the fakes record every query, so tests can check the
 * query order and that nothing is asked off Windows.
 */
#include "process/installed_programs.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace omb_desktop::process {
namespace {

using core::Platform;

// An environment of exactly `values`.
EnvironmentLookup environment_of(std::map<std::string, std::string> values) {
  // The lambda owns the moved map, so the lookup outlives the argument. An absent name gives
  // nullopt, which differs from a name set to "".
  return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
    const auto found = values.find(std::string(name));
    if (found == values.end()) return std::nullopt;
    return found->second;
  };
}

// LOCALAPPDATA ends in a backslash, so "%LOCALAPPDATA%Programs" joins into a path without adding
// one. EMPTY, RELATIVE and PERCENT exist only to drive values down their rejection paths.
const EnvironmentLookup kWindowsEnvironment = environment_of({
    {"ProgramFiles", R"(C:\Program Files)"},
    {"ProgramFiles(x86)", R"(C:\Program Files (x86))"},
    {"LOCALAPPDATA", R"(C:\Users\ana\AppData\Local\)"},
    {"SystemDrive", "C:"},
    {"EMPTY", ""},
    {"RELATIVE", "Tools"},
    {"PERCENT", "%ProgramFiles%"},
});

TEST(AppPathsProgram, QuotesAndReferencesAreUndoneAndOnlyAFullPathToAProgramIsKept) {
  struct Case {
    std::string value;
    bool expandable;
    std::optional<std::string> program;
  };
  // The flag says whether %NAME% references in the value are expanded; nullopt means the value is
  // rejected. For example, %PERCENT%\mpv.exe becomes %ProgramFiles%\mpv.exe, which is not expanded
  // a second time, stays relative and is refused.
  const std::vector<Case> cases = {
      {R"(C:\Program Files\VideoLAN\VLC\vlc.exe)", false,
       R"(C:\Program Files\VideoLAN\VLC\vlc.exe)"},
      {R"( "C:\Program Files\mpv\mpv.exe" )", false, R"(C:\Program Files\mpv\mpv.exe)"},
      {R"(\\server\share\mpv.exe)", false, R"(\\server\share\mpv.exe)"},
      {R"(%ProgramFiles%\VideoLAN\VLC\vlc.exe)", true, R"(C:\Program Files\VideoLAN\VLC\vlc.exe)"},
      {R"("%LOCALAPPDATA%Programs\mpv\mpv.exe")", true,
       R"(C:\Users\ana\AppData\Local\Programs\mpv\mpv.exe)"},
      {R"(%SystemDrive%\mpv\mpv.exe)", true, R"(C:\mpv\mpv.exe)"},
      {R"(C:\100%\mpv.exe)", true, R"(C:\100%\mpv.exe)"},  // a lone "%" is text
      // A value's own references are not read again.
      {R"(%PERCENT%\mpv.exe)", true, std::nullopt},
      // Only an expandable value is expanded: this one stays relative.
      {R"(%ProgramFiles%\VideoLAN\VLC\vlc.exe)", false, std::nullopt},
      // An unknown or empty variable, or no name at all, never leaves a relative path.
      {R"(%UNSET%\mpv.exe)", true, std::nullopt},
      {R"(%EMPTY%\mpv.exe)", true, std::nullopt},
      {R"(%%\mpv.exe)", true, std::nullopt},
      {R"(%RELATIVE%\mpv.exe)", true, std::nullopt},
      // Relative paths: from the current folder, the current drive or its current folder.
      {"mpv.exe", false, std::nullopt},
      {R"(bin\mpv.exe)", false, std::nullopt},
      {R"(\mpv\mpv.exe)", false, std::nullopt},
      {"C:mpv.exe", false, std::nullopt},
      {"", false, std::nullopt},
      {R"("")", false, std::nullopt},
      {R"(")", false, std::nullopt},
      // Batch files would run the stream address as commands.
      {R"(C:\Tools\mpv.bat)", false, std::nullopt},
      {R"("C:\Tools\mpv.CMD")", false, std::nullopt},
      {R"(C:\Tools\mpv.bat.)", false, std::nullopt},
      // No file name holds a quote or a NUL.
      {R"("C:\Tools\mpv.exe" --fs)", false, std::nullopt},
      {R"(C:\Tools\m"pv.exe)", false, std::nullopt},
      {std::string("C:\\Tools\\mpv.exe\0.bat", 21), false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // SCOPED_TRACE tags any failure with the value, since every case shares this one assertion.
    EXPECT_EQ(app_paths_program(RegistryText{.text = c.value, .expandable = c.expandable},
                                kWindowsEnvironment),
              c.program);
  }
}

// A registry of exactly `values`, which remembers what it was asked.
struct FakeRegistry {
  // The key pairs root with key path, so a value stored under CurrentUser is invisible to a
  // LocalMachine query.
  std::map<std::pair<RegistryRoot, std::string>, RegistryText> values;
  // Each query is appended in order, misses included, so tests can check which keys were read and
  // in which order.
  std::vector<std::pair<RegistryRoot, std::string>> asked;

  [[nodiscard]] RegistryLookup lookup() {
    // The lambda captures `this`, so the returned lookup must not outlive the FakeRegistry it came
    // from.
    return [this](RegistryRoot root, std::string_view key) -> std::optional<RegistryText> {
      asked.emplace_back(root, std::string(key));
      const auto found = values.find({root, std::string(key)});
      if (found == values.end()) return std::nullopt;
      return found->second;
    };
  }
};

TEST(InstalledProgramCandidates, TheUsersKeyTheMachinesKeyThenTheInstallersFolders) {
  const std::string vlc_key = R"(SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\vlc.exe)";
  // The key is built from the bare name plus ".exe" under App Paths.
  EXPECT_EQ(app_paths_key("vlc"), vlc_key);
  FakeRegistry registry;
  registry.values[{RegistryRoot::CurrentUser, vlc_key}] = {.text = R"(D:\Mine\vlc.exe)"};
  // The machine value is quoted; its quotes are removed, and it still follows the user's value.
  registry.values[{RegistryRoot::LocalMachine, vlc_key}] = {.text = R"("E:\VLC\vlc.exe")"};
  // Expected order: user key, machine key, then VLC's folder under ProgramFiles, then under
  // ProgramFiles(x86).
  EXPECT_EQ(installed_program_candidates(Platform::Windows, "vlc", kWindowsEnvironment,
                                         registry.lookup()),
            (std::vector<std::string>{
                R"(D:\Mine\vlc.exe)",
                R"(E:\VLC\vlc.exe)",
                R"(C:\Program Files\VideoLAN\VLC\vlc.exe)",
                R"(C:\Program Files (x86)\VideoLAN\VLC\vlc.exe)",
            }));
  // Only the two App Paths keys are queried; the installers' folders come from the environment
  // alone.
  EXPECT_EQ(registry.asked, (std::vector<std::pair<RegistryRoot, std::string>>{
                                {RegistryRoot::CurrentUser, vlc_key},
                                {RegistryRoot::LocalMachine, vlc_key},
                            }));

  // Per user before per machine; an unusable key value is left out.
  registry.values[{RegistryRoot::LocalMachine, app_paths_key("chrome")}] = {.text = "chrome.exe"};
  // The machine's "chrome.exe" is relative, so it is dropped; the LOCALAPPDATA folder then
  // precedes both Program Files folders.
  EXPECT_EQ(installed_program_candidates(Platform::Windows, "chrome", kWindowsEnvironment,
                                         registry.lookup()),
            (std::vector<std::string>{
                R"(C:\Users\ana\AppData\Local\Google\Chrome\Application\chrome.exe)",
                R"(C:\Program Files\Google\Chrome\Application\chrome.exe)",
                R"(C:\Program Files (x86)\Google\Chrome\Application\chrome.exe)",
            }));
  // An empty registry lookup still yields the folder candidates.
  EXPECT_EQ(installed_program_candidates(Platform::Windows, "brave", kWindowsEnvironment, {}),
            (std::vector<std::string>{
                R"(C:\Users\ana\AppData\Local\BraveSoftware\Brave-Browser\Application\brave.exe)",
                R"(C:\Program Files\BraveSoftware\Brave-Browser\Application\brave.exe)",
                R"(C:\Program Files (x86)\BraveSoftware\Brave-Browser\Application\brave.exe)",
            }));
  // mpv has a per-user folder and a ProgramFiles folder, but no ProgramFiles(x86) entry.
  EXPECT_EQ(installed_program_candidates(Platform::Windows, "mpv", kWindowsEnvironment, {}),
            (std::vector<std::string>{
                R"(C:\Users\ana\AppData\Local\Programs\mpv\mpv.exe)",
                R"(C:\Program Files\mpv\mpv.exe)",
            }));
  // Programs without known folders have their keys only.
  registry.values[{RegistryRoot::LocalMachine, app_paths_key("msedge")}] = {
      .text = R"(%ProgramFiles(x86)%\Microsoft\Edge\Application\msedge.exe)", .expandable = true};
  // Only the expanded key value appears; the variable name with parentheses, ProgramFiles(x86),
  // expands like any other.
  EXPECT_EQ(installed_program_candidates(Platform::Windows, "msedge", kWindowsEnvironment,
                                         registry.lookup()),
            (std::vector<std::string>{
                R"(C:\Program Files (x86)\Microsoft\Edge\Application\msedge.exe)"}));
  // With neither a key value nor known folders, the list is empty.
  EXPECT_TRUE(installed_program_candidates(Platform::Windows, "ffplay", kWindowsEnvironment,
                                           registry.lookup())
                  .empty());
}

TEST(InstalledProgramCandidates, FoldersOnlyFromFullPathsAndNothingOffWindows) {
  // An unset, empty or relative variable leaves its folders out.
  const EnvironmentLookup partial = environment_of({
      {"ProgramFiles", ""},
      {"ProgramFiles(x86)", R"(Program Files (x86))"},
      {"LOCALAPPDATA", R"(\Users\ana\AppData\Local)"},
  });
  // ProgramFiles is empty, the x86 value is relative, and LOCALAPPDATA lacks a drive, so every
  // folder is refused and vlc has no candidates.
  EXPECT_TRUE(installed_program_candidates(Platform::Windows, "vlc", partial, {}).empty());
  EXPECT_TRUE(installed_program_candidates(Platform::Windows, "chrome", partial, {}).empty());
  // An empty environment lookup likewise gives no folders.
  EXPECT_TRUE(installed_program_candidates(Platform::Windows, "chrome", {}, {}).empty());

  FakeRegistry registry;
  registry.values[{RegistryRoot::CurrentUser, app_paths_key("mpv")}] = {.text = "/usr/bin/mpv"};
  for (const Platform platform : {Platform::Linux, Platform::MacOS}) {
    // Off Windows the list is empty even though a registry value is set for mpv.
    EXPECT_TRUE(
        installed_program_candidates(platform, "mpv", kWindowsEnvironment, registry.lookup())
            .empty());
  }
  // The registry is not queried at all on Linux or macOS.
  EXPECT_TRUE(registry.asked.empty());
}

TEST(FindInstalledProgram, TheFirstCandidateThatIsAFile) {
  const std::string key = app_paths_key("vlc");
  FakeRegistry registry;
  registry.values[{RegistryRoot::CurrentUser, key}] = {.text = R"(D:\Gone\vlc.exe)"};
  registry.values[{RegistryRoot::LocalMachine, key}] = {.text = R"(E:\VLC\vlc.exe)"};
  std::set<std::string> files = {R"(C:\Program Files (x86)\VideoLAN\VLC\vlc.exe)",
                                 R"(E:\VLC\vlc.exe)"};
  std::vector<std::string> tested;
  const FileTest is_file = [&](const std::filesystem::path& p) {
    tested.push_back(p.string());
    return files.contains(p.string());
  };
  // D:\Gone is not a file and E:\VLC is, so E:\VLC is returned. The recorded tests show that the
  // search stops there and never reaches the folders.
  EXPECT_EQ(find_installed_program(Platform::Windows, "vlc", kWindowsEnvironment, registry.lookup(),
                                   is_file),
            R"(E:\VLC\vlc.exe)");
  EXPECT_EQ(tested, (std::vector<std::string>{R"(D:\Gone\vlc.exe)", R"(E:\VLC\vlc.exe)"}));
  // With E:\VLC gone, the ProgramFiles path is tested and fails, and the ProgramFiles(x86) path is
  // returned.
  files.erase(R"(E:\VLC\vlc.exe)");
  EXPECT_EQ(find_installed_program(Platform::Windows, "vlc", kWindowsEnvironment, registry.lookup(),
                                   is_file),
            R"(C:\Program Files (x86)\VideoLAN\VLC\vlc.exe)");
  // With no files at all, every candidate fails and the result is nullopt.
  files.clear();
  EXPECT_EQ(find_installed_program(Platform::Windows, "vlc", kWindowsEnvironment, registry.lookup(),
                                   is_file),
            std::nullopt);
}

}  // namespace
}  // namespace omb_desktop::process
