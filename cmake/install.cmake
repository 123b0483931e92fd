# What `cmake --install` (and `make install`) puts where, under the GNU folder names of
# GNUInstallDirs. Windows gets the two programs alone (users get the installer or the zip
# of `make windows-package`), macOS the program; elsewhere the desktop gets its menu
# entries, icon and AppStream data, and the documentation folder the README, the copyright
# and the example udev rule of the energy meter.
if(TARGET omb-desktop)
  install(TARGETS omb-desktop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET omb-desktopw)
  install(TARGETS omb-desktopw RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(UNIX AND NOT APPLE)
  set(omb_data ${PROJECT_SOURCE_DIR}/data)
  install(FILES ${omb_data}/org.ombrevale.Desktop.desktop ${omb_data}/org.ombrevale.Desktop.Terminal.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${omb_data}/org.ombrevale.Desktop.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${omb_data}/org.ombrevale.Desktop.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${omb_data}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # An example only: a rule that widens access to the energy counters is the
  # administrator's choice, so it goes nowhere udev reads.
  install(FILES ${omb_data}/70-omb-desktop-energy.rules DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
endif()
