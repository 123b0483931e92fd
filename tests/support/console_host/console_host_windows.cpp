// Runs a program on the console this one is attached to (a pseudo console that a test
// made), as a person starts it from a console window, and notes the console's output
// mode around it:
//   omb_console_host.exe <dir> <program> [<argument> ...]
// writes, in <dir>:
//   before  the output mode before the program starts, in hexadecimal;
//   during  the output mode at the moment <dir>\sample appears (the test makes it once
//           the program has drawn);
//   after   the output mode once the program has ended;
//   status  the program's exit code, in decimal.
// Each file is written whole (a temporary file, then a rename). Ctrl+C and Ctrl+Break on
// the console reach the program; this one stays to note the mode afterwards.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "support/whole_file_windows.h"

#include <string>

namespace {

using omb_desktop::testing::write_whole;

std::string mode_of(HANDLE console) {
  DWORD mode = 0;
  if (!::GetConsoleMode(console, &mode)) return "none";
  char text[16] = {};
  wsprintfA(text, "%lx", mode);
  return text;
}

// The command line of a program from its arguments, each quoted as the C runtime
// splits them (none of the tests' arguments holds a double quote).
std::wstring command_line(wchar_t** argv, int first, int count) {
  std::wstring line;
  for (int i = first; i < count; ++i) {
    if (i > first) line += L' ';
    line += L'"';
    line += argv[i];
    line += L'"';
  }
  return line;
}

bool exists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

BOOL WINAPI stay(DWORD) {
  return TRUE;
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (argv == nullptr || count < 3) return 2;
  const std::wstring dir = argv[1];

  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE input =
      ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherited, OPEN_EXISTING, 0, nullptr);
  HANDLE output =
      ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherited, OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE || output == INVALID_HANDLE_VALUE) return 3;
  write_whole(dir + L"\\before", mode_of(output));
  ::SetConsoleCtrlHandler(stay, TRUE);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION process{};
  std::wstring line = command_line(argv, 2, count);
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
    return 4;
  }
  bool sampled = false;
  while (::WaitForSingleObject(process.hProcess, 10) == WAIT_TIMEOUT) {
    if (!sampled && exists(dir + L"\\sample")) {
      write_whole(dir + L"\\during", mode_of(output));
      sampled = true;
    }
  }
  DWORD status = 0;
  ::GetExitCodeProcess(process.hProcess, &status);
  write_whole(dir + L"\\after", mode_of(output));
  write_whole(dir + L"\\status", std::to_string(status));
  return 0;
}
