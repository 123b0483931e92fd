# `make deb`: the installed tree as a Debian package, built by CPack under the prefix /usr.
# The package is named and versioned like the program: omb-desktop_<version>_<arch>.deb.
set(OMB_PACKAGE_MAINTAINER "Ombrevale developers <desktop@ombrevale.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME omb-desktop)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Ombrevale)
set(CPACK_PACKAGE_CONTACT "${OMB_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop window and terminal browser for the Ombrevale media site")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://ombrevale.org)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${OMB_PACKAGE_MAINTAINER}")
# dpkg-shlibdeps finds the libraries the program links; libcurl (7.85 or later) and libidn2
# are loaded at run time, when a client is built and when a host name is not ASCII, so
# they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
get_property(curl_package GLOBAL PROPERTY OMB_CURL_PACKAGE)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${curl_package} (>= 7.85.0), libidn2-0 (>= 2.0.0)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "chromium | google-chrome-stable | microsoft-edge-stable | brave-browser")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mpv | vlc, xdg-utils")
# The long description; CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Ombrevale offers films, live and scheduled channels, public-domain books,
audiobooks, radio drama, music, museum art and 3D objects. omb-desktop opens
the site in a window of its own (a Chromium-family browser in application
mode, with a private profile), browses its catalogue in a full-screen
terminal interface that plays streams in mpv or VLC and reads books, and
reads the processor's RAPL energy counters.")

# Debian's own finishing of the staged tree: manual pages and the changelog compressed.
set(CPACK_OMB_CHANGELOG ${PROJECT_SOURCE_DIR}/data/changelog)
set(CPACK_OMB_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_finish.cmake)

include(CPack)
