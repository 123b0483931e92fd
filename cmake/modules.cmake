# omb_module(NAME SOURCES ... [DEPS ...] [LIBS ...])
# One static library per module, named omb_<NAME>. DEPS are the modules of the program it
# uses (by short name): exactly its row of the layer table in ARCHITECTURE.md, which the
# `layering` test holds the build to. LIBS are outside libraries.
#
# Headers are included as "<module>/<file>.h" from the module's include root (see
# omb_include_root). A module sees its own root and the roots of its DEPS, nothing more:
# the DEPS are linked privately, so their own DEPS do not reach through. Including a
# header of a module that is not declared fails to compile.
function(omb_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;LIBS" ${ARGN})
  add_library(omb_${name} STATIC ${M_SOURCES})
  omb_include_root(${name} root)
  target_include_directories(omb_${name} PUBLIC ${root})
  target_compile_options(omb_${name} PRIVATE ${OMB_WARNINGS})
  foreach(dep IN LISTS M_DEPS)
    if(NOT TARGET omb_${dep})
      message(FATAL_ERROR "module ${name} uses ${dep}, which is not built (see OMB_MODULES)")
    endif()
    target_link_libraries(omb_${name} PRIVATE omb_${dep})
  endforeach()
  if(M_LIBS)
    target_link_libraries(omb_${name} PUBLIC ${M_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY OMB_MODULES ${name})
endfunction()

# omb_include_root(NAME OUT): the include root of module NAME, a folder of the build tree
# that holds only a link named NAME to src/NAME, so that "NAME/file.h" names its headers
# and no other module's.
function(omb_include_root name out)
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${name} ${root}/${name} RESULT result SYMBOLIC)
  if(NOT result STREQUAL "0")
    message(FATAL_ERROR "cannot link ${root}/${name} to src/${name}: ${result}")
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# omb_see_modules(TARGET MODULES...): TARGET, which lies outside the layers (the tests),
# may include the headers of the modules given that are built, without linking them.
function(omb_see_modules target)
  foreach(m IN LISTS ARGN)
    if(TARGET omb_${m})
      target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:omb_${m},INTERFACE_INCLUDE_DIRECTORIES>)
      target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:omb_${m},INTERFACE_COMPILE_DEFINITIONS>)
    endif()
  endforeach()
endfunction()
