# The portable archive: exactly the two programs, the README, the licence and the
# third-party notices, at its top, each as staged for the installer; the licence and README
# are the project's; the notices name each library's Debian source package and version
# and carry the licence texts the LGPL asks for.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${UNZIP}" -Z1 "${ZIP}" OUTPUT_VARIABLE names RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "unzip -Z1 ${ZIP} failed (${status})")
endif()
string(REGEX REPLACE "\n$" "" names "${names}")
string(REPLACE "\n" ";" names "${names}")
list(SORT names)
set(expected LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt omb-desktop.exe omb-desktopw.exe)
if(NOT names STREQUAL expected)
  message(FATAL_ERROR "the zip holds ${names}, expected ${expected}")
endif()
execute_process(COMMAND "${UNZIP}" -q "${ZIP}" -d "${WORK}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "unzip ${ZIP} failed (${status})")
endif()

function(same a b)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${a}" "${b}" RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${a} differs from ${b}")
  endif()
endfunction()
foreach(name IN LISTS expected)
  same("${WORK}/${name}" "${FILES}/${name}")
endforeach()
same("${WORK}/LICENSE.txt" "${SOURCE_DIR}/LICENSE")
same("${WORK}/README.txt" "${SOURCE_DIR}/README.md")

file(READ "${WORK}/LICENSE.txt" licence)
if(NOT licence MATCHES "^MIT License\n\nCopyright \\(c\\) 2026 Ombrevale developers\n")
  message(FATAL_ERROR "LICENSE.txt:\n${licence}")
endif()

file(READ "${WORK}/THIRD-PARTY-NOTICES.txt" notices)
file(STRINGS "${SYSROOT}/.complete" built)
set(patterns)
foreach(line IN LISTS built)
  if(line MATCHES "^(libidn2|simdjson|fmtlib)=(.+)$")
    string(REPLACE "+" "\\+" version "${CMAKE_MATCH_2}")
    list(APPEND patterns "Debian source package ${CMAKE_MATCH_1} ${version}\n")
  endif()
endforeach()
list(LENGTH patterns found)
if(NOT found EQUAL 3)
  message(FATAL_ERROR "${SYSROOT}/.complete names ${found} of libidn2, simdjson and fmtlib")
endif()
list(APPEND patterns
  "Debian source package mingw-w64 [^\n]+\n"
  "Debian source package gcc-mingw-w64 [^\n]+, built from gcc-[0-9]+ "
  "GNU libunistring"
  "apt-get source"
  "snapshot\\.debian\\.org"
  "make windows CMAKE_FLAGS=-DOMB_WINDOWS_SYSROOT="
  "GCC RUNTIME LIBRARY EXCEPTION"
  "/usr/share/common-licenses/LGPL-3\n=+\n\n +GNU LESSER GENERAL PUBLIC LICENSE\n +Version 3"
  "/usr/share/common-licenses/GPL-3\n=+\n\n +GNU GENERAL PUBLIC LICENSE\n +Version 3"
  "/usr/share/common-licenses/Apache-2.0\n")
foreach(pattern IN LISTS patterns)
  if(NOT notices MATCHES "${pattern}")
    message(FATAL_ERROR "THIRD-PARTY-NOTICES.txt has nothing that matches '${pattern}'")
  endif()
endforeach()
