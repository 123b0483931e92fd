# `make windows-package`: the Windows programs as users get them, in the build folder:
# - omb-desktop-<version>-x64.zip, to unpack anywhere: both programs, the README, the
#   licence and the third-party notices;
# - omb-desktop-<version>-x64.msi, the installer of the same files (data/windows/omb-desktop.wxs,
#   built by wixl and finished by cmake/windows_msi.cmake).
# Both are part of the Windows build's default target, so its tests can check them.
find_program(OMB_WIXL wixl REQUIRED)
find_program(OMB_MSIBUILD msibuild REQUIRED)
find_program(OMB_MSIINFO msiinfo REQUIRED)

set(OMB_WINDOWS_PACKAGE_NAME omb-desktop-${PROJECT_VERSION}-x64)
set(OMB_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/${OMB_WINDOWS_PACKAGE_NAME}.zip)
set(OMB_WINDOWS_MSI ${PROJECT_BINARY_DIR}/${OMB_WINDOWS_PACKAGE_NAME}.msi)
# Where the program's source is published, named in the third-party notices.
set(OMB_SOURCE_URL "https://ombrevale.org" CACHE STRING "Where the program's source is published")

# The files both hold, as they are installed. The programs are copied without their symbol
# tables; the texts get the extension Windows opens them by.
set(files ${PROJECT_BINARY_DIR}/package/files)
file(MAKE_DIRECTORY ${files})
set(OMB_WINDOWS_PACKAGE_FILES omb-desktop.exe omb-desktopw.exe README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt)
set(staged)
foreach(program omb-desktop omb-desktopw)
  add_custom_command(OUTPUT ${files}/${program}.exe
                     COMMAND ${CMAKE_STRIP} --strip-all -o ${files}/${program}.exe $<TARGET_FILE:${program}>
                     DEPENDS ${program}
                     VERBATIM)
  list(APPEND staged ${files}/${program}.exe)
endforeach()
foreach(pair README.md=README.txt LICENSE=LICENSE.txt)
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 from)
  list(GET pair 1 to)
  add_custom_command(OUTPUT ${files}/${to}
                     COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${from} ${files}/${to}
                     DEPENDS ${PROJECT_SOURCE_DIR}/${from}
                     VERBATIM)
  list(APPEND staged ${files}/${to})
endforeach()
add_custom_command(OUTPUT ${files}/THIRD-PARTY-NOTICES.txt
                   COMMAND ${CMAKE_COMMAND} -DSYSROOT=${OMB_WINDOWS_SYSROOT} -DVERSION=${PROJECT_VERSION}
                           -DSOURCE_URL=${OMB_SOURCE_URL} -DOUTPUT=${files}/THIRD-PARTY-NOTICES.txt
                           -P ${PROJECT_SOURCE_DIR}/cmake/third_party_notices.cmake
                   DEPENDS ${PROJECT_SOURCE_DIR}/cmake/third_party_notices.cmake ${OMB_WINDOWS_SYSROOT}/.complete
                   COMMENT "Writing the third-party notices"
                   VERBATIM)
list(APPEND staged ${files}/THIRD-PARTY-NOTICES.txt)

# The files at the top of the archive: Windows unpacks it into a folder of its name.
add_custom_command(OUTPUT ${OMB_WINDOWS_ZIP}
                   COMMAND ${CMAKE_COMMAND} -E rm -f ${OMB_WINDOWS_ZIP}
                   COMMAND ${CMAKE_COMMAND} -E chdir ${files}
                           ${CMAKE_COMMAND} -E tar cf ${OMB_WINDOWS_ZIP} --format=zip ${OMB_WINDOWS_PACKAGE_FILES}
                   DEPENDS ${staged}
                   COMMENT "Packing ${OMB_WINDOWS_PACKAGE_NAME}.zip"
                   VERBATIM)
add_custom_command(OUTPUT ${OMB_WINDOWS_MSI}
                   COMMAND ${CMAKE_COMMAND} -DWIXL=${OMB_WIXL} -DMSIBUILD=${OMB_MSIBUILD} -DMSIINFO=${OMB_MSIINFO}
                           -DWXS=${PROJECT_SOURCE_DIR}/data/windows/omb-desktop.wxs -DVERSION=${PROJECT_VERSION}
                           -DFILES=${files} -DICON=${OMB_WINDOWS_ICON} -DWORK=${PROJECT_BINARY_DIR}/package/msi
                           -DOUTPUT=${OMB_WINDOWS_MSI} -P ${PROJECT_SOURCE_DIR}/cmake/windows_msi.cmake
                   DEPENDS ${staged} ${OMB_WINDOWS_ICON} ${PROJECT_SOURCE_DIR}/data/windows/omb-desktop.wxs
                           ${PROJECT_SOURCE_DIR}/cmake/windows_msi.cmake
                   COMMENT "Building ${OMB_WINDOWS_PACKAGE_NAME}.msi"
                   VERBATIM)
add_custom_target(windows-package ALL DEPENDS ${OMB_WINDOWS_ZIP} ${OMB_WINDOWS_MSI})
