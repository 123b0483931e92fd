# Runs the validator TOOL (desktop-file-validate or appstreamcli) on the staged files under
# STAGE that lie in share/FOLDER and end in SUFFIX. Errors and warnings fail the test; so
# does a file the validator rejects without a word. appstreamcli's infos are shown only.
if(NOT TOOL)
  message(FATAL_ERROR "${NAME} is not installed (tools/install-deps installs it)")
endif()
file(GLOB_RECURSE files "${STAGE}/*")
string(REPLACE "." "\\." suffix_pattern "${SUFFIX}")
list(FILTER files INCLUDE REGEX "/share/${FOLDER}/[^/]+${suffix_pattern}$")
if(NOT files)
  message(FATAL_ERROR "no staged file in share/${FOLDER} ends in ${SUFFIX}")
endif()
foreach(file IN LISTS files)
  if(NAME STREQUAL "appstreamcli")
    set(command "${TOOL}" validate --no-net --no-color "${file}")
  else()
    set(command "${TOOL}" "${file}")
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  message(STATUS "${file}:\n${output}")
  # desktop-file-validate writes "error:" and "warning:" lines (and "hint:" ones, which
  # fail as well: a clean entry has none); appstreamcli begins them with "E:" and "W:".
  if(NOT status EQUAL 0 OR output MATCHES "(^|\n)(E|W): |: (error|warning|hint): ")
    message(FATAL_ERROR "${NAME} finds fault with ${file} (${status})")
  endif()
endforeach()
