#include "window/launcher.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace omb_desktop::window {
namespace {

using core::Platform;

// A host whose file system holds exactly `files`, and which remembers what it was asked.
struct FakeHost {
  std::set<std::string> files;
  std::vector<std::string> asked;
  LauncherHost host;

  FakeHost(Platform platform, std::optional<std::string> path_env, std::set<std::string> present)
      : files(std::move(present)) {
    host.platform = platform;
    host.path_env = std::move(path_env);
    host.is_file = [this](const std::filesystem::path& p) {
      asked.push_back(p.string());
      return files.contains(p.string());
    };
  }
};

config::DesktopConfig site(std::string base_url = "https://example.org") {
  config::DesktopConfig settings;
  settings.base_url = std::move(base_url);
  return settings;
}

LaunchOptions options_for(std::string config_path) {
  LaunchOptions options;
  options.config_path = std::move(config_path);
  return options;
}

TEST(BuildChromiumArgs, SixSevenOrEightSwitchesInOrder) {
  const std::vector<std::string> base = {
      "--app=https://example.org/?tv=1&app=desktop",
      "--window-size=1280,800",
      "--class=ombrevale-desktop",
      "--user-data-dir=/home/u/.config/ombrevale/browser-profile",
      "--no-first-run",
      "--no-default-browser-check",
  };
  auto args = [](bool vaapi, bool wayland) {
    return build_chromium_args("https://example.org/?tv=1&app=desktop", 1280, 800,
                               "/home/u/.config/ombrevale/browser-profile", vaapi, wayland);
  };
  EXPECT_EQ(args(false, false), base);
  EXPECT_EQ(args(false, true), base);
  auto x11 = base;
  x11.emplace_back("--enable-features=VaapiVideoDecoder");
  EXPECT_EQ(args(true, false), x11);
  auto wayland = base;
  wayland.emplace_back("--ozone-platform-hint=auto");
  wayland.emplace_back(
      "--enable-features=UseOzonePlatform,VaapiVideoDecoder,VaapiVideoDecodeLinuxGL,"
      "WaylandWindowDecorations");
  EXPECT_EQ(args(true, true), wayland);
}

TEST(ResolveWindowCommand, WindowsCandidatesInOrderAndProgramAsWritten) {
  const std::string path = R"(C:\Windows;C:\Apps)";
  // A blank preferred browser is ignored; the search starts with msedge.
  {
    FakeHost fake(Platform::Windows, path, {R"(C:\Apps\msedge.exe)"});
    auto settings = site();
    settings.preferred_browser = "  \t ";
    auto command =
        resolve_window_command(settings, options_for(R"(C:\cfg\desktop.json)"), fake.host);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->program, "msedge");  // not the path where it was found
    EXPECT_TRUE(command->wait_for_exit);
    EXPECT_FALSE(command->interpreter);
    EXPECT_EQ(fake.asked.front(), R"(C:\Windows\msedge)");
  }
  // A preferred browser that is missing is skipped silently; msedge comes next.
  {
    FakeHost fake(Platform::Windows, path, {R"(C:\Windows\msedge)"});
    auto settings = site();
    settings.preferred_browser = " vivaldi ";
    auto command = resolve_window_command(settings, options_for("desktop.json"), fake.host);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->program, "msedge");
    EXPECT_EQ(fake.asked.front(), R"(C:\Windows\vivaldi)");
  }
  // A preferred browser given as a full path becomes the program unchanged.
  {
    const std::string vivaldi = R"(D:\Portable\Vivaldi\vivaldi.exe)";
    FakeHost fake(Platform::Windows, path, {vivaldi, R"(C:\Apps\msedge.exe)"});
    auto settings = site();
    settings.preferred_browser = vivaldi;
    auto command = resolve_window_command(settings, options_for("desktop.json"), fake.host);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->program, vivaldi);
    EXPECT_EQ(fake.asked, (std::vector<std::string>{vivaldi}));  // later candidates not examined
  }
  // The fixed list in order: the full Edge paths before chrome, chrome before brave.
  {
    FakeHost fake(Platform::Windows, std::nullopt,
                  {R"(C:\Program Files\Microsoft\Edge\Application\msedge.exe)",
                   R"(C:\Program Files\Google\Chrome\Application\chrome.exe)"});
    auto command = resolve_window_command(site(), options_for("desktop.json"), fake.host);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->program, R"(C:\Program Files\Microsoft\Edge\Application\msedge.exe)");
    EXPECT_EQ(fake.asked, (std::vector<std::string>{
                              R"(C:\Program Files (x86)\Microsoft\Edge\Application\msedge.exe)",
                              R"(C:\Program Files\Microsoft\Edge\Application\msedge.exe)"}));
  }
}

// The command interpreter would read the launch address as commands: every "&" starts
// another one. A batch file found for any candidate ends the search with an error.
TEST(ResolveWindowCommand, WindowsRefusesBatchFilesAsTheWindow) {
  const std::string path = R"(C:\Windows;C:\Apps)";
  const std::set<std::string> files = {R"(C:\Apps\launch.cmd)", R"(D:\Tools\launch.BAT)",
                                       R"(C:\Apps\launch.bat)", R"(C:\Apps\msedge.exe)"};
  for (const std::string preferred :
       {R"(D:\Tools\launch.BAT)", "launch.cmd", R"(C:\Apps\launch.bat.)", "launch.bat"}) {
    SCOPED_TRACE(preferred);
    FakeHost fake(Platform::Windows, path, files);
    fake.files.insert(R"(C:\Apps\launch.bat.)");  // the name the system opens as launch.bat
    auto settings = site("https://example.org/x&calc&");
    settings.preferred_browser = preferred;
    auto refused = resolve_window_command(settings, options_for("desktop.json"), fake.host);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind, WindowError::Kind::BatchLauncher);
    EXPECT_EQ(refused.error().message(),
              "refusing to start '" + preferred +
                  "' as the window: a batch file would run through the command interpreter");
    EXPECT_TRUE(refused.error().causes().empty());
  }
  // A bare name is never completed with ".bat" or ".cmd": only ".exe" is added.
  FakeHost fake(Platform::Windows, path, files);
  auto settings = site();
  settings.preferred_browser = "launch";
  auto command = resolve_window_command(settings, options_for("desktop.json"), fake.host);
  ASSERT_TRUE(command.has_value());
  EXPECT_EQ(command->program, "msedge");
  // Elsewhere such a name is an ordinary program.
  FakeHost linux_host(Platform::Linux, "/usr/bin", {"/usr/bin/launch.bat"});
  settings.preferred_browser = "launch.bat";
  auto on_linux = resolve_window_command(settings, options_for("desktop.json"), linux_host.host);
  ASSERT_TRUE(on_linux.has_value());
  EXPECT_EQ(on_linux->program, "launch.bat");
}

// After every candidate of the search path and the fixed list, and before the default
// browser: the browsers' App Paths keys and their installers' folders, in the browsers'
// order, each started by the full path found. A key naming a batch file or a relative
// path is passed over, not refused.
TEST(ResolveWindowCommand, WindowsFindsInstalledBrowsersAfterEveryCandidate) {
  const std::string local = R"(C:\Users\ana\AppData\Local)";
  const std::string user_chrome = local + R"(\Google\Chrome\Application\chrome.exe)";
  const std::string user_brave = local + R"(\BraveSoftware\Brave-Browser\Application\brave.exe)";
  const std::string edge_key = process::app_paths_key("msedge");
  const std::string chrome_key = process::app_paths_key("chrome");
  std::map<std::pair<process::RegistryRoot, std::string>, std::string> keys;
  auto resolve = [&](std::set<std::string> files) {
    FakeHost fake(Platform::Windows, R"(C:\Windows)", std::move(files));
    fake.host.environment = [&](std::string_view name) -> std::optional<std::string> {
      if (name == "LOCALAPPDATA") return local;
      return std::nullopt;
    };
    fake.host.registry = [&](process::RegistryRoot root,
                             std::string_view key) -> std::optional<process::RegistryText> {
      const auto found = keys.find({root, std::string(key)});
      if (found == keys.end()) return std::nullopt;
      return process::RegistryText{.text = found->second};
    };
    return resolve_window_command(site(), options_for(R"(C:\cfg\desktop.json)"), fake.host);
  };

  // brave on the search path wins over Chrome installed per user.
  auto on_path = resolve({R"(C:\Windows\brave.exe)", user_chrome});
  ASSERT_TRUE(on_path.has_value());
  EXPECT_EQ(on_path->program, "brave");

  // Edge by the machine's key comes before Chrome and Brave in their folders.
  keys[{process::RegistryRoot::LocalMachine, edge_key}] = R"(D:\Edge\msedge.exe)";
  auto edge = resolve({user_brave, user_chrome, R"(D:\Edge\msedge.exe)"});
  ASSERT_TRUE(edge.has_value());
  EXPECT_EQ(edge->program, R"(D:\Edge\msedge.exe)");
  EXPECT_TRUE(edge->wait_for_exit);
  EXPECT_EQ(edge->args, on_path->args);  // the same window as a browser on the search path

  // A batch file or a relative path in a key is never the window: Chrome's folder follows.
  keys[{process::RegistryRoot::CurrentUser, edge_key}] = R"(D:\Edge\msedge.cmd)";
  keys[{process::RegistryRoot::LocalMachine, edge_key}] = "msedge.exe";
  keys[{process::RegistryRoot::LocalMachine, chrome_key}] = R"("D:\Chrome\launch.bat")";
  auto chrome = resolve(
      {user_brave, user_chrome, R"(D:\Edge\msedge.cmd)", "msedge.exe", R"(D:\Chrome\launch.bat)"});
  ASSERT_TRUE(chrome.has_value());
  EXPECT_EQ(chrome->program, user_chrome);

  auto brave = resolve({user_brave});
  ASSERT_TRUE(brave.has_value());
  EXPECT_EQ(brave->program, user_brave);

  auto fallback = resolve({});
  ASSERT_TRUE(fallback.has_value());
  EXPECT_EQ(fallback->program, "cmd");
  EXPECT_EQ(installed_launcher_names(Platform::Windows),
            (std::vector<std::string>{"msedge", "chrome", "brave"}));
  EXPECT_TRUE(installed_launcher_names(Platform::Linux).empty());
}

TEST(ResolveWindowCommand, TheAddressCarriesTvStartPathAndProfile) {
  FakeHost fake(Platform::Linux, "/usr/bin", {"/usr/bin/chromium"});
  auto settings = site("https://example.org/app");
  settings.profile = "kid 1";
  auto options = options_for("/c/desktop.json");
  options.tv = true;
  options.start_path = "shows";
  auto command = resolve_window_command(settings, options, fake.host);
  ASSERT_TRUE(command.has_value());
  EXPECT_EQ(command->args[0], "--app=https://example.org/shows?tv=1&app=desktop&profile=kid+1");
}

TEST(ResolveWindowCommand, WithoutABrowserTheDefaultBrowserOpensTheSiteWhereThereIsOne) {
  auto settings = site("https://example.org/?a=1&b=x|y");
  settings.profile = "p";
  FakeHost windows(Platform::Windows, R"(C:\Windows)", {});
  auto fallback = resolve_window_command(settings, options_for("desktop.json"), windows.host);
  ASSERT_TRUE(fallback.has_value());
  EXPECT_EQ(fallback->program, "cmd");
  EXPECT_FALSE(fallback->wait_for_exit);
  EXPECT_EQ(fallback->args.back(),
            "\"https://example.org/?a=1&b=x%%cd:~,%7Cy&app=desktop&profile=p\"");

  // Linux hands the address, whole, to xdg-open, and does not wait for it.
  FakeHost linux_host(Platform::Linux, "/usr/local/bin:/usr/bin", {"/usr/bin/xdg-open"});
  auto opener = resolve_window_command(settings, options_for("desktop.json"), linux_host.host);
  ASSERT_TRUE(opener.has_value());
  EXPECT_EQ(opener->program, "xdg-open");
  EXPECT_EQ(opener->args,
            std::vector<std::string>{"https://example.org/?a=1&b=x%7Cy&app=desktop&profile=p"});
  EXPECT_FALSE(opener->wait_for_exit);

  // Without even that, the error says what to install. macOS has no fallback.
  for (Platform platform : {Platform::Linux, Platform::MacOS}) {
    FakeHost none(platform, "/usr/bin:/bin", {});
    auto missing = resolve_window_command(settings, options_for("desktop.json"), none.host);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().kind, WindowError::Kind::NoLauncherFound);
    EXPECT_EQ(missing.error().message(), "no suitable browser or WebView launcher found on PATH");
    EXPECT_EQ(missing.error().causes(),
              std::vector<std::string>{launcher_install_advice(platform)});
  }
  EXPECT_NE(launcher_install_advice(Platform::Linux).find("xdg-utils"), std::string::npos);
  EXPECT_NE(launcher_install_advice(Platform::Linux).find("chromium"), std::string::npos);
}

// The default browser would open a local file, or hand another scheme to its program:
// it gets web addresses only, as the terminal browser's opener does.
TEST(ResolveWindowCommand, TheDefaultBrowserGetsWebAddressesOnly) {
  for (const std::string base :
       {"file:///etc/passwd", "ftp://example.org/pub", "smb://host/share"}) {
    for (Platform platform : {Platform::Windows, Platform::Linux}) {
      SCOPED_TRACE(base);
      FakeHost fake(platform, platform == Platform::Windows ? R"(C:\Windows)" : "/usr/bin",
                    {"/usr/bin/xdg-open"});
      auto refused = resolve_window_command(site(base), options_for("desktop.json"), fake.host);
      ASSERT_FALSE(refused.has_value());
      EXPECT_EQ(refused.error().kind, WindowError::Kind::Process);
      auto address = site(base).launch_url(false, std::nullopt);
      ASSERT_TRUE(address.has_value());
      EXPECT_EQ(refused.error().message(),
                "refusing to open '" + *address + "': not a web address");
    }
  }
  // A browser in application mode is still started on such an address.
  FakeHost chromium(Platform::Linux, "/usr/bin", {"/usr/bin/chromium"});
  auto window =
      resolve_window_command(site("file:///srv/site"), options_for("desktop.json"), chromium.host);
  ASSERT_TRUE(window.has_value());
  EXPECT_EQ(window->args.front(), "--app=file:///srv/site?app=desktop");
}

TEST(ResolveWindowCommand, LinuxFindsFlatpakBrowsersAfterPathAndBeforeTheDefaultBrowser) {
  const std::filesystem::path user = "/home/u/.local/share/flatpak/exports/bin";
  const std::filesystem::path system = "/var/lib/flatpak/exports/bin";
  const auto in = [](const std::filesystem::path& dir, std::string_view id) {
    return (dir / id).string();
  };
  auto resolve = [&](std::set<std::string> files, Platform platform = Platform::Linux) {
    files.insert("/usr/bin/xdg-open");
    FakeHost fake(platform, "/usr/bin", std::move(files));
    fake.host.flatpak_exports = {user, system};
    return resolve_window_command(site(), options_for("/c/desktop.json"), fake.host);
  };

  // A browser on PATH wins over any Flatpak; the Flatpaks come in the browsers' order, the
  // user's installation before the system's, and start by their full path, waited for.
  auto on_path = resolve({"/usr/bin/chromium-browser", in(system, "com.microsoft.Edge")});
  ASSERT_TRUE(on_path.has_value());
  EXPECT_EQ(on_path->program, "chromium-browser");

  auto flatpak = resolve({in(system, "com.google.Chrome"), in(user, "org.chromium.Chromium"),
                          in(user, "com.brave.Browser"), in(system, "com.brave.Browser")});
  ASSERT_TRUE(flatpak.has_value());
  EXPECT_EQ(flatpak->program, in(system, "com.google.Chrome"));
  EXPECT_TRUE(flatpak->wait_for_exit);
  EXPECT_EQ(flatpak->args.front(), "--app=https://example.org/?app=desktop");
  EXPECT_EQ(flatpak->args.at(2), "--class=ombrevale-desktop");

  auto brave = resolve({in(user, "com.brave.Browser"), in(system, "com.brave.Browser"),
                        in(user, "org.chromium.Chromium")});
  ASSERT_TRUE(brave.has_value());
  EXPECT_EQ(brave->program, in(user, "com.brave.Browser"));

  // Only Linux looks for Flatpaks.
  auto mac = resolve({in(user, "org.chromium.Chromium")}, Platform::MacOS);
  ASSERT_FALSE(mac.has_value());
  EXPECT_EQ(mac.error().kind, WindowError::Kind::NoLauncherFound);
}

TEST(ResolveWindowCommand, ABadBaseAddressStopsBeforeAnySearch) {
  FakeHost fake(Platform::Windows, R"(C:\Windows)", {R"(C:\Windows\msedge.exe)"});
  auto error = resolve_window_command(site("example.org"), options_for("desktop.json"), fake.host);
  ASSERT_FALSE(error.has_value());
  EXPECT_EQ(error.error().kind, WindowError::Kind::Config);
  EXPECT_TRUE(
      error.error().message().starts_with("configuration error: invalid base URL 'example.org': "))
      << error.error().message();
  ASSERT_FALSE(error.error().causes().empty());
  EXPECT_TRUE(error.error().causes().front().starts_with("invalid base URL 'example.org': "));
  EXPECT_TRUE(fake.asked.empty());
}

TEST(ResolveWindowCommand, LinuxOrderAndDisplaySwitches) {
  const std::vector<std::string> expected_order = {"microsoft-edge-stable",
                                                   "microsoft-edge",
                                                   "google-chrome-stable",
                                                   "google-chrome",
                                                   "brave-browser",
                                                   "brave",
                                                   "chromium",
                                                   "chromium-browser"};
  EXPECT_EQ(fixed_launcher_candidates(Platform::Linux), expected_order);

  FakeHost fake(Platform::Linux, "/usr/bin", {"/usr/bin/chromium", "/usr/bin/google-chrome"});
  fake.host.vaapi = true;
  fake.host.wayland = true;
  auto command = resolve_window_command(site(), options_for("/c/desktop.json"), fake.host);
  ASSERT_TRUE(command.has_value());
  EXPECT_EQ(command->program, "google-chrome");
  ASSERT_EQ(command->args.size(), 8u);
  EXPECT_EQ(command->args[6], "--ozone-platform-hint=auto");

  // The display switches concern Linux only.
  FakeHost mac(Platform::MacOS, std::nullopt,
               {"/Applications/Chromium.app/Contents/MacOS/Chromium"});
  mac.host.vaapi = true;
  auto on_mac = resolve_window_command(site(), options_for("/c/desktop.json"), mac.host);
  ASSERT_TRUE(on_mac.has_value());
  EXPECT_EQ(on_mac->program, "/Applications/Chromium.app/Contents/MacOS/Chromium");
  EXPECT_EQ(on_mac->args.size(), 6u);
}

}  // namespace
}  // namespace omb_desktop::window
