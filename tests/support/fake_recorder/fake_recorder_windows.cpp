// A stand-in for a browser, player or opener on Windows, copied under the name it stands
// for ("msedge.exe") into a fake-program folder <dir>\bin. Each run records, in <dir>\log,
// under "<name>.<process id>.":
//   turn   its place among all runs recorded there, 0 for the first: each run claims the
//          next free folder "turn.<n>" in the log folder (making a folder is atomic);
//   first  the first word of its command line, as its starter wrote it;
//   args   the other arguments as the C runtime splits them, each followed by a NUL;
//   streams what its standard input, output and error lead to, one a line ("NUL",
//          "console", "pipe", "file", "none");
//   fds    "probe" when it inherited the probe handle: the handle named by the environment
//          variable OMB_FAKE_PROBE_HANDLE, if that handle is open here on the file named
//          by OMB_FAKE_PROBE_FILE.
// The arguments are written last. Then it does what <dir>\bin\<name>.then says: "wait"
// (until <dir>\log\release exists or the log folder is gone), or nothing.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "support/whole_file_windows.h"

#include <cwchar>
#include <optional>
#include <string>

namespace {

using omb_desktop::testing::write_whole;

std::string utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int needed =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(needed), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data(), needed, nullptr, nullptr);
  return out;
}

std::optional<std::wstring> environment(const wchar_t* name) {
  wchar_t buffer[4096];
  const DWORD length = ::GetEnvironmentVariableW(name, buffer, 4096);
  if (length == 0 || length >= 4096) return std::nullopt;
  return std::wstring(buffer, length);
}

bool exists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string stream_kind(DWORD which) {
  HANDLE handle = ::GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return "none";
  DWORD mode = 0;
  if (::GetConsoleMode(handle, &mode)) return "console";
  switch (::GetFileType(handle)) {
    case FILE_TYPE_CHAR:
      return "NUL";
    case FILE_TYPE_PIPE:
      return "pipe";
    case FILE_TYPE_DISK:
      return "file";
    default:
      return "unknown";
  }
}

bool same_file(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION x{};
  BY_HANDLE_FILE_INFORMATION y{};
  if (!::GetFileInformationByHandle(a, &x) || !::GetFileInformationByHandle(b, &y)) return false;
  return x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh &&
         x.nFileIndexLow == y.nFileIndexLow;
}

bool probe_inherited() {
  const auto value = environment(L"OMB_FAKE_PROBE_HANDLE");
  const auto file = environment(L"OMB_FAKE_PROBE_FILE");
  if (!value || !file) return false;
  HANDLE probe = reinterpret_cast<HANDLE>(
      static_cast<std::intptr_t>(std::wcstoll(value->c_str(), nullptr, 10)));
  DWORD flags = 0;
  if (!::GetHandleInformation(probe, &flags)) return false;
  HANDLE own =
      ::CreateFileW(file->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (own == INVALID_HANDLE_VALUE) return false;
  const bool same = same_file(probe, own);
  ::CloseHandle(own);
  return same;
}

}  // namespace

int main() {
  wchar_t module[MAX_PATH + 1] = {};
  const DWORD length = ::GetModuleFileNameW(nullptr, module, MAX_PATH);
  const std::wstring self(module, length);
  const std::size_t slash = self.find_last_of(L"\\/");
  const std::wstring bin = self.substr(0, slash);
  std::wstring name = self.substr(slash + 1);
  if (name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".exe") == 0)
    name.resize(name.size() - 4);
  const std::wstring log = bin.substr(0, bin.find_last_of(L"\\/")) + L"\\log";
  const std::wstring record =
      log + L"\\" + name + L"." + std::to_wstring(::GetCurrentProcessId()) + L".";

  unsigned turn = 0;
  while (!::CreateDirectoryW((log + L"\\turn." + std::to_wstring(turn)).c_str(), nullptr) &&
         ::GetLastError() == ERROR_ALREADY_EXISTS) {
    ++turn;
  }
  write_whole(record + L"turn", std::to_string(turn));

  std::string streams;
  for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    streams += stream_kind(which) + "\n";
  }
  write_whole(record + L"streams", streams);
  write_whole(record + L"fds", probe_inherited() ? "probe\n" : "");

  int count = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::string args;
  std::string first;
  for (int i = 0; argv != nullptr && i < count; ++i) {
    if (i == 0) {
      first = utf8(argv[0]);
    } else {
      args += utf8(argv[i]);
      args.push_back('\0');
    }
  }
  write_whole(record + L"first", first);
  write_whole(record + L"args", args);

  HANDLE then =
      ::CreateFileW((bin + L"\\" + name + L".then").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (then != INVALID_HANDLE_VALUE) {
    char text[16] = {};
    DWORD got = 0;
    ::ReadFile(then, text, sizeof text - 1, &got, nullptr);
    ::CloseHandle(then);
    if (std::string(text, got) == "wait") {
      while (!exists(log + L"\\release") && exists(log)) ::Sleep(20);
    }
  }
  return 0;
}
