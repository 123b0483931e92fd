# The resources of the Windows programs: the project's icon in several sizes in one .ico
# (drawn from data/'s SVG by rsvg-convert, packed by icotool), the version information and
# the application manifest, compiled by windres into each program.
enable_language(RC)
find_program(OMB_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(OMB_ICOTOOL icotool REQUIRED)

set(OMB_COMPANY "Ombrevale developers")
set(OMB_PRODUCT "Ombrevale")
set(omb_windows_generated ${PROJECT_BINARY_DIR}/generated/windows)
set(OMB_WINDOWS_ICON ${omb_windows_generated}/ombrevale.ico)

# Small sizes as bitmaps, the largest as PNG inside the .ico, as Windows stores it.
set(omb_svg ${PROJECT_SOURCE_DIR}/data/org.ombrevale.Desktop.svg)
set(omb_icon_commands)
set(omb_icon_bitmaps)
foreach(size 16 24 32 48 64 256)
  set(png ${omb_windows_generated}/icon-${size}.png)
  list(APPEND omb_icon_commands COMMAND ${OMB_RSVG_CONVERT} --width ${size} --height ${size} --format png
       --output ${png} ${omb_svg})
  if(size EQUAL 256)
    list(APPEND omb_icon_bitmaps --raw=${png})
  else()
    list(APPEND omb_icon_bitmaps ${png})
  endif()
endforeach()
add_custom_command(OUTPUT ${OMB_WINDOWS_ICON}
                   ${omb_icon_commands}
                   COMMAND ${OMB_ICOTOOL} --create --output ${OMB_WINDOWS_ICON} ${omb_icon_bitmaps}
                   DEPENDS ${omb_svg}
                   COMMENT "Drawing the program's icon"
                   VERBATIM)
add_custom_target(omb_windows_icon DEPENDS ${OMB_WINDOWS_ICON})

# omb_windows_resources(TARGET DESCRIPTION): the icon, the version information (with
# DESCRIPTION as the file description that Task Manager shows) and the manifest, in the
# program TARGET.
function(omb_windows_resources target description)
  set(OMB_RC_ORIGINAL_FILENAME ${target}.exe)
  set(OMB_RC_INTERNAL_NAME ${target})
  set(OMB_RC_DESCRIPTION "${description}")
  set(OMB_RC_COMPANY "${OMB_COMPANY}")
  set(OMB_RC_PRODUCT "${OMB_PRODUCT}")
  set(OMB_RC_COPYRIGHT "Copyright (c) 2026 ${OMB_COMPANY}. MIT licence.")
  set(OMB_RC_VERSION_DOTS ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  set(OMB_RC_VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
  set(OMB_RC_ICON ${OMB_WINDOWS_ICON})
  set(OMB_RC_MANIFEST ${omb_windows_generated}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/omb-desktop.manifest.in ${OMB_RC_MANIFEST} @ONLY)
  set(rc ${omb_windows_generated}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/omb-desktop.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${OMB_WINDOWS_ICON};${OMB_RC_MANIFEST}")
  add_dependencies(${target} omb_windows_icon)
endfunction()
