# Writes THIRD-PARTY-NOTICES for the Windows programs: what they link statically, from which
# Debian source package at which version, where that source is found, how to relink the
# program with a changed LGPL library, then each package's Debian copyright file and the
# full text of every licence those files name from /usr/share/common-licenses.
#
# The libraries come from the folder tools/windows-sysroot built (SYSROOT), whose .complete
# names the source packages it was built from; their copyright files are those of the
# machine's binary packages built from the same source packages at the same versions, which
# is checked. The MinGW-w64 runtime and GCC's runtime come with the cross compilers.
# Run as cmake -P with SYSROOT, VERSION (the program's), SOURCE_URL and OUTPUT.
foreach(var SYSROOT VERSION SOURCE_URL OUTPUT)
  if(NOT ${var})
    message(FATAL_ERROR "third_party_notices.cmake: ${var} is not set")
  endif()
endforeach()

file(STRINGS "${SYSROOT}/.complete" built)

# source package version: the version the sysroot was built from, or the one installed.
function(source_version binary source out)
  execute_process(COMMAND dpkg-query -W "-f=\${source:Package}=\${source:Version}" ${binary}
                  OUTPUT_VARIABLE installed RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT installed MATCHES "^${source}=(.+)$")
    message(FATAL_ERROR "${binary} is not installed, or not built from ${source}: '${installed}'")
  endif()
  set(version "${CMAKE_MATCH_1}")
  foreach(line IN LISTS built)
    if(line MATCHES "^${source}=(.+)$" AND NOT CMAKE_MATCH_1 STREQUAL version)
      message(FATAL_ERROR "the Windows libraries were built from ${source} ${CMAKE_MATCH_1}, the machine "
                          "has ${binary} from ${version}: run tools/install-deps windows again")
    endif()
  endforeach()
  set(${out} "${version}" PARENT_SCOPE)
endfunction()

# name|binary package holding the copyright file|source package|what it is
set(libraries
  "libidn2|libidn2-dev|libidn2|libidn2, with the parts of GNU libunistring and gnulib that its source carries (internationalised host names)"
  "simdjson|libsimdjson-dev|simdjson|simdjson (JSON reading)"
  "fmt|libfmt-dev|fmtlib|{fmt} (text formatting)"
  "MinGW-w64|mingw-w64-x86-64-dev|mingw-w64|the MinGW-w64 C runtime and winpthreads (start-up, C library glue, threads)"
  "GCC|gcc-mingw-w64-base|gcc-mingw-w64|GCC's run-time libraries: libstdc++ (the C++ library) and libgcc")

set(summary "")
set(texts "")
set(licences "")
foreach(entry IN LISTS libraries)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 binary)
  list(GET entry 2 source)
  list(GET entry 3 what)
  source_version(${binary} ${source} version)
  set(origin "${source} ${version}")
  if(source STREQUAL "gcc-mingw-w64")
    # Debian builds it from the GCC source package it names.
    execute_process(COMMAND dpkg-query -W "-f=\${Built-Using}" ${binary} OUTPUT_VARIABLE built_using)
    if(built_using MATCHES "^(gcc-[0-9]+) \\(= ([^)]+)\\)")
      string(APPEND origin ", built from ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
    endif()
  endif()
  string(APPEND summary "- ${what}:\n  Debian source package ${origin}\n")
  set(copyright_file "/usr/share/doc/${binary}/copyright")
  file(READ "${copyright_file}" copyright)
  string(APPEND texts "\n\n${name}: Debian source package ${origin}, ${copyright_file}\n"
                      "================================================================================\n\n"
                      "${copyright}")
  string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.+-]+" named "${copyright}")
  list(APPEND licences ${named})
endforeach()

# The licence texts the copyright files point to, which a Windows machine does not have.
set(licence_texts "")
list(TRANSFORM licences REPLACE "\\.$" "")
list(REMOVE_DUPLICATES licences)
list(SORT licences)
foreach(path IN LISTS licences)
  get_filename_component(real "${path}" REALPATH)
  if(NOT EXISTS "${real}")
    message(FATAL_ERROR "${path}, named by a copyright file, does not exist")
  endif()
  get_filename_component(real_name "${real}" NAME)
  list(FIND seen "${real_name}" at)
  if(NOT at EQUAL -1)
    continue()
  endif()
  list(APPEND seen "${real_name}")
  file(READ "${real}" text)
  string(APPEND licence_texts "\n\n${real}\n"
                              "================================================================================\n\n"
                              "${text}")
endforeach()

file(WRITE "${OUTPUT}.tmp"
"Third-party notices: Ombrevale ${VERSION} for Windows
=====================================================

omb-desktop.exe and omb-desktopw.exe are the Ombrevale developers' work, released under the
MIT licence (LICENSE.txt). Linked into them, statically, are the libraries below, each built
with Debian's MinGW-w64 cross compilers from the Debian source package named, at the version
named:

${summary}
Where their source is found
---------------------------

Every Debian source package, at every version Debian has published, is kept at
https://snapshot.debian.org/package/<source package>/<version>/ (for example
https://snapshot.debian.org/package/libidn2/). On a Debian machine with deb-src entries,
`apt-get source <source package>=<version>` fetches it. The program's own source, from which
these programs were built, comes from the Ombrevale developers (${SOURCE_URL}); its README
says how the Windows programs are built from it and from the Debian packages above.

Using another libidn2 (GNU Lesser General Public License, version 3, section 4)
----------------------------------------------------------------------------------

libidn2 and the parts of GNU libunistring in it are used under the GNU LGPL, version 3 or
later (their alternative is the GPL, version 2 or later). You may link the programs with a
version of libidn2 you changed:

1. Get the program's source (above) and, on Debian, run `tools/install-deps windows`,
   which builds the libraries the programs link into a folder it prints.
2. Copy that folder, build your libidn2 for x86_64-w64-mingw32 as a static library (see
   tools/windows-sysroot for the configure options used), and put its lib/libidn2.a and
   include/idn2.h into the copy in place of the ones there.
3. Run `make windows CMAKE_FLAGS=-DOMB_WINDOWS_SYSROOT=<the copy>` in the program's source:
   build/windows/bin/ then holds both programs, linked with your libidn2.

The texts of the licences follow below: each package's Debian copyright file, then the
licences those files refer to.
${texts}${licence_texts}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
