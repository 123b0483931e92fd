# Builds the Debian package of the build tree BUILD with its CPack configuration into WORK,
# then checks its control fields, its files against the table, and lintian's verdict.
include(${CMAKE_CURRENT_LIST_DIR}/expected_files.cmake)
foreach(tool DPKG_DEB LINTIAN)
  if(NOT ${tool})
    message(FATAL_ERROR "${tool} is not installed (tools/install-deps installs it)")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${CPACK}" --config "${BUILD}/CPackConfig.cmake" -B "${WORK}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${status}):\n${output}")
endif()
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE)
set(deb "${WORK}/omb-desktop_${VERSION}_${arch}.deb")
if(NOT EXISTS "${deb}")
  file(GLOB made "${WORK}/*.deb")
  message(FATAL_ERROR "expected ${deb}, cpack made: ${made}")
endif()

# The control fields: exact where the value is ours, the shared libraries where they come
# from dpkg-shlibdeps.
function(field name out)
  execute_process(COMMAND "${DPKG_DEB}" -f "${deb}" ${name} OUTPUT_VARIABLE value
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -f ${name} failed (${status})")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
foreach(check
    "Package=^omb-desktop$"
    "Version=^${VERSION}$"
    "Architecture=^${arch}$"
    "Section=^video$"
    "Priority=^optional$"
    "Homepage=^https://"
    "Maintainer=^[^<]+ <[^@ >]+@[^ >]+>$"
    "Depends=(^|, )${CURL_PACKAGE} \\(>= 7\\.85\\.0\\)(,|$)"
    "Depends=(^|, )libidn2-0 \\(>= 2\\.0\\.0\\)(,|$)"
    "Depends=(^|, )libc6 \\(>= [0-9.]+\\)(,|$)"
    "Depends=(^|, )libstdc\\+\\+6 \\(>= [0-9.]+\\)(,|$)"
    "Recommends=^chromium \\| google-chrome-stable \\| microsoft-edge-stable \\| brave-browser$"
    "Suggests=^mpv \\| vlc, xdg-utils$"
    "Description=^[a-z].*\n .+")
  string(FIND "${check}" "=" at)
  string(SUBSTRING "${check}" 0 ${at} name)
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${check}" ${at} -1 pattern)
  field(${name} value)
  if(NOT value MATCHES "${pattern}")
    message(FATAL_ERROR "${name}: '${value}' does not match '${pattern}'")
  endif()
endforeach()

# The libcurl named there is the package that holds the library the program loads.
execute_process(COMMAND dpkg-query -S "*/${CURL_LIBRARY}" OUTPUT_VARIABLE owners RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT owners MATCHES "(^|\n)${CURL_PACKAGE}(:[a-z0-9]+)?: ")
  message(FATAL_ERROR "${CURL_LIBRARY} is not in ${CURL_PACKAGE}: ${owners}")
endif()

# The files: the table's, under /usr, with root as owner and the program executable.
execute_process(COMMAND "${DPKG_DEB}" -c "${deb}" OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -c failed (${status})")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(actual)
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^([-dl][rwxst-]+) root/root ")
    message(FATAL_ERROR "not owned by root: ${line}")
  endif()
  if(line MATCHES "^[-l][^ ]* .* \\./(.+)$")
    list(APPEND actual "${CMAKE_MATCH_1}")
    if(CMAKE_MATCH_1 STREQUAL "usr/bin/omb-desktop" AND NOT line MATCHES "^-rwxr-xr-x ")
      message(FATAL_ERROR "the program is not executable: ${line}")
    endif()
  endif()
endforeach()
# lintian: errors fail; warnings and notes are shown.
execute_process(COMMAND "${LINTIAN}" --no-cfg --display-info "${deb}"
                OUTPUT_VARIABLE verdict ERROR_VARIABLE verdict RESULT_VARIABLE status)
message(STATUS "lintian (${status}):\n${verdict}")
if(verdict MATCHES "(^|\n)E: ")
  message(FATAL_ERROR "lintian reports errors")
endif()

list(SORT actual)
omb_expected_files(expected /usr PACKAGE)
omb_compare_files("the package" "${expected}" "${actual}")
