/*
 * Reads what the default browser was asked to open on a Windows test run: the constructor checks
 * once for Wine and builds a token from the process id, a per-process counter and the tick count.
 * addresses() rereads the shared log and keeps the complete entries that contain the token.
 * wait_for repeats that read through wait_until.
 */
#include "support/wine_default_browser.h"

#include "support/fake_programs.h"
#include "support/temp_dir.h"

#include <windows.h>

#include <atomic>
#include <filesystem>

namespace omb_desktop::testing {

namespace {

const std::filesystem::path kLog = R"(C:\omb-fake-xdg-open.log)";

// Wine's kernel32 exports functions of its own; Windows' does not.
bool under_wine() {
  HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  return kernel != nullptr && ::GetProcAddress(kernel, "wine_get_unix_file_name") != nullptr;
}

}  // namespace

DefaultBrowserLog::DefaultBrowserLog() : available_(under_wine()) {
  // Atomic and shared by every log in the process, so two logs made in the same tick still differ:
  // pid 1234, second log, tick 98765 gives "omb1234x2x98765".
  static std::atomic<unsigned> count{0};
  token_ = "omb" + std::to_string(::GetCurrentProcessId()) + "x" + std::to_string(++count) + "x" +
           std::to_string(::GetTickCount64());
}

std::vector<std::string> DefaultBrowserLog::addresses() const {
  std::error_code ec;
  if (!std::filesystem::exists(kLog, ec)) return {};
  const std::string text = read_file(kLog);
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\0', start);
    // An entry counts only once its '\0' is written; a tail without one is left for a later read.
    if (end == std::string::npos) break;  // still being written
    std::string address = text.substr(start, end - start);
    if (address.find(token_) != std::string::npos) out.push_back(std::move(address));
    start = end + 1;
  }
  return out;
}

std::vector<std::string> DefaultBrowserLog::wait_for(std::size_t count,
                                                     std::chrono::milliseconds timeout) const {
  std::vector<std::string> found;
  // Each check stores its read in found, so on timeout the last, shorter list is what comes back.
  wait_until([&] { return (found = addresses()).size() >= count; }, timeout);
  return found;
}

}  // namespace omb_desktop::testing
