#include "process/process.h"

#include "core/path.h"
#include "process/openers.h"
#include "process/windows_command.h"
#include "support/descendants.h"
#include "support/fake_programs.h"
#include "support/temp_dir.h"
#include "support/wine_default_browser.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace omb_desktop::process {
namespace {

using namespace std::chrono_literals;
using testing::DefaultBrowserLog;
using testing::FakePrograms;
using testing::ScopedEnv;
using testing::TempDir;

const std::vector<std::string> kNulStreams = {"NUL", "NUL", "NUL"};

TEST(StartChildWindows, ArgumentsArriveAsTheyWereGiven) {
  FakePrograms fakes;
  fakes.add_recorder("echo args");
  const std::vector<std::string> args = {
      "plain",
      "two words",
      "",
      R"(say "hi")",
      R"(")",
      R"(C:\dir\)",
      R"(C:\dir with space\)",
      R"(a\\"b c)",
      R"(\\server\share\)",
      "tab\there",
      "Gr\u00fc\u00dfe \u6771\u4eac",
      "a&b|c<d>e^f%PATH%!x!",
  };
  // By its full path (with a blank in it), then by its name on PATH.
  const std::string full = core::native_bytes(fakes.bin() / "echo args.exe");
  auto child = start_child(Command{.program = full, .args = args});
  ASSERT_TRUE(child.has_value()) << child.error().message();
  EXPECT_EQ(wait_for_child(*child), (ChildEnd{.signalled = false, .code = 0}));
  {
    ScopedEnv path("PATH", core::native_bytes(fakes.bin()));
    auto by_name = start_child(Command{.program = "echo args", .args = {"x"}});
    ASSERT_TRUE(by_name.has_value()) << by_name.error().message();
    EXPECT_EQ(wait_for_child(*by_name), (ChildEnd{.signalled = false, .code = 0}));
  }
  const auto runs = fakes.runs("echo args");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].args, args);
  EXPECT_EQ(runs[0].first_word, full);
  EXPECT_EQ(runs[1].args, (std::vector<std::string>{"x"}));
  EXPECT_EQ(runs[1].first_word, "echo args");  // the name as given, not where it was found
}

// An inheritable handle of this process on a file of its own: what a child would get if
// every inheritable handle were handed on.
class InheritableProbe {
 public:
  explicit InheritableProbe(const std::filesystem::path& file) {
    SECURITY_ATTRIBUTES inheritable{.nLength = sizeof(SECURITY_ATTRIBUTES),
                                    .lpSecurityDescriptor = nullptr,
                                    .bInheritHandle = TRUE};
    handle_ = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    value_ = std::make_unique<ScopedEnv>("OMB_FAKE_PROBE_HANDLE",
                                         std::to_string(reinterpret_cast<std::intptr_t>(handle_)));
    file_ = std::make_unique<ScopedEnv>("OMB_FAKE_PROBE_FILE", core::native_bytes(file));
  }
  ~InheritableProbe() { ::CloseHandle(handle_); }
  InheritableProbe(const InheritableProbe&) = delete;
  InheritableProbe& operator=(const InheritableProbe&) = delete;
  [[nodiscard]] bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  std::unique_ptr<ScopedEnv> value_;
  std::unique_ptr<ScopedEnv> file_;
};

TEST(StartChildWindows, ChildrenGetTheNullDeviceAndNoOtherHandle) {
  TempDir dir;
  FakePrograms fakes;
  fakes.add_recorder("control");
  fakes.add_recorder("browser");
  fakes.add_recorder("player");
  const InheritableProbe probe(dir / "probe");
  ASSERT_TRUE(probe.valid());

  // The control: started the plain way, handing on every inheritable handle, the recorder
  // does see the probe.
  std::wstring line = L"control";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(::CreateProcessW((fakes.bin() / "control.exe").c_str(), line.data(), nullptr, nullptr,
                               TRUE, 0, nullptr, nullptr, &startup, &info));
  ::WaitForSingleObject(info.hProcess, INFINITE);
  ::CloseHandle(info.hProcess);
  ::CloseHandle(info.hThread);
  const auto control = fakes.runs("control");
  ASSERT_EQ(control.size(), 1u);
  EXPECT_EQ(control[0].descriptors, (std::vector<std::string>{"probe"}));

  auto child = start_child(core::native_bytes(fakes.bin() / "browser.exe"), {"a"});
  ASSERT_TRUE(child.has_value()) << child.error().message();
  (void)wait_for_child(*child);
  ASSERT_TRUE(start_detached(core::native_bytes(fakes.bin() / "player.exe"), {"b"}).has_value());
  for (const char* name : {"browser", "player"}) {
    SCOPED_TRACE(name);
    const auto runs = fakes.wait_for_runs(name, 1, 10s);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].descriptors.empty());
    EXPECT_EQ(runs[0].streams, kNulStreams);
  }
}

TEST(StartDetachedWindows, ReturnsAtOnceWhileTheProgramRunsOn) {
  FakePrograms fakes;
  fakes.add_recorder("mpv", fakes.wait_for_release());
  ScopedEnv path("PATH", core::native_bytes(fakes.bin()));
  const auto started_at = std::chrono::steady_clock::now();
  auto started = spawn_local_media_player("https://cdn.example.org/a.m3u8?x=1&y=2");
  ASSERT_TRUE(started.has_value()) << started.error().message();
  EXPECT_TRUE(*started);
  const auto runs = fakes.wait_for_runs("mpv", 1, 10s);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_LT(std::chrono::steady_clock::now() - started_at, 10s);
  EXPECT_EQ(runs[0].first_word, "mpv");
  EXPECT_EQ(runs[0].args, (std::vector<std::string>{"--really-quiet", "--force-window=yes",
                                                    "https://cdn.example.org/a.m3u8?x=1&y=2"}));
  fakes.release();
}

TEST(StartChildWindows, WhatCannotStartIsSpawnNamingTheProgram) {
  using namespace std::string_literals;
  const testing::Descendants spawned;
  FakePrograms fakes;
  fakes.add_recorder("prog");
  ScopedEnv path("PATH", core::native_bytes(fakes.bin()));
  const std::string not_found =
      std::error_code(ERROR_FILE_NOT_FOUND, std::system_category()).message();
  auto missing = start_child("no-such-program", {});
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().kind, ProcessError::Kind::Spawn);
  EXPECT_EQ(missing.error().message(), "failed to start 'no-such-program': " + not_found);
  auto detached = start_detached("no-such-program", {});
  ASSERT_FALSE(detached.has_value());
  EXPECT_EQ(detached.error().message(), "failed to start 'no-such-program': " + not_found);

  const auto refused = [](const auto& started) {
    return !started.has_value() && started.error().kind == ProcessError::Kind::Spawn &&
           started.error().os_error == std::errc::invalid_argument;
  };
  EXPECT_TRUE(refused(start_child("prog", {"ok", "a\0b"s})));
  EXPECT_TRUE(refused(start_child("prog", {"not UTF-8 \xFF"})));
  EXPECT_TRUE(refused(start_child("pr\"og", {})));
  ASSERT_TRUE(spawned.wait_until_all_ended(10s));
  EXPECT_TRUE(fakes.runs("prog").empty());
}

// A program planted in the current folder never stands in for the one on PATH, whatever
// empty or relative entries PATH holds.
TEST(StartChildWindows, NeverRunsAProgramFromTheCurrentFolder) {
  const testing::Descendants spawned;
  FakePrograms fakes;
  FakePrograms planted;
  fakes.add_recorder("mpv");
  planted.add_recorder("mpv");
  planted.add_recorder("vlc");
  const std::string bin = core::native_bytes(fakes.bin());
  const std::vector<std::string> paths = {";" + bin, ".;" + bin, R"(..\bin;)" + bin,
                                          R"(;;"";)" + bin};
  struct InFolder {
    std::filesystem::path before = std::filesystem::current_path();
    explicit InFolder(const std::filesystem::path& dir) { std::filesystem::current_path(dir); }
    ~InFolder() { std::filesystem::current_path(before); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;
  };
  std::optional<InFolder> in_planted(std::in_place, planted.bin());
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const ScopedEnv env("PATH", path);
    auto child = start_child("mpv", {"x"});
    if (child) {
      (void)wait_for_child(*child);
    } else {
      ADD_FAILURE() << child.error().message();
    }
    // Only the planted one has this name: nothing is found.
    auto missing = start_detached("vlc", {});
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().os_error,
              std::error_code(ERROR_FILE_NOT_FOUND, std::system_category()));
  }
  in_planted.reset();
  ASSERT_TRUE(spawned.wait_until_all_ended(10s));
  EXPECT_EQ(fakes.runs("mpv").size(), paths.size());
  EXPECT_TRUE(planted.runs("mpv").empty());
  EXPECT_TRUE(planted.runs("vlc").empty());
}

// Runs `bat` through the system's interpreter and waits for it: what the system would do
// if it were started as a program.
void run_through_interpreter(const std::filesystem::path& bat) {
  wchar_t system[MAX_PATH + 1] = {};
  ASSERT_GT(::GetSystemDirectoryW(system, MAX_PATH), 0u);
  const std::wstring cmd = std::wstring(system) + L"\\cmd.exe";
  std::wstring line = L"cmd /d /c \"" + bat.wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(::CreateProcessW(cmd.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                               nullptr, nullptr, &startup, &info));
  ::WaitForSingleObject(info.hProcess, INFINITE);
  ::CloseHandle(info.hProcess);
  ::CloseHandle(info.hThread);
}

// A batch file runs through the command interpreter, which reads the whole command line as
// commands: it is never started, whether named by its path or found on PATH.
TEST(StartChildWindows, BatchFilesAreNeverStarted) {
  const testing::Descendants spawned;
  TempDir dir;
  FakePrograms fakes;
  const std::filesystem::path marker = dir / "marker";
  const std::string body = "@echo off\r\necho ran> \"" + core::native_bytes(marker) + "\"\r\n";
  for (const char* name : {"launch.bat", "launch.cmd", "LAUNCH2.BAT"}) {
    testing::write_file(fakes.bin() / name, body);
  }
  // The control: through the interpreter, the batch file does leave its marker.
  run_through_interpreter(fakes.bin() / "launch.bat");
  ASSERT_TRUE(std::filesystem::exists(marker));
  std::filesystem::remove(marker);

  ScopedEnv path("PATH", core::native_bytes(fakes.bin()));
  const std::string bin = core::native_bytes(fakes.bin());
  const std::vector<std::string> programs = {bin + R"(\launch.bat)", "launch.cmd", "LAUNCH2.BAT",
                                             bin + R"(\launch.bat.)"};
  for (const std::string& program : programs) {
    SCOPED_TRACE(program);
    const std::string message = "refusing to start '" + program +
                                "': a batch file would run through the command interpreter";
    const Command command{.program = program, .args = {"https://example.org/?a=1&calc&"}};
    auto child = start_child(command);
    ASSERT_FALSE(child.has_value());
    EXPECT_EQ(child.error().kind, ProcessError::Kind::BatchFile);
    EXPECT_EQ(child.error().message(), message);
    EXPECT_TRUE(child.error().causes().empty());
    auto detached = start_detached(command);
    ASSERT_FALSE(detached.has_value());
    EXPECT_EQ(detached.error().message(), message);
  }
  ASSERT_TRUE(spawned.wait_until_all_ended(30s));
  EXPECT_FALSE(std::filesystem::exists(marker));
}

// Escapes %XX decoded: Wine's bridge to xdg-open writes some characters that way (a
// blank, | < > ^), and the opener writes a double quote so; the resource is the same.
std::string percent_decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    if (text[i] == '%' && i + 2 < text.size() + 0 && hex(text[i + 1]) && hex(text[i + 2])) {
      out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// The default-browser opener goes through the command interpreter; what reaches the
// default browser (here Wine's bridge to xdg-open) is the address, whole and literal.
TEST(InterpreterWindows, TheDefaultBrowserGetsEveryAddressWhole) {
  DefaultBrowserLog browser;
  if (!browser.available()) GTEST_SKIP() << "needs Wine's bridge to the Linux default browser";
  const std::string site = "https://example.org/" + browser.token();
  const std::vector<std::string> cases = {
      site + "?tv=1&app=desktop&profile=kid",
      site + "/a|b",
      site + "/<a>",
      site + "/^x^",
      // (Wine's bridge turns a "%" that starts no escape into something else, and
      // expands %NAME%: the test below checks the interpreter's part in that.)
      site + "?q=%25PATH%25&r=%41%42",
      site + "?q=\"&calc.exe&\"",
      site + "/a b",
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i]);
    auto started = start_detached(interpreter_start_command(cases[i]));
    ASSERT_TRUE(started.has_value()) << started.error().message();
    const auto seen = browser.wait_for(i + 1, 30s);
    ASSERT_EQ(seen.size(), i + 1)
        << "is tests/support/fake_xdg_open first on the Linux PATH (run through ctest)?";
    EXPECT_EQ(percent_decoded(seen[i]), percent_decoded(cases[i])) << seen[i];
  }
}

// Wine's shell expands %NAME% of defined variables in what it hands to xdg-open, after the
// interpreter; so the interpreter's own reading is checked on its own, by echoing the
// quoted address into a file.
TEST(InterpreterWindows, ThePercentSignsOfTheQuotedAddressNeverExpand) {
  TempDir dir;
  const std::string address =
      "https://example.org/?a=%PATH%&b=%cd%&c=%PATH:~0,2%&d=100%&e=%%cd:~,%";
  const std::filesystem::path out = dir / "echo.txt";
  std::wstring line = L"cmd /d /e:on /v:off /c echo " +
                      std::filesystem::path(quote_for_interpreter(address)).wstring() + L">\"" +
                      out.wstring() + L"\"";
  wchar_t system[MAX_PATH + 1] = {};
  ASSERT_GT(::GetSystemDirectoryW(system, MAX_PATH), 0u);
  const std::wstring cmd = std::wstring(system) + L"\\cmd.exe";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(::CreateProcessW(cmd.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                               nullptr, nullptr, &startup, &info));
  ::WaitForSingleObject(info.hProcess, INFINITE);
  ::CloseHandle(info.hProcess);
  ::CloseHandle(info.hThread);
  std::string echoed = testing::read_file(out);
  while (!echoed.empty() &&
         (echoed.back() == '\n' || echoed.back() == '\r' || echoed.back() == ' '))
    echoed.pop_back();
  EXPECT_EQ(echoed, "\"" + address + "\"");
}

TEST(InterpreterWindows, RunsFromComSpecOrTheSystemFolderNeverFromTheCurrentFolder) {
  DefaultBrowserLog browser;
  if (!browser.available()) GTEST_SKIP() << "needs Wine's bridge to the Linux default browser";
  FakePrograms fakes;
  fakes.add_recorder("cmd");
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(fakes.bin());
  {
    // A cmd.exe in the current folder and on PATH, and a relative ComSpec: the system's
    // own interpreter still runs.
    ScopedEnv path("PATH", core::native_bytes(fakes.bin()));
    ScopedEnv comspec("ComSpec", "cmd.exe");
    const std::string address = "https://example.org/" + browser.token() + "?a=1&b=2";
    auto opened = open_in_browser(address);
    ASSERT_TRUE(opened.has_value()) << opened.error().message();
    EXPECT_EQ(browser.wait_for(1, 30s), (std::vector<std::string>{address}));
    EXPECT_TRUE(fakes.runs("cmd").empty());
  }
  std::filesystem::current_path(before);
  {
    // A full ComSpec is the interpreter; its command line is the interpreter's own text.
    ScopedEnv comspec("ComSpec", core::native_bytes(fakes.bin() / "cmd.exe"));
    auto opened = open_in_browser("https://example.org/?a=1&b=2");
    ASSERT_TRUE(opened.has_value()) << opened.error().message();
    const auto runs = fakes.wait_for_runs("cmd", 1, 10s);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].first_word, "cmd");
    EXPECT_EQ(runs[0].args, (std::vector<std::string>{"/d", "/e:on", "/v:off", "/c", "start", "",
                                                      "https://example.org/?a=1&b=2"}));
    EXPECT_EQ(runs[0].streams, kNulStreams);
  }
  {
    // Not startable: Spawn names the interpreter as "cmd".
    ScopedEnv comspec("ComSpec", core::native_bytes(fakes.bin() / "missing.exe"));
    auto failed = open_in_browser("https://example.org/");
    ASSERT_FALSE(failed.has_value());
    EXPECT_TRUE(failed.error().message().starts_with("failed to start 'cmd': "))
        << failed.error().message();
  }
}

}  // namespace
}  // namespace omb_desktop::process
