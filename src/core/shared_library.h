#pragma once
// Loading a shared library at run time, for the libraries only some jobs need. A loaded
// library stays loaded until the process ends.
#include <expected>
#include <string>

namespace omb_desktop::core {

// The library's handle, or the system's description of why it could not be loaded. Its
// functions are bound on their first call, so loading costs nothing for those never called.
[[nodiscard]] std::expected<void*, std::string> open_shared_library(const std::string& name);

// The address of `symbol` in the library, or null.
[[nodiscard]] void* find_symbol(void* library, const char* symbol);

}  // namespace omb_desktop::core
