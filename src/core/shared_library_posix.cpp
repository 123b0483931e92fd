#include "core/shared_library.h"

#include <dlfcn.h>
#if defined(RTLD_DEEPBIND)
#include "core/environment.h"
#include "core/file.h"
#include "core/preload.h"

#include <elf.h>
#include <gnu/lib-names.h>
#include <link.h>
#include <sys/auxv.h>

#include <cstdint>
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

// The name, soname and needed libraries of one loaded object, from its dynamic section.
LoadedObject describe(const dl_phdr_info& info, std::uintptr_t vdso_headers) {
  LoadedObject object;
  object.path = info.dlpi_name != nullptr ? info.dlpi_name : "";
  if (reinterpret_cast<std::uintptr_t>(info.dlpi_phdr) == vdso_headers) {
    object.vdso = true;
    return object;
  }
  const ElfW(Dyn)* dynamic = nullptr;
  for (ElfW(Half) i = 0; i < info.dlpi_phnum; ++i) {
    if (info.dlpi_phdr[i].p_type == PT_DYNAMIC) {
      dynamic = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + info.dlpi_phdr[i].p_vaddr);
    }
  }
  if (dynamic == nullptr) return object;
  std::uintptr_t strings = 0;
  for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL; ++d) {
    if (d->d_tag == DT_STRTAB) strings = d->d_un.d_ptr;
  }
  if (strings == 0) return object;
  // The loader rewrites the addresses of a writable dynamic section to where the object
  // lies; a read-only one keeps the addresses the object was linked at.
  if (strings < info.dlpi_addr) strings += info.dlpi_addr;
  const char* text = reinterpret_cast<const char*>(strings);
  for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL; ++d) {
    if (d->d_tag == DT_NEEDED) object.needed.emplace_back(text + d->d_un.d_val);
    if (d->d_tag == DT_SONAME) object.soname = text + d->d_un.d_val;
  }
  return object;
}

// The process as it was started: its preload lists and its link map.
ProcessLoad process_load() {
  ProcessLoad load;
  load.libc = LIBC_SO;
  load.ld_preload = environment_variable("LD_PRELOAD");
  auto file = read_text_file("/etc/ld.so.preload",
                             ReadRules{.regular_file_only = true, .at_most_1_mib = true});
  if (file) {
    load.preload_file = std::move(*file);
  } else if (file.error() == std::errc::no_such_file_or_directory) {
    load.preload_file = std::string();
  }
  struct Walk {
    ProcessLoad* load;
    std::uintptr_t vdso_headers;
  } walk{&load, 0};
  if (const auto vdso = ::getauxval(AT_SYSINFO_EHDR); vdso != 0) {
    walk.vdso_headers = vdso + reinterpret_cast<const ElfW(Ehdr)*>(vdso)->e_phoff;
  }
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto* w = static_cast<Walk*>(data);
        w->load->objects.push_back(describe(*info, w->vdso_headers));
        return 0;
      },
      &walk);
  return load;
}

// A library loaded here looks its own symbols up in its own dependencies before the
// program's (glibc's RTLD_DEEPBIND). The libraries loaded this way (libcurl, libidn2) come
// with dependencies built to bind every symbol at load, thousands of them among
// themselves: searched first, their own dependencies answer those without a miss in the
// program's C and C++ run-time libraries, which cuts the loader's work for libcurl by a
// sixth. Only when nothing is preloaded: a preloaded wrapper (torsocks' connect(), a
// replacement allocator) would be passed by, the library calling the C library's
// functions directly. Nor when the process has replaced its allocator, as a sanitizer
// linked into the program does: the library would then free, with the C library's free,
// blocks that the C library's own functions (strdup, say) took from the replacement.
int bind_own_first() {
  static const int flag =
      nothing_preloaded(process_load()) && allocates_with_libc() ? RTLD_DEEPBIND : 0;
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
