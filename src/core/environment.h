#pragma once
// Reading the process's environment. Values are native strings as core/path.h carries
// them: the bytes on POSIX systems, WTF-8 of the UTF-16 value on Windows.
#include "core/platform.h"

#include <optional>
#include <string>

namespace omb_desktop::core {

// The value of the environment variable `name`, or none when it is not set (an empty
// value is set, and returned as it is).
[[nodiscard]] std::optional<std::string> environment_variable(const char* name);

// A path taken from the environment: `value` when it is a full path on `platform`
// (is_absolute_path, core/path.h), else none. Unset, empty and relative values all count
// as unset, as the XDG rules have it for their folders: a relative value would name a
// different place in every folder the program is started from. Every folder or file the
// program takes from its environment goes through this one rule.
[[nodiscard]] std::optional<std::string> absolute_path_value(Platform platform,
                                                             std::optional<std::string> value);

// The variable `name` of this process, by that rule on this platform.
[[nodiscard]] std::optional<std::string> environment_path(const char* name);

}  // namespace omb_desktop::core
