# The one table of what an install puts under its prefix, shared by the checks of the
# installed tree and of the Debian package.
#
# omb_expected_files(OUT PREFIX [PACKAGE]): the files, relative to the staging root, that
# installing under PREFIX gives; with PACKAGE, as the Debian package holds them (manual
# pages compressed, the changelog added).
function(omb_expected_files out prefix)
  cmake_parse_arguments(E "PACKAGE" "" "" ${ARGN})
  # Debian's shells read packaged zsh completions from vendor-completions; site-functions
  # is zsh's own folder for everything else.
  if(prefix STREQUAL "/usr")
    set(zsh_folder vendor-completions)
  else()
    set(zsh_folder site-functions)
  endif()
  set(files
    bin/omb-desktop
    share/applications/org.ombrevale.Desktop.desktop
    share/applications/org.ombrevale.Desktop.Terminal.desktop
    share/icons/hicolor/scalable/apps/org.ombrevale.Desktop.svg
    share/metainfo/org.ombrevale.Desktop.metainfo.xml
    share/doc/omb-desktop/README.md
    share/doc/omb-desktop/copyright
    share/doc/omb-desktop/examples/70-omb-desktop-energy.rules
    share/man/man1/omb-desktop.1
    share/bash-completion/completions/omb-desktop
    share/zsh/${zsh_folder}/_omb-desktop
    share/fish/vendor_completions.d/omb-desktop.fish)
  if(E_PACKAGE)
    list(TRANSFORM files APPEND ".gz" REGEX "^share/man/")
    list(APPEND files share/doc/omb-desktop/changelog.gz)
  endif()
  string(REGEX REPLACE "^/" "" root "${prefix}")
  list(TRANSFORM files PREPEND "${root}/")
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# omb_compare_files(WHAT EXPECTED ACTUAL): fails naming every missing and every unexpected file.
function(omb_compare_files what expected actual)
  set(missing ${expected})
  set(extra ${actual})
  if(actual)
    list(REMOVE_ITEM missing ${actual})
  endif()
  if(expected)
    list(REMOVE_ITEM extra ${expected})
  endif()
  if(missing OR extra)
    list(JOIN missing "\n  " missing_text)
    list(JOIN extra "\n  " extra_text)
    message(FATAL_ERROR "${what} differs from the table in tests/install/expected_files.cmake\n"
                        "missing:\n  ${missing_text}\nunexpected:\n  ${extra_text}")
  endif()
endfunction()
