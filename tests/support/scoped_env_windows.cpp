/*
 * Converts the name and value from WTF-8 to UTF-16 and sets the variable with
 * SetEnvironmentVariableW, passing a null value pointer to remove it.
 */
#include "support/scoped_env.h"

#include "core/utf16.h"

#include <windows.h>

namespace omb_desktop::testing {

void set_env(const std::string& name, const std::optional<std::string>& value) {
  // WTF-8 lets names and values with unpaired surrogates round-trip to the UTF-16 that Windows
  // uses.
  const std::u16string wide_name = core::utf16_from_wtf8(name);
  const std::u16string wide_value = value ? core::utf16_from_wtf8(*value) : std::u16string();
  ::SetEnvironmentVariableW(reinterpret_cast<const wchar_t*>(wide_name.c_str()),
                            value ? reinterpret_cast<const wchar_t*>(wide_value.c_str()) : nullptr);
}

}  // namespace omb_desktop::testing
