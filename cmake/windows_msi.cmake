# Builds the Windows installer OUTPUT from data/windows/omb-desktop.wxs (WXS) with wixl, then
# adds with msibuild what wixl 0.101 cannot write:
# - the Environment table: the install folder appended to the user's PATH on install and
#   taken out again on uninstall (WiX's Environment element, which wixl lacks);
# - a Registry row that deletes HKCU\Software\Ombrevale, the key that holds the components'
#   key paths, on uninstall (WiX's RemoveRegistryKey);
# - IncludeMaximum on the upgrade row, so that a build of the same version replaces the
#   installed one instead of installing beside it (WiX's AllowSameVersionUpgrades; wixl drops
#   the attribute).
# Run as cmake -P with WIXL, MSIBUILD, MSIINFO, WXS, VERSION, FILES, ICON, WORK and OUTPUT.
foreach(var WIXL MSIBUILD MSIINFO WXS VERSION FILES ICON WORK OUTPUT)
  if(NOT ${var})
    message(FATAL_ERROR "windows_msi.cmake: ${var} is not set")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  # wixl warns on stderr and carries on where it ignores something: that is a failure here,
  # as an attribute it drops would go missing from the installer unnoticed.
  if(NOT status EQUAL 0 OR output MATCHES "WARNING|CRITICAL")
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed (${status}):\n${output}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(msi "${WORK}/package.msi")
# wixl takes the files it packs by paths relative to the folder it runs in only.
file(RELATIVE_PATH files "${WORK}" "${FILES}")
file(COPY_FILE "${ICON}" "${WORK}/ombrevale.ico")
run("${WIXL}" --arch x64 -D "Version=${VERSION}" -D "Files=${files}" -D "Icon=ombrevale.ico" -o "${msi}" "${WXS}")

# The table in the archive format msibuild imports: names, column types, the key, one row.
# "=-": set on install, removed on uninstall; "[~];" before the value: appended to what the
# variable holds, with a semicolon; no "*": the user's variable, not the system's.
string(ASCII 9 tab)
string(JOIN "${tab}" header Environment Name Value Component_)
string(JOIN "${tab}" types s72 l255 L255 s72)
string(JOIN "${tab}" keys Environment Environment)
string(JOIN "${tab}" row Path "=-PATH" "[~];[INSTALLDIR]" Programs)
file(WRITE "${WORK}/Environment.idt" "${header}\n${types}\n${keys}\n${row}\n")
run("${MSIBUILD}" "${msi}" -i "${WORK}/Environment.idt")

# Name "-": the key, with everything under it, goes when the component is removed.
run("${MSIBUILD}" "${msi}" -q
    "INSERT INTO `Registry` (`Registry`, `Root`, `Key`, `Name`, `Component_`) VALUES ('RemoveProductKey', 1, 'Software\\Ombrevale', '-', 'Programs')")

# The upgrade row MajorUpgrade wrote (versions below this one), with IncludeMaximum (512)
# added. Its attributes are part of the table's key, so the row is written anew.
execute_process(COMMAND "${MSIINFO}" export "${msi}" Upgrade OUTPUT_VARIABLE upgrade RESULT_VARIABLE status)
string(REGEX MATCH "\n([^\t\n]+)\t\t([^\t\n]+)\t\t([0-9]+)\t\tWIX_UPGRADE_DETECTED" row "${upgrade}")
if(NOT status EQUAL 0 OR NOT row)
  message(FATAL_ERROR "no upgrade row in ${msi}:\n${upgrade}")
endif()
math(EXPR attributes "${CMAKE_MATCH_3} | 512")
run("${MSIBUILD}" "${msi}"
    -q "DELETE FROM `Upgrade` WHERE `ActionProperty` = 'WIX_UPGRADE_DETECTED'"
    -q "INSERT INTO `Upgrade` (`UpgradeCode`, `VersionMax`, `Attributes`, `ActionProperty`) VALUES ('${CMAKE_MATCH_1}', '${CMAKE_MATCH_2}', ${attributes}, 'WIX_UPGRADE_DETECTED')")

file(RENAME "${msi}" "${OUTPUT}")
