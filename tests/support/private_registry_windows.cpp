/*
 * Makes a pair of keys per instance under the real HKEY_CURRENT_USER and points this process's two
 * predefined roots at them. Values are written through the stored handles, not the overridden
 * roots, and the destructor lifts the overrides before closing and deleting.
 */
#include "support/private_registry.h"

#include "core/utf16.h"

#include <windows.h>

#include <atomic>

namespace omb_desktop::testing {

namespace {

std::wstring wide(std::string_view text) {
  const std::u16string utf16 = core::utf16_from_wtf8(text);
  return {utf16.begin(), utf16.end()};
}

HKEY create_key(HKEY parent, const std::wstring& subkey) {
  HKEY key = nullptr;
  if (::RegCreateKeyExW(parent, subkey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return nullptr;
  }
  return key;
}

}  // namespace

PrivateRegistry::PrivateRegistry() {
  // Atomic so instances made on different threads still get distinct names; with the process id
  // this gives, e.g., "…\\4120-0", then "…\\4120-1".
  static std::atomic<unsigned> counter{0};
  base_ = L"Software\\omb-desktop-tests\\" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
          std::to_wstring(counter++);
  HKEY user = create_key(HKEY_CURRENT_USER, base_ + L"\\user");
  HKEY machine = create_key(HKEY_CURRENT_USER, base_ + L"\\machine");
  user_ = user;
  machine_ = machine;
  // Short-circuits: an override is tried only when both keys exist, and HKEY_LOCAL_MACHINE only
  // after HKEY_CURRENT_USER succeeded; valid_ is false otherwise.
  valid_ = user != nullptr && machine != nullptr &&
           ::RegOverridePredefKey(HKEY_CURRENT_USER, user) == ERROR_SUCCESS &&
           ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine) == ERROR_SUCCESS;
}

// Lifting the overrides first makes the deletions below address the real HKEY_CURRENT_USER and not
// the private user key.
PrivateRegistry::~PrivateRegistry() {
  ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
  if (user_ != nullptr) ::RegCloseKey(static_cast<HKEY>(user_));
  if (machine_ != nullptr) ::RegCloseKey(static_cast<HKEY>(machine_));
  ::RegDeleteTreeW(HKEY_CURRENT_USER, base_.c_str());
  ::RegDeleteKeyW(HKEY_CURRENT_USER, base_.c_str());
  // The common parent goes once no test holds a key under it (a key with subkeys stays).
  ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\omb-desktop-tests");
}

namespace {

// Opens or creates `key` under the given private root and writes its default (unnamed) value;
// false for a null root or any failure.
bool set_value(void* root, std::string_view key, DWORD type, const BYTE* data, DWORD size) {
  if (root == nullptr) return false;
  HKEY opened = create_key(static_cast<HKEY>(root), wide(key));
  if (opened == nullptr) return false;
  const bool written = ::RegSetValueExW(opened, nullptr, 0, type, data, size) == ERROR_SUCCESS;
  ::RegCloseKey(opened);
  return written;
}

}  // namespace

bool PrivateRegistry::set_default(process::RegistryRoot root, std::string_view key,
                                  std::string_view text, bool expandable) {
  // The size counts the terminating NUL: "abc" is (3 + 1) * 2 = 8 bytes.
  const std::wstring value = wide(text);
  return set_value(root == process::RegistryRoot::CurrentUser ? user_ : machine_, key,
                   expandable ? REG_EXPAND_SZ : REG_SZ,
                   reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

bool PrivateRegistry::set_default_number(process::RegistryRoot root, std::string_view key,
                                         unsigned long value) {
  const DWORD number = value;
  return set_value(root == process::RegistryRoot::CurrentUser ? user_ : machine_, key, REG_DWORD,
                   reinterpret_cast<const BYTE*>(&number), sizeof number);
}

}  // namespace omb_desktop::testing
