#include "process/registry.h"

#include "core/utf16.h"

#include <windows.h>

#include <string>

namespace omb_desktop::process {

std::optional<RegistryText> registry_default_value(RegistryRoot root, std::string_view key) {
  // A NUL would end the key's name early and name another key.
  if (key.find('\0') != std::string_view::npos) return std::nullopt;
  const HKEY base = root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
  const std::u16string wide_key = core::utf16_from_wtf8(key);
  const auto* subkey = reinterpret_cast<const wchar_t*>(wide_key.c_str());
  // Texts only, as stored: an expandable one is expanded by the caller, from the
  // environment it is given.
  const DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
  // The value may grow between asking its size and reading it: ask again a few times.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0;
    DWORD size = 0;
    if (::RegGetValueW(base, subkey, nullptr, flags, &type, nullptr, &size) != ERROR_SUCCESS)
      return std::nullopt;
    std::u16string buffer(size / sizeof(char16_t) + 1, u'\0');
    size = static_cast<DWORD>(buffer.size() * sizeof(char16_t));
    const LSTATUS status =
        ::RegGetValueW(base, subkey, nullptr, flags, &type, buffer.data(), &size);
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) return std::nullopt;
    buffer.resize(size / sizeof(char16_t));
    // Only the terminating NULs go; one inside the text stays, for the caller to refuse.
    while (!buffer.empty() && buffer.back() == u'\0') buffer.pop_back();
    return RegistryText{.text = core::wtf8_from_utf16(buffer), .expandable = type == REG_EXPAND_SZ};
  }
  return std::nullopt;
}

}  // namespace omb_desktop::process
