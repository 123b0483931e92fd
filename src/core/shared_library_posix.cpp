#include "core/shared_library.h"

#include <dlfcn.h>

namespace omb_desktop::core {

std::expected<void*, std::string> open_shared_library(const std::string& name) {
  void* handle = ::dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = ::dlerror();
    return std::unexpected(std::string(why != nullptr ? why : "unknown error"));
  }
  return handle;
}

void* find_symbol(void* library, const char* symbol) {
  return ::dlsym(library, symbol);
}

}  // namespace omb_desktop::core
