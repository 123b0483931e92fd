#pragma once
// Loading a shared library at run time. A loaded library stays loaded until the process
// ends.
#include <expected>
#include <string>

namespace omb_desktop::client {

// The library's handle, or the system's description of why it could not be loaded.
[[nodiscard]] std::expected<void*, std::string> open_shared_library(const std::string& name);

// The address of `symbol` in the library, or null.
[[nodiscard]] void* find_symbol(void* library, const char* symbol);

}  // namespace omb_desktop::client
