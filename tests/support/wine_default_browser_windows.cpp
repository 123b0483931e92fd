#include "support/wine_default_browser.h"

#include <windows.h>

namespace omb_desktop::testing {

namespace {

// Wine's own export that names the Linux file behind a Windows path; absent on Windows.
std::optional<std::string> unix_path(const std::filesystem::path& path) {
  using Convert = char*(__cdecl*)(const wchar_t*);
  HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  if (kernel == nullptr) return std::nullopt;
  auto convert = reinterpret_cast<Convert>(
      reinterpret_cast<void*>(::GetProcAddress(kernel, "wine_get_unix_file_name")));
  if (convert == nullptr) return std::nullopt;
  char* name = convert(path.c_str());
  if (name == nullptr) return std::nullopt;
  std::string out(name);
  ::HeapFree(::GetProcessHeap(), 0, name);
  return out;
}

std::vector<std::string> split_nul(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\0', start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

DefaultBrowserLog::DefaultBrowserLog() : log_(dir_ / "xdg-open.log") {
  if (auto target = unix_path(log_))
    env_ = std::make_unique<ScopedEnv>("OMB_FAKE_XDG_OPEN_LOG", *target);
}

std::vector<std::string> DefaultBrowserLog::addresses() const {
  std::error_code ec;
  if (!std::filesystem::exists(log_, ec)) return {};
  return split_nul(read_file(log_));
}

std::vector<std::string> DefaultBrowserLog::wait_for(std::size_t count,
                                                     std::chrono::milliseconds timeout) const {
  std::vector<std::string> found;
  wait_until([&] { return (found = addresses()).size() >= count; }, timeout);
  return found;
}

}  // namespace omb_desktop::testing
