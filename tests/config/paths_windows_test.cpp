#include "config/paths.h"

#include "core/utf16.h"
#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace omb_desktop::config {
namespace {

using testing::ScopedEnv;

std::wstring wide(std::u16string_view text) {
  return {text.begin(), text.end()};
}

// The settings live under %APPDATA% as Windows hands it over: any UTF-16 string, kept
// exactly (here with a non-ASCII letter and an unpaired surrogate); without it (or with an
// empty or relative one) %USERPROFILE%\AppData\Roaming, and HOME and XDG_CONFIG_HOME
// play no part.
TEST(Paths, WindowsSettingsLiveUnderAppData) {
  const ScopedEnv xdg("XDG_CONFIG_HOME", "C:\\xdg");
  const ScopedEnv home("HOME", "C:\\home");
  const std::u16string odd = std::u16string(u"C:\\Users\\J\u00F6rg") + char16_t{0xD800};
  {
    const ScopedEnv appdata("APPDATA", core::wtf8_from_utf16(odd));
    EXPECT_EQ(default_config_path().native(), wide(odd + u"\\Ombrevale\\desktop.json"));
  }
  {
    // An empty or relative %APPDATA% counts as unset: never a folder under the current one.
    const ScopedEnv profile("USERPROFILE", "C:\\Users\\b");
    for (const char* value : {"", "Roaming", "\\Roaming", "C:Roaming"}) {
      const ScopedEnv appdata("APPDATA", value);
      EXPECT_EQ(default_config_path().native(),
                L"C:\\Users\\b\\AppData\\Roaming\\Ombrevale\\desktop.json")
          << value;
    }
  }
  const ScopedEnv appdata("APPDATA", std::nullopt);
  {
    const ScopedEnv profile("USERPROFILE", "C:\\Users\\b");
    EXPECT_EQ(default_config_path().native(),
              L"C:\\Users\\b\\AppData\\Roaming\\Ombrevale\\desktop.json");
  }
  for (const std::optional<std::string>& value :
       {std::optional<std::string>(), std::optional<std::string>("b")}) {
    const ScopedEnv profile("USERPROFILE", value);
    EXPECT_EQ(default_config_path().native(), L".\\AppData\\Roaming\\Ombrevale\\desktop.json");
  }
}

}  // namespace
}  // namespace omb_desktop::config
