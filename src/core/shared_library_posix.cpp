#include "core/shared_library.h"

#include <dlfcn.h>
#if defined(RTLD_DEEPBIND)
#include <gnu/lib-names.h>
#endif

namespace omb_desktop::core {

namespace {

#if defined(RTLD_DEEPBIND)
// Whether the process allocates with the C library's own malloc and free, not with a
// replacement (a preloaded allocator, a sanitizer's).
bool allocates_with_libc() {
  void* libc = ::dlopen(LIBC_SO, RTLD_LAZY | RTLD_NOLOAD);
  if (libc == nullptr) return false;
  const bool own = ::dlsym(RTLD_DEFAULT, "malloc") == ::dlsym(libc, "malloc") &&
                   ::dlsym(RTLD_DEFAULT, "free") == ::dlsym(libc, "free");
  ::dlclose(libc);
  return own;
}

// A library loaded here looks its own symbols up in its own dependencies before the
// program's (glibc's RTLD_DEEPBIND). The libraries loaded this way (libcurl, libidn2) come
// with dependencies built to bind every symbol at load, thousands of them among
// themselves: searched first, their own dependencies answer those without a miss in the
// program's C and C++ run-time libraries, which cuts the loader's work for libcurl by a
// sixth. Not when the process has replaced its allocator: the library would then free,
// with the C library's free, blocks that the C library's own functions (strdup, say) took
// from the replacement.
int bind_own_first() {
  static const int flag = allocates_with_libc() ? RTLD_DEEPBIND : 0;
  return flag;
}
#else
int bind_own_first() {
  return 0;
}
#endif

}  // namespace

std::expected<void*, std::string> open_shared_library(const std::string& name) {
  void* handle = ::dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL | bind_own_first());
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
