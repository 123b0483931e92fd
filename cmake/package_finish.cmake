# Run by CPack on the staged tree of the Debian package, before it is packed: Debian wants
# manual pages and the changelog compressed, at the highest level and without a time stamp.
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
find_program(gzip gzip REQUIRED)

file(GLOB_RECURSE pages "${root}/share/man/*")
list(FILTER pages EXCLUDE REGEX "\\.gz$")
set(docdir "${root}/${CPACK_OMB_DOCDIR}")
file(MAKE_DIRECTORY "${docdir}")
file(COPY_FILE "${CPACK_OMB_CHANGELOG}" "${docdir}/changelog")

foreach(file IN LISTS pages ITEMS "${docdir}/changelog")
  execute_process(COMMAND ${gzip} -9 -n -f "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot compress ${file}: ${status}")
  endif()
endforeach()
