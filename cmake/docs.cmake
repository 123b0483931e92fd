# The manual page and the shell completions, written at build time from the program's
# option table by a small tool that links the command-line code, so that the help, the
# page and the completions never disagree. Included for builds that run on the host.
include(GNUInstallDirs)

if(NOT TARGET omb_app)
  return()
endif()

add_executable(omb-docgen ${PROJECT_SOURCE_DIR}/tools/docgen/omb-docgen.cpp)
target_link_libraries(omb-docgen PRIVATE omb_app omb_cli)
target_compile_options(omb-docgen PRIVATE ${OMB_WARNINGS})
# A build tool: it stays in the build tree, away from the program's bin folder.
set_target_properties(omb-docgen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tools)

set(omb_docs_dir ${PROJECT_BINARY_DIR}/share)
set(omb_man_page ${omb_docs_dir}/man/man1/omb-desktop.1)
set(omb_bash_completion ${omb_docs_dir}/bash-completion/completions/omb-desktop)
set(omb_zsh_completion ${omb_docs_dir}/zsh/site-functions/_omb-desktop)
set(omb_fish_completion ${omb_docs_dir}/fish/vendor_completions.d/omb-desktop.fish)

set(omb_docs)
foreach(doc man:${omb_man_page} bash:${omb_bash_completion} zsh:${omb_zsh_completion}
            fish:${omb_fish_completion})
  string(REGEX MATCH "^[a-z]+" kind "${doc}")
  string(REGEX REPLACE "^[a-z]+:" "" file "${doc}")
  get_filename_component(folder ${file} DIRECTORY)
  add_custom_command(OUTPUT ${file}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                     COMMAND omb-docgen ${kind} ${file}
                     DEPENDS omb-docgen
                     COMMENT "Writing ${kind} documentation ${file}"
                     VERBATIM)
  list(APPEND omb_docs ${file})
endforeach()
add_custom_target(omb_docs ALL DEPENDS ${omb_docs})
if(TARGET omb_tests)
  # The tests compare the files with what the program's code makes.
  add_dependencies(omb_tests omb_docs)
endif()

install(FILES ${omb_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${omb_bash_completion} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
# zsh: Debian's place for the completions of packages is vendor-completions, which only the
# zsh of /usr reads; elsewhere site-functions. Decided when installing, as the prefix may be
# given then (cmake --install --prefix).
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(omb_zsh_folder vendor-completions)
  else()
    set(omb_zsh_folder site-functions)
  endif()
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/zsh/\${omb_zsh_folder}\"
       TYPE FILE FILES \"${omb_zsh_completion}\")
")
install(FILES ${omb_fish_completion} DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
