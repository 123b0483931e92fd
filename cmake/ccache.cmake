# Every compile goes through ccache when the machine has it (OMB_CCACHE=OFF to do without).
# The settings let a clone of the project in another folder, or another build tree of the
# same clone, reuse what was compiled before:
# - paths under the project folder are made relative before hashing (base_dir), and the
#   folder a compile runs in is left out of the hash (hash_dir); no compile depends on
#   where the work tree is, but those of the few tests that include the generated
#   support/locations.h;
# - the compiler is known by its contents, not its file time;
# - the cache is ccache's own, in the user's cache folder (~/.cache/ccache unless the
#   user's ccache configuration says otherwise), and its size is ccache's: the default
#   5 GB holds every build made here (release with benchmarks, sanitizers, Windows,
#   fuzzers) many times over, compressed.
# The flags, and so what is built and tested, are the same with or without it.
option(OMB_CCACHE "Compile through ccache when it is installed" ON)
if(OMB_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(OMB_CCACHE_PROGRAM ccache)
  if(OMB_CCACHE_PROGRAM)
    set(OMB_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
        CCACHE_NOHASHDIR=1 CCACHE_COMPILERCHECK=content ${OMB_CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${OMB_COMPILER_LAUNCHER})
  endif()
endif()
