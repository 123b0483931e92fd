#include "process/find_in_path.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace omb_desktop::process {
namespace {

using core::Platform;

// A file system that holds exactly `files` and remembers every path asked about.
struct FakeFiles {
  std::set<std::string> files;
  std::vector<std::string> asked;

  FileTest test() {
    return [this](const std::filesystem::path& p) {
      asked.push_back(p.string());
      return files.contains(p.string());
    };
  }
};

std::optional<std::string> find(FakeFiles& fs, std::string_view name, Platform platform,
                                std::optional<std::string> path_env) {
  auto found = find_in_path(name, platform, path_env, fs.test());
  if (!found) return std::nullopt;
  return found->string();
}

TEST(FindInPath, WindowsSearchOrderSuffixAndQuotedEntries) {
  const std::string path = R"(C:\Tools;"C:\Odd;Dir";C:\Bin\)";
  struct Case {
    std::string name;
    std::set<std::string> files;
    std::optional<std::string> found;
    std::vector<std::string> asked;
  };
  const std::vector<Case> cases = {
      // Directory order first; within one directory the plain name before ".exe".
      {"msedge",
       {R"(C:\Odd;Dir\msedge.exe)", R"(C:\Bin\msedge)"},
       R"(C:\Odd;Dir\msedge.exe)",
       {R"(C:\Tools\msedge)", R"(C:\Tools\msedge.exe)", R"(C:\Odd;Dir\msedge)",
        R"(C:\Odd;Dir\msedge.exe)"}},
      {"msedge",
       {R"(C:\Tools\msedge)", R"(C:\Tools\msedge.exe)"},
       R"(C:\Tools\msedge)",
       {R"(C:\Tools\msedge)"}},
      // A name ending in ".exe" is never given a second one; the comparison is case-sensitive.
      {"chrome.exe",
       {},
       std::nullopt,
       {R"(C:\Tools\chrome.exe)", R"(C:\Odd;Dir\chrome.exe)", R"(C:\Bin\chrome.exe)"}},
      {"CHROME.EXE",
       {R"(C:\Bin\CHROME.EXE.exe)"},
       R"(C:\Bin\CHROME.EXE.exe)",
       {R"(C:\Tools\CHROME.EXE)", R"(C:\Tools\CHROME.EXE.exe)", R"(C:\Odd;Dir\CHROME.EXE)",
        R"(C:\Odd;Dir\CHROME.EXE.exe)", R"(C:\Bin\CHROME.EXE)", R"(C:\Bin\CHROME.EXE.exe)"}},
      // Shorter than ".exe" itself: the suffix is still added.
      {"vl",
       {R"(C:\Tools\vl.exe)"},
       R"(C:\Tools\vl.exe)",
       {R"(C:\Tools\vl)", R"(C:\Tools\vl.exe)"}},
      // Absolute names and names with a backslash are tested as they stand, nothing else.
      {R"(C:\Program Files\Google\Chrome\Application\chrome.exe)",
       {R"(C:\Program Files\Google\Chrome\Application\chrome.exe)"},
       R"(C:\Program Files\Google\Chrome\Application\chrome.exe)",
       {R"(C:\Program Files\Google\Chrome\Application\chrome.exe)"}},
      {R"(tools\brave)", {R"(C:\Tools\tools\brave)"}, std::nullopt, {R"(tools\brave)"}},
      {"D:/Apps/mpv", {}, std::nullopt, {"D:/Apps/mpv"}},
      {R"(\\server\share\msedge)", {}, std::nullopt, {R"(\\server\share\msedge)"}},
      // A forward slash alone does not make a name stand by itself.
      {"apps/mpv",
       {R"(C:\Bin\apps/mpv.exe)"},
       R"(C:\Bin\apps/mpv.exe)",
       {R"(C:\Tools\apps/mpv)", R"(C:\Tools\apps/mpv.exe)", R"(C:\Odd;Dir\apps/mpv)",
        R"(C:\Odd;Dir\apps/mpv.exe)", R"(C:\Bin\apps/mpv)", R"(C:\Bin\apps/mpv.exe)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFiles fs{c.files, {}};
    EXPECT_EQ(find(fs, c.name, Platform::Windows, path), c.found);
    EXPECT_EQ(fs.asked, c.asked);
  }
}

TEST(FindInPath, UnsetSearchPathFindsOnlyNamesThatStandAlone) {
  FakeFiles fs{{"msedge", "msedge.exe", R"(C:\x\msedge.exe)", "/usr/bin/chromium"}, {}};
  EXPECT_EQ(find(fs, "msedge", Platform::Windows, std::nullopt), std::nullopt);
  EXPECT_EQ(find(fs, "chromium", Platform::Linux, std::nullopt), std::nullopt);
  EXPECT_TRUE(fs.asked.empty());
  EXPECT_EQ(find(fs, R"(C:\x\msedge.exe)", Platform::Windows, std::nullopt), R"(C:\x\msedge.exe)");
  EXPECT_EQ(find(fs, "/usr/bin/chromium", Platform::Linux, std::nullopt), "/usr/bin/chromium");
}

TEST(FindInPath, PosixSearchPathAndNoSuffix) {
  FakeFiles fs{{"/opt/bin/vlc"}, {}};
  EXPECT_EQ(find(fs, "vlc", Platform::MacOS, "/usr/bin:/opt/bin/"), "/opt/bin/vlc");
  EXPECT_EQ(fs.asked, (std::vector<std::string>{"/usr/bin/vlc", "/opt/bin/vlc"}));
  fs.asked.clear();
  // No ".exe" outside Windows, and quotes are plain characters.
  EXPECT_EQ(find(fs, "iina", Platform::Linux, "/\"a\";/b"), std::nullopt);
  EXPECT_EQ(fs.asked, (std::vector<std::string>{"/\"a\";/b/iina"}));
  // A backslash is an ordinary character; a slash makes the name stand by itself.
  fs.asked.clear();
  EXPECT_EQ(find(fs, R"(a\b)", Platform::Linux, "/x"), std::nullopt);
  EXPECT_EQ(find(fs, "bin/vlc", Platform::Linux, "/opt"), std::nullopt);
  EXPECT_EQ(fs.asked, (std::vector<std::string>{R"(/x/a\b)", "bin/vlc"}));
}

// An empty or relative entry would be the current folder, or a folder under it, wherever
// the program happens to be started: such entries are never searched, on any platform.
TEST(FindInPath, OnlyFullPathEntriesAreSearched) {
  struct Case {
    Platform platform;
    std::string path;
    std::set<std::string> files;
    std::optional<std::string> found;
    std::vector<std::string> asked;
  };
  const std::set<std::string> windows_files = {"mpv",
                                               "mpv.exe",
                                               R"(.\mpv.exe)",
                                               R"(tools\mpv.exe)",
                                               R"(\Root\mpv.exe)",
                                               R"(C:rel\mpv.exe)",
                                               R"(C:\Bin\mpv.exe)"};
  const std::set<std::string> posix_files = {"mpv", "./mpv", "bin/mpv", "/opt/bin/mpv"};
  const std::vector<Case> cases = {
      {Platform::Windows,
       R"(;.;tools;"";\Root;C:rel;C:\Bin)",
       windows_files,
       R"(C:\Bin\mpv.exe)",
       {R"(C:\Bin\mpv)", R"(C:\Bin\mpv.exe)"}},
      {Platform::Windows,
       R"(C:\Bin;)",
       {"mpv.exe"},
       std::nullopt,
       {R"(C:\Bin\mpv)", R"(C:\Bin\mpv.exe)"}},
      {Platform::Windows, ";;", windows_files, std::nullopt, {}},
      {Platform::Windows, "", windows_files, std::nullopt, {}},
      {Platform::Linux, "::.:bin:/opt/bin", posix_files, "/opt/bin/mpv", {"/opt/bin/mpv"}},
      {Platform::Linux, "/usr/bin:", posix_files, std::nullopt, {"/usr/bin/mpv"}},
      {Platform::MacOS, ".", posix_files, std::nullopt, {}},
      {Platform::Linux, "", posix_files, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    FakeFiles fs{c.files, {}};
    EXPECT_EQ(find(fs, "mpv", c.platform, c.path), c.found);
    EXPECT_EQ(fs.asked, c.asked);
  }
}

}  // namespace
}  // namespace omb_desktop::process
