// The windowed program, omb-desktopw.exe, as Windows starts it: the same command line as the
// console program; what it would print goes where it was redirected, or else into a message
// box that the user closes.
#include "app/expected_texts.h"
#include "core/utf16.h"
#include "support/locations.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <utility>

namespace omb_desktop::app {
namespace {

using namespace std::chrono_literals;
using testing::run_process;
using testing::TempDir;
using testing::write_file;

std::wstring wide(std::string_view text) {
  const std::u16string units = core::utf16_from_wtf8(text);
  return std::wstring(units.begin(), units.end());
}

std::string narrow(std::wstring_view units) {
  return core::wtf8_from_utf16(
      std::u16string_view(reinterpret_cast<const char16_t*>(units.data()), units.size()));
}

TEST(FrontWindows, TheWindowedProgramPrintsWhereItWasRedirectedAsTheConsoleOneDoes) {
  TempDir dir;
  const std::string broken = (dir / "broken.json").string();
  write_file(broken, "{");
  const std::vector<std::vector<std::string>> jobs = {
      {"--version"}, {"--help"},  {"--print-url", "--url", "https://example.org"},
      {"--energy"},  {"--bogus"}, {"--print-url", "--config", broken},
  };
  for (const auto& job : jobs) {
    std::vector<std::string> console = {OMB_DESKTOP_EXE}, windowed = {OMB_DESKTOPW_EXE};
    console.insert(console.end(), job.begin(), job.end());
    windowed.insert(windowed.end(), job.begin(), job.end());
    const auto expected = run_process(console);
    const auto actual = run_process(windowed);
    EXPECT_EQ(actual.status, expected.status) << job.front();
    EXPECT_EQ(actual.out, expected.out) << job.front();
    EXPECT_EQ(actual.err, expected.err) << job.front();
  }
  EXPECT_EQ(run_process({OMB_DESKTOPW_EXE, "--version"}).out, expected::kVersion);
}

// A program started as from a shortcut or Explorer: no console, no standard handles. It is
// ended, if it still runs, when the test is done with it.
struct Started {
  HANDLE process = nullptr;
  DWORD id = 0;
  Started() = default;
  Started(Started&& other) noexcept
      : process(std::exchange(other.process, nullptr)), id(other.id) {}
  Started& operator=(Started&&) = delete;
  ~Started() {
    if (process == nullptr) return;
    if (::WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
      ::TerminateProcess(process, 1);
      ::WaitForSingleObject(process, INFINITE);
    }
    ::CloseHandle(process);
  }
};

Started start_without_streams(const std::vector<std::string>& argv) {
  std::wstring line;
  for (const auto& arg : argv) {
    if (!line.empty()) line += L' ';
    line += L'"' + wide(arg) + L'"';
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                        nullptr, &startup, &info)) {
    ADD_FAILURE() << "cannot start " << argv.front() << ": error " << ::GetLastError();
    return {};
  }
  ::CloseHandle(info.hThread);
  Started started;
  started.process = info.hProcess;
  started.id = info.dwProcessId;
  return started;
}

struct Search {
  DWORD process = 0;
  HWND found = nullptr;
};

BOOL CALLBACK match_window(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner == search->process && ::IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK collect_static_text(HWND child, LPARAM data) {
  wchar_t class_name[64] = {};
  ::GetClassNameW(child, class_name, 64);
  if (::lstrcmpiW(class_name, L"Static") == 0) {
    wchar_t text[4096] = {};
    ::GetWindowTextW(child, text, 4096);
    if (text[0] != L'\0') reinterpret_cast<std::wstring*>(data)->append(text);
  }
  return TRUE;
}

struct Box {
  std::string title;
  std::string text;
};

// Waits for the message box of `process` to show (the process must not end first), reads
// it and presses its OK button.
std::optional<Box> read_and_close_message_box(const Started& started) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  Search search{.process = started.id};
  while (search.found == nullptr) {
    if (::WaitForSingleObject(started.process, 0) == WAIT_OBJECT_0) {
      DWORD status = 0;
      ::GetExitCodeProcess(started.process, &status);
      ADD_FAILURE() << "the program ended (status " << status << ") without showing a message box";
      return std::nullopt;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "no message box appeared";
      return std::nullopt;
    }
    // Polled: no event tells another process that a window appeared.
    ::EnumWindows(match_window, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) std::this_thread::sleep_for(50ms);
  }
  wchar_t title[256] = {};
  ::GetWindowTextW(search.found, title, 256);
  std::wstring text;
  ::EnumChildWindows(search.found, collect_static_text, reinterpret_cast<LPARAM>(&text));
  ::SendMessageW(::GetDlgItem(search.found, IDOK), BM_CLICK, 0, 0);
  return Box{narrow(title), narrow(text)};
}

int exit_status(const Started& started) {
  EXPECT_EQ(::WaitForSingleObject(started.process, 60000), WAIT_OBJECT_0);
  DWORD status = 0;
  ::GetExitCodeProcess(started.process, &status);
  return static_cast<int>(status);
}

// Wine shows windows, consoles' among them, only on an X display: `make windows-test` runs
// the tests on a private Xvfb.
bool have_display() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

TEST(FrontWindows, WithNowhereToPrintTheWindowedProgramShowsAMessageBox) {
  if (!have_display()) GTEST_SKIP() << "no X display (DISPLAY) for Wine to show windows on";
  TempDir dir;
  const std::string broken = (dir / "broken.json").string();
  write_file(broken, "{");
  // A failed job: the error report, and status 1 once the box is closed.
  const auto report = run_process({OMB_DESKTOP_EXE, "--print-url", "--config", broken}).err;
  ASSERT_TRUE(report.starts_with("Error: failed to parse config at ")) << report;
  {
    const Started failing =
        start_without_streams({OMB_DESKTOPW_EXE, "--print-url", "--config", broken});
    const auto box = read_and_close_message_box(failing);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, "Ombrevale");
    EXPECT_EQ(box->text, report.substr(0, report.size() - 1));
    EXPECT_EQ(exit_status(failing), 1);
  }
  // A result: the version, and status 0.
  {
    const Started version = start_without_streams({OMB_DESKTOPW_EXE, "--version"});
    const auto box = read_and_close_message_box(version);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, "Ombrevale");
    EXPECT_EQ(box->text + "\n", expected::kVersion);
    EXPECT_EQ(exit_status(version), 0);
  }
}

void type_into_console(std::wstring_view keys) {
  const HANDLE input =
      ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(input, INVALID_HANDLE_VALUE) << ::GetLastError();
  std::vector<INPUT_RECORD> records;
  for (wchar_t key : keys) {
    for (BOOL down : {TRUE, FALSE}) {
      INPUT_RECORD record{};
      record.EventType = KEY_EVENT;
      record.Event.KeyEvent.bKeyDown = down;
      record.Event.KeyEvent.wRepeatCount = 1;
      record.Event.KeyEvent.wVirtualKeyCode = key == L'\r' ? VK_RETURN : 0;
      record.Event.KeyEvent.uChar.UnicodeChar = key;
      records.push_back(record);
    }
  }
  DWORD written = 0;
  EXPECT_TRUE(
      ::WriteConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &written));
  EXPECT_EQ(written, records.size());
  ::CloseHandle(input);
}

// Started from a shortcut, the windowed program has no console; the terminal browser gets
// one of its own, reads the keys typed there and ends when told.
TEST(FrontWindows, TheWindowedProgramsTerminalBrowserGetsAConsoleOfItsOwn) {
  if (!have_display()) GTEST_SKIP() << "no X display (DISPLAY) for Wine to show windows on";
  TempDir dir;
  // Nothing listens on port 9: the browser reports that and waits for keys.
  const Started browser =
      start_without_streams({OMB_DESKTOPW_EXE, "--tui", "--url", "http://127.0.0.1:9", "--config",
                             (dir / "desktop.json").string()});
  ASSERT_NE(browser.process, nullptr);
  // Its console, once it has one; polled, as nothing tells another process of it.
  ::FreeConsole();
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!::AttachConsole(browser.id)) {
    ASSERT_NE(::WaitForSingleObject(browser.process, 0), WAIT_OBJECT_0)
        << "the browser ended (status " << exit_status(browser) << ") without a console";
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the browser has no console";
    std::this_thread::sleep_for(50ms);
  }
  type_into_console(L"q\r");
  ::FreeConsole();
  EXPECT_EQ(exit_status(browser), 0);
}

}  // namespace
}  // namespace omb_desktop::app
