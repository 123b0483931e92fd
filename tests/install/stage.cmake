# Installs the build tree BUILD into two staging roots under STAGE, as
# `make install DESTDIR=... PREFIX=...` does: stage/usr with the prefix /usr, stage/local
# with /usr/local.
file(REMOVE_RECURSE "${STAGE}")
foreach(pair "usr=/usr" "local=/usr/local")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 prefix)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${STAGE}/${name}"
                          ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "installing under ${prefix} failed (${status}):\n${output}")
  endif()
endforeach()
