#include "core/shared_library.h"

#include <dlfcn.h>

// A library loaded here looks its own symbols up in its own dependencies before the
// program's (glibc's RTLD_DEEPBIND). The libraries loaded this way (libcurl, libidn2) come
// with dependencies built to bind every symbol at load, thousands of them among
// themselves: searched first, their own dependencies answer those without a miss in the
// program's C and C++ run-time libraries, which cuts the loader's work for libcurl by a
// sixth. AddressSanitizer refuses such libraries, so a sanitizer build loads them plainly.
#if defined(__SANITIZE_ADDRESS__)
#define OMB_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OMB_SANITIZED 1
#endif
#endif

#if defined(RTLD_DEEPBIND) && !defined(OMB_SANITIZED)
constexpr int kBindOwnFirst = RTLD_DEEPBIND;
#else
constexpr int kBindOwnFirst = 0;
#endif

namespace omb_desktop::core {

std::expected<void*, std::string> open_shared_library(const std::string& name) {
  void* handle = ::dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL | kBindOwnFirst);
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
