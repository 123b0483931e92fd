#pragma once
// Whether anything is preloaded into the process: libraries named by LD_PRELOAD or
// /etc/ld.so.preload, or put in by the dynamic loader's own --preload, which wrap
// functions the program's libraries call (torsocks wraps connect() and the resolver). A
// library loaded at run time may look its own symbols up in its own dependencies first
// only when nothing is, or it would call past the wrappers.
#include <optional>
#include <string>
#include <vector>

namespace omb_desktop::core {

// One object of the process's link map.
struct LoadedObject {
  std::string path;                 // as the loader names it; the program's may be empty
  std::string soname;               // DT_SONAME, empty when it has none
  std::vector<std::string> needed;  // DT_NEEDED, in order
  bool vdso = false;                // the kernel's virtual shared object
};

// What the process was started with.
struct ProcessLoad {
  std::optional<std::string> ld_preload;  // LD_PRELOAD, when set
  // The text of /etc/ld.so.preload: empty when there is no such file, none when there
  // is one that cannot be read.
  std::optional<std::string> preload_file;
  std::vector<LoadedObject> objects;  // the link map in load order, the program first
  std::string libc;                   // the C library's soname
};

// True only when nothing at all is preloaded: LD_PRELOAD and /etc/ld.so.preload name no
// library (names are separated by blanks and colons, and the file's comments run from
// '#' to the end of the line), and every object loaded before the C library is the
// program, the vDSO or a library the program needs, directly or through the libraries
// it needs. The loader puts preloaded objects right after the program, before any
// library it needs; an unreadable preload file, or a link map without the C library,
// counts as preloaded.
[[nodiscard]] bool nothing_preloaded(const ProcessLoad& load);

}  // namespace omb_desktop::core
