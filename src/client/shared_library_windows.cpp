/*
 * Windows version of the shared-library calls: LoadLibraryA opens a library, GetProcAddress finds
 * a symbol, and a failed load reports the system's message for its error code.
 */
#include "client/shared_library.h"

#include <windows.h>

#include <system_error>

namespace omb_desktop::client {

std::expected<void*, std::string> open_shared_library(const std::string& name) {
  HMODULE module = ::LoadLibraryA(name.c_str());
  if (module == nullptr) {
    // GetLastError is read straight after the failed load, before any other call can change it.
    return std::unexpected(
        std::error_code(static_cast<int>(::GetLastError()), std::system_category()).message());
  }
  return reinterpret_cast<void*>(module);
}

void* find_symbol(void* library, const char* symbol) {
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), symbol));
}

}  // namespace omb_desktop::client
