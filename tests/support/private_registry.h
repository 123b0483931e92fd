#pragma once
// Windows: a registry of the test's own. For as long as it lives, HKEY_CURRENT_USER and
// HKEY_LOCAL_MACHINE of this process (only) stand for two fresh keys of its own, so that
// what a test writes there reaches neither the other tests running at the same time in
// the same Wine prefix nor anything after it; both roots are put back and the keys
// deleted when it ends.
#include "process/registry.h"

#include <string>
#include <string_view>

namespace omb_desktop::testing {

class PrivateRegistry {
 public:
  PrivateRegistry();
  ~PrivateRegistry();
  PrivateRegistry(const PrivateRegistry&) = delete;
  PrivateRegistry& operator=(const PrivateRegistry&) = delete;

  // Whether both roots were put in place.
  [[nodiscard]] bool valid() const { return valid_; }

  // Sets the default value of `key` under `root` to `text` (WTF-8): REG_EXPAND_SZ when
  // `expandable`, else REG_SZ. False when it could not be written.
  bool set_default(process::RegistryRoot root, std::string_view key, std::string_view text,
                   bool expandable = false);
  // Sets a value of another kind (a number) as the default value of `key`.
  bool set_default_number(process::RegistryRoot root, std::string_view key, unsigned long value);

 private:
  std::wstring base_;  // under the real HKEY_CURRENT_USER
  void* user_ = nullptr;
  void* machine_ = nullptr;
  bool valid_ = false;
};

}  // namespace omb_desktop::testing
