# Cross build for 64-bit Windows with Debian's mingw-w64 (the -posix compilers: the -win32
# ones have no std::thread in GCC 12). The libraries the program needs come from a folder
# built by `tools/install-deps windows`, named by OMB_WINDOWS_SYSROOT (a cache variable or
# an environment variable); the host's own headers and libraries are never searched.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(OMB_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${OMB_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OMB_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${OMB_MINGW_TRIPLET}-windres)

if(NOT OMB_WINDOWS_SYSROOT AND DEFINED ENV{OMB_WINDOWS_SYSROOT})
  set(OMB_WINDOWS_SYSROOT "$ENV{OMB_WINDOWS_SYSROOT}")
endif()
if(NOT OMB_WINDOWS_SYSROOT)
  message(FATAL_ERROR "OMB_WINDOWS_SYSROOT is not set: run `tools/install-deps windows`, "
                      "which prints the folder")
endif()
set(OMB_WINDOWS_SYSROOT "${OMB_WINDOWS_SYSROOT}" CACHE PATH "Libraries built for Windows")
# try_compile projects see the same folder.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OMB_WINDOWS_SYSROOT)

set(CMAKE_FIND_ROOT_PATH /usr/${OMB_MINGW_TRIPLET} ${OMB_WINDOWS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${OMB_WINDOWS_SYSROOT}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# A program that runs on a Windows machine with nothing installed: the C++ runtime, GCC's
# support library and the threads library are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Built programs (the tests, and test discovery) run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run)
