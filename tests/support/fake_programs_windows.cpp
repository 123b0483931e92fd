#include "support/fake_programs.h"

#include <windows.h>

#include <stdexcept>

namespace omb_desktop::testing {

namespace {

std::wstring wide(const std::string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int needed =
      ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (needed <= 0) throw std::runtime_error("not UTF-8: " + text);
  std::wstring out(static_cast<std::size_t>(needed), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, out.data(), needed);
  return out;
}

std::optional<std::string> get(const std::wstring& name) {
  const DWORD needed = ::GetEnvironmentVariableW(name.c_str(), nullptr, 0);
  if (needed == 0) {
    if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string();
  }
  std::wstring value(needed, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(name.c_str(), value.data(), needed);
  value.resize(length);
  const int size = static_cast<int>(value.size());
  const int bytes =
      ::WideCharToMultiByte(CP_UTF8, 0, value.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, value.data(), size, out.data(), bytes, nullptr, nullptr);
  return out;
}

// Both the C runtime's copy of the environment and the process's own, which programs
// started later inherit.
void put(const std::wstring& name, const std::optional<std::string>& value) {
  const std::wstring text = value ? wide(*value) : std::wstring();
  if (value && value->empty()) {
    // The C runtime cannot hold an empty value (it would remove the variable).
    ::SetEnvironmentVariableW(name.c_str(), L"");
    return;
  }
  ::_wputenv_s(name.c_str(), text.c_str());
  if (!value) ::SetEnvironmentVariableW(name.c_str(), nullptr);
}

}  // namespace

void FakePrograms::add_recorder(std::string_view name, std::string_view then) {
  const std::filesystem::path exe = bin_ / (std::string(name) + ".exe");
  std::filesystem::copy_file(OMB_FAKE_RECORDER_EXE, exe,
                             std::filesystem::copy_options::overwrite_existing);
  if (!then.empty()) write_file(bin_ / (std::string(name) + ".then"), then);
}

std::string FakePrograms::wait_for_release() const {
  return "wait";
}

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  old_ = get(wide(name_));
  put(wide(name_), value);
}

ScopedEnv::~ScopedEnv() {
  put(wide(name_), old_);
}

}  // namespace omb_desktop::testing
