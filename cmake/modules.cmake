# omb_module(NAME SOURCES ... [DEPS ...] [LIBS ...])
# One static library per module, named omb_<NAME>. DEPS are other modules of the
# program (by short name), LIBS are outside libraries. Headers are included as
# "<module>/<file>.h" from the src folder.
function(omb_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;LIBS" ${ARGN})
  add_library(omb_${name} STATIC ${M_SOURCES})
  target_include_directories(omb_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
  target_compile_options(omb_${name} PRIVATE ${OMB_WARNINGS})
  foreach(dep IN LISTS M_DEPS)
    target_link_libraries(omb_${name} PUBLIC omb_${dep})
  endforeach()
  if(M_LIBS)
    target_link_libraries(omb_${name} PUBLIC ${M_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY OMB_MODULES ${name})
endfunction()
