#include "process/find_in_path.h"

#include "support/temp_dir.h"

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
       {R"(C:\Tools\msedge)", R"(C:\Tools\msedge.exe)", R"(C:\Odd;Dir\msedge)", R"(C:\Odd;Dir\msedge.exe)"}},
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
      {"vl", {R"(C:\Tools\vl.exe)"}, R"(C:\Tools\vl.exe)", {R"(C:\Tools\vl)", R"(C:\Tools\vl.exe)"}},
      // Absolute names and names with a backslash are tested as they stand, nothing else.
      {R"(C:\Program Files\Google\Chrome\Application\chrome.exe)",
       {R"(C:\Program Files\Google\Chrome\Application\chrome.exe)"},
       R"(C:\Program Files\Google\Chrome\Application\chrome.exe)",
       {R"(C:\Program Files\Google\Chrome\Application\chrome.exe)"}},
      {R"(tools\brave)", {R"(C:\Tools\tools\brave)"}, std::nullopt, {R"(tools\brave)"}},
      {"D:/Apps/mpv", {}, std::nullopt, {"D:/Apps/mpv"}},
      {R"(\\server\share\msedge)", {}, std::nullopt, {R"(\\server\share\msedge)"}},
      // A forward slash alone does not make a name stand by itself.
      {"apps/mpv", {R"(C:\Bin\apps/mpv.exe)"}, R"(C:\Bin\apps/mpv.exe)",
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

TEST(FindInPath, PosixSearchPathEmptyEntriesAndNoSuffix) {
  // An empty entry, at either end or in the middle, is the current folder.
  FakeFiles fs{{"./mpv", "/opt/bin/vlc"}, {}};
  EXPECT_EQ(find(fs, "mpv", Platform::Linux, "/usr/bin::/opt/bin"), "./mpv");
  EXPECT_EQ(fs.asked, (std::vector<std::string>{"/usr/bin/mpv", "./mpv"}));
  fs.asked.clear();
  EXPECT_EQ(find(fs, "vlc", Platform::MacOS, ":/opt/bin/"), "/opt/bin/vlc");
  EXPECT_EQ(fs.asked, (std::vector<std::string>{"./vlc", "/opt/bin/vlc"}));
  fs.asked.clear();
  // No ".exe" outside Windows, and quotes are plain characters.
  EXPECT_EQ(find(fs, "iina", Platform::Linux, "\"/a\";/b"), std::nullopt);
  EXPECT_EQ(fs.asked, (std::vector<std::string>{"\"/a\";/b/iina"}));
  // A backslash is an ordinary character; a slash makes the name stand by itself.
  fs.asked.clear();
  EXPECT_EQ(find(fs, R"(a\b)", Platform::Linux, "/x"), std::nullopt);
  EXPECT_EQ(find(fs, "bin/vlc", Platform::Linux, "/opt"), std::nullopt);
  EXPECT_EQ(fs.asked, (std::vector<std::string>{R"(/x/a\b)", "bin/vlc"}));
}

TEST(FindInPath, RealFilesFollowLinksAndSkipFoldersAndBrokenLinks) {
  testing::TempDir dir;
  for (const char* d : {"a", "b", "c", "d"}) std::filesystem::create_directories(dir / d);
  std::filesystem::create_directories(dir / "a" / "chromium");  // a folder is not a hit
  std::filesystem::create_symlink(dir / "nowhere", dir / "b" / "chromium");  // nor a broken link
  testing::write_file(dir / "real-chromium", "");
  std::filesystem::create_symlink(dir / "real-chromium", dir / "c" / "chromium");  // a link to a file is
  testing::write_file(dir / "d" / "chromium", "");
  const std::string path = (dir / "a").string() + ":" + (dir / "b").string() + ":" + (dir / "c").string() +
                           ":" + (dir / "d").string();

  EXPECT_EQ(find_in_path("chromium", Platform::Linux, path), dir / "c" / "chromium");
  EXPECT_EQ(find_in_path("brave", Platform::Linux, path), std::nullopt);
  EXPECT_EQ(find_in_path((dir / "c" / "chromium").string(), Platform::Linux, std::nullopt),
            dir / "c" / "chromium");
  EXPECT_EQ(find_in_path((dir / "a" / "chromium").string(), Platform::Linux, path), std::nullopt);
  // Beneath a file, asking fails (not a directory): a miss, not an error.
  EXPECT_EQ(find_in_path("x", Platform::Linux, (dir / "real-chromium").string()), std::nullopt);
  // A name with a NUL in it is a miss, not the program named by the text before the NUL.
  using namespace std::string_literals;
  for (const std::string& name :
       {"chromium\0-evil"s, (dir / "d" / "chromium").string() + "\0x"s, "\0"s}) {
    EXPECT_EQ(find_in_path(name, Platform::Linux, path), std::nullopt) << name.size();
  }
}

}  // namespace
}  // namespace omb_desktop::process
