#include "core/environment.h"

#include "core/utf16.h"

#include <windows.h>

#include <string>

namespace omb_desktop::core {

// Windows keeps the environment in UTF-16; the value comes back as WTF-8, exactly.
std::optional<std::string> environment_variable(const char* name) {
  const std::u16string wide_name = utf16_from_wtf8(name);
  const auto* key = reinterpret_cast<const wchar_t*>(wide_name.c_str());
  std::wstring value(64, L'\0');
  while (true) {
    ::SetLastError(ERROR_SUCCESS);
    const DWORD n = ::GetEnvironmentVariableW(key, value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();  // set, and empty
    }
    if (n < value.size()) {
      value.resize(n);
      break;
    }
    value.resize(n);  // n counts the terminating NUL when the buffer was too small
  }
  return wtf8_from_utf16(std::u16string_view(reinterpret_cast<const char16_t*>(value.data()), value.size()));
}

}  // namespace omb_desktop::core
