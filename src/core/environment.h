#pragma once
// Reading the process's environment. Values are native strings as core/path.h carries
// them: the bytes on POSIX systems, WTF-8 of the UTF-16 value on Windows.
#include <optional>
#include <string>

namespace omb_desktop::core {

// The value of the environment variable `name`, or none when it is not set (an empty
// value is set, and returned as it is).
[[nodiscard]] std::optional<std::string> environment_variable(const char* name);

}  // namespace omb_desktop::core
