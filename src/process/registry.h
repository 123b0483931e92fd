#pragma once
// Reading the Windows registry: the default value of a key, as the App Paths keys hold the
// full path of a program that Windows' own "Run" finds by name.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace omb_desktop::process {

// The two roots a program is registered under: the user's own (HKEY_CURRENT_USER) and the
// machine's (HKEY_LOCAL_MACHINE).
enum class RegistryRoot { CurrentUser, LocalMachine };

// A text value as it is stored (WTF-8 of its UTF-16), without its terminating NUL.
struct RegistryText {
  std::string text{};
  bool expandable = false;  // REG_EXPAND_SZ: its %NAME% references are meant to be expanded

  bool operator==(const RegistryText&) const = default;
};

// The default value of `key` (a path of subkeys under `root`, "\"-separated) when it is a
// text (REG_SZ or REG_EXPAND_SZ, read as stored, nothing expanded); nothing when the key
// or the value is missing, of another type, or cannot be read. Windows reads the
// machine's keys in this program's own (64-bit) view; elsewhere there is no registry and
// nothing is ever found.
[[nodiscard]] std::optional<RegistryText> registry_default_value(RegistryRoot root,
                                                                 std::string_view key);

// The same question, asked of any registry: how the rules that use it are tested.
using RegistryLookup =
    std::function<std::optional<RegistryText>(RegistryRoot root, std::string_view key)>;

}  // namespace omb_desktop::process
