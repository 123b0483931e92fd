# The Windows programs as shipped (FILES): each carries the icon in every size, the version
# information and the manifest, read back with icoutils' wrestool; omb-desktop.exe is a
# console program and omb-desktopw.exe a windowed one (the GUI subsystem), read from their
# headers with objdump.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run out)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed (${status}): ${error}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

function(expect what text pattern)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: no match for '${pattern}' in:\n${text}")
  endif()
endfunction()

# A 32-bit number as the bytes of its little-endian form, in the hexadecimal of file(READ HEX).
function(dword_hex value out)
  set(hex "")
  foreach(shift 0 8 16 24)
    math(EXPR byte "((${value} >> ${shift}) & 255) | 256" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${byte}" 3 2 byte)
    string(APPEND hex "${byte}")
  endforeach()
  set(${out} "${hex}" PARENT_SCOPE)
endfunction()

string(REPLACE "." "\\." version_pattern "${VERSION}")
foreach(check "omb-desktop|Ombrevale \\(console\\)|Windows CUI"
              "omb-desktopw|Ombrevale|Windows GUI")
  string(REPLACE "|" ";" check "${check}")
  list(GET check 0 name)
  list(GET check 1 description)
  list(GET check 2 subsystem)
  set(exe "${FILES}/${name}.exe")

  run(headers "${OBJDUMP}" -p "${exe}")
  expect("${name}.exe's subsystem" "${headers}" "\nSubsystem[ \t]+0000000[23][ \t]+\\(${subsystem}\\)")

  # The icon group, as an .ico again: one image of each size.
  set(icon "${WORK}/${name}.ico")
  run(ignored "${WRESTOOL}" --extract --type=group_icon --output=${icon} "${exe}")
  run(images "${ICOTOOL}" --list "${icon}")
  string(REGEX MATCHALL "--width=[0-9]+" widths "${images}")
  list(SORT widths COMPARE NATURAL)
  if(NOT widths STREQUAL "--width=16;--width=24;--width=32;--width=48;--width=64;--width=256")
    message(FATAL_ERROR "${name}.exe's icon has the sizes ${widths}:\n${images}")
  endif()

  # The version information: the numbers, and the strings in UTF-16.
  set(version_file "${WORK}/${name}.version")
  run(ignored "${WRESTOOL}" --extract --raw --type=version --output=${version_file} "${exe}")
  file(STRINGS "${version_file}" strings ENCODING UTF-16LE)
  list(JOIN strings "|" strings)
  foreach(pair "CompanyName|Ombrevale developers" "ProductName|Ombrevale" "FileDescription|${description}"
               "FileVersion|${version_pattern}" "ProductVersion|${version_pattern}"
               "OriginalFilename|${name}\\.exe" "InternalName|${name}" "LegalCopyright|Copyright [^|]*MIT")
    expect("${name}.exe's version information" "${strings}" "(^|\\|)${pair}(\\||$)")
  endforeach()
  file(READ "${version_file}" raw HEX)
  # VS_FIXEDFILEINFO, after its signature 0xFEEF04BD: structure version, then the file
  # version as major<<16|minor, patch<<16|0, little-endian.
  string(REPLACE "." ";" numbers "${VERSION}")
  list(GET numbers 0 major)
  list(GET numbers 1 minor)
  list(GET numbers 2 patch)
  math(EXPR most "(${major} << 16) | ${minor}")
  math(EXPR least "${patch} << 16")
  dword_hex(${most} most_hex)
  dword_hex(${least} least_hex)
  expect("${name}.exe's file version" "${raw}" "bd04effe00000100${most_hex}${least_hex}")

  # The manifest.
  set(manifest_file "${WORK}/${name}.manifest")
  run(ignored "${WRESTOOL}" --extract --raw --type=24 --name=1 --output=${manifest_file} "${exe}")
  file(READ "${manifest_file}" manifest)
  foreach(pattern "<activeCodePage[^>]*>UTF-8</activeCodePage>"
                  "<longPathAware[^>]*>true</longPathAware>"
                  "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"
                  "<requestedExecutionLevel level=\"asInvoker\""
                  "<assemblyIdentity type=\"win32\" name=\"Ombrevale\\.${name}\" version=\"${version_pattern}\\.0\"")
    expect("${name}.exe's manifest" "${manifest}" "${pattern}")
  endforeach()
endforeach()
