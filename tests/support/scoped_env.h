#pragma once
// Sets or removes an environment variable of this process for the life of the value.
// Values are native strings as the program carries them (WTF-8 on Windows).
#include <optional>
#include <string>

namespace omb_desktop::testing {

class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Sets (or, with none, removes) a variable for good.
void set_env(const std::string& name, const std::optional<std::string>& value);

}  // namespace omb_desktop::testing
