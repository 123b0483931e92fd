/*
 * Tests nothing_preloaded, which decides from a ProcessLoad whether any object was preloaded into
 * the process. A ProcessLoad holds the LD_PRELOAD value, the preload file's text (nullopt when
 * unreadable), the link map and the C library's soname. ordinary_link_map builds a plain program's
 * map. with_preloaded puts one more object after the vDSO, where preloaded objects appear. The
 * cases cover each list alone and then strangers in the map while both lists are empty.
 */
#include "core/preload.h"

#include <gtest/gtest.h>

namespace omb_desktop::core {
namespace {

// A program needing the C++ library and the C library, as the loader lays it out: the
// program, the vDSO, what the program needs in its order, what those need, the loader.
std::vector<LoadedObject> ordinary_link_map() {
  // Each entry gives a path, a soname, the names it needs and a flag set only on the vDSO. The
  // program itself has an empty path and soname, and its needs come first in loader order.
  return {
      {"", "", {"libstdc++.so.6", "libc.so.6"}, false},
      {"linux-vdso.so.1", "", {}, true},
      {"/lib/x86_64-linux-gnu/libstdc++.so.6", "libstdc++.so.6", {"libm.so.6", "libc.so.6"}},
      {"/lib/x86_64-linux-gnu/libc.so.6", "libc.so.6", {"ld-linux-x86-64.so.2"}},
      {"/lib/x86_64-linux-gnu/libm.so.6", "libm.so.6", {"libc.so.6"}},
      {"/lib64/ld-linux-x86-64.so.2", "ld-linux-x86-64.so.2", {}},
  };
}

// The same with `object` put in where the loader puts preloaded objects.
std::vector<LoadedObject> with_preloaded(LoadedObject object) {
  auto objects = ordinary_link_map();
  // Index 2 falls after the program and the vDSO and before libstdc++.
  objects.insert(objects.begin() + 2, std::move(object));
  return objects;
}

TEST(Preload, NothingPreloadedOnlyWhenNoListAndNoStrangerBeforeTheCLibrary) {
  const LoadedObject torsocks{
      "/usr/lib/x86_64-linux-gnu/torsocks/libtorsocks.so", "libtorsocks.so.0", {"libc.so.6"}};
  struct Case {
    const char* name;
    std::optional<std::string> ld_preload;
    std::optional<std::string> preload_file;
    std::vector<LoadedObject> objects;
    bool nothing;
  };
  // Spaces and colons separate LD_PRELOAD entries, and '#' starts a comment in the preload file,
  // even after ':'. An unreadable file gives false, since its list cannot be known. An inserted
  // object is harmless only when an earlier object names it as needed, by soname (libm) or,
  // lacking one, by file name. libwrap shares no needed name and counts as preloaded.
  const Case cases[] = {
      {"nothing at all", std::nullopt, "", ordinary_link_map(), true},
      {"empty LD_PRELOAD", "", "", ordinary_link_map(), true},
      {"LD_PRELOAD of separators only", " : :", "", ordinary_link_map(), true},
      {"LD_PRELOAD naming a library", "libtorsocks.so", "", ordinary_link_map(), false},
      {"LD_PRELOAD naming a library after separators", ": /x/wrap.so", "", ordinary_link_map(),
       false},
      {"preload file of comments and blanks", std::nullopt,
       "# none for now\n  \t\n:# /usr/lib/wrap.so\n", ordinary_link_map(), true},
      {"preload file naming a library", std::nullopt, "# wrapper\n/usr/lib/wrap.so # all\n",
       ordinary_link_map(), false},
      {"preload file naming a library without a final line feed", std::nullopt, "wrap.so",
       ordinary_link_map(), false},
      {"unreadable preload file", std::nullopt, std::nullopt, ordinary_link_map(), false},
      // ld.so --preload: no list names it, the link map shows it.
      {"a stranger before the C library", std::nullopt, "", with_preloaded(torsocks), false},
      {"a library the program needs only through another", std::nullopt, "",
       with_preloaded({"/lib/x86_64-linux-gnu/libm.so.6", "libm.so.6", {"libc.so.6"}}), true},
      {"a needed library known by its file name only", std::nullopt, "",
       with_preloaded({"/opt/lib/libm.so.6", "", {}}), true},
      {"a library of the same soname that nothing needs", std::nullopt, "",
       with_preloaded({"/tmp/libwrap.so", "libwrap.so", {"libc.so.6"}}), false},
      {"objects loaded after the C library (dlopen)", std::nullopt, "",
       [] {
         auto objects = ordinary_link_map();
         // An object after the C library is ignored, as dlopen loads it after startup.
         objects.push_back({"/usr/lib/libcurl.so.4", "libcurl.so.4", {}});
         return objects;
       }(),
       true},
      {"no C library in the link map", std::nullopt, "",
       [] {
         auto objects = ordinary_link_map();
         // resize(3) keeps the program, the vDSO and libstdc++, so the C library is missing. Like
         // an empty map, that gives false.
         objects.resize(3);
         return objects;
       }(),
       false},
      {"no link map", std::nullopt, "", {}, false},
  };
  for (const auto& c : cases) {
    // The C library is looked up by this soname; only objects before it are checked.
    const ProcessLoad load{c.ld_preload, c.preload_file, c.objects, "libc.so.6"};
    EXPECT_EQ(nothing_preloaded(load), c.nothing) << c.name;
  }
}

}  // namespace
}  // namespace omb_desktop::core
