#!/usr/bin/env bash
# The Windows installer as a user meets it, under Wine in a prefix of its own: installed
# quietly, then a newer build of the same sources installed over it, then an older one
# refused, then uninstalled. Checks the files, the Start-menu entries, the entry in the
# installed programs, the user's PATH, the installed program itself, and that uninstalling
# leaves nothing it added but keeps the user's settings.
#
# Environment: SOURCE_DIR, BINARY_DIR (the Windows build), SYSROOT, MSI, FILES (what the MSI
# holds), VERSION, NEXT_VERSION, WERROR, WORK (a folder for this test, made anew).
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
step() { echo "== ${SECONDS}s: $*"; }

# The newer copy: these sources built again with a higher version, in a build folder beside
# this one (at the same depth, so that the compiler cache serves its compiles), kept
# between runs; the rest of the work is made anew.
step "building $NEXT_VERSION"
next=$BINARY_DIR-next
if ! { cmake -S "$SOURCE_DIR" -B "$next" -DCMAKE_TOOLCHAIN_FILE="$SOURCE_DIR/cmake/mingw-w64.cmake" \
         -DOMB_WINDOWS_SYSROOT="$SYSROOT" -DCMAKE_BUILD_TYPE=Release -DOMB_BUILD_BENCH=OFF \
         -DOMB_WERROR="$WERROR" -DOMB_OVERRIDE_VERSION="$NEXT_VERSION" \
       && cmake --build "$next" --target windows-package -j "$(nproc)"; } >"$next.log" 2>&1; then
  cat "$next.log" >&2
  fail "the build of $NEXT_VERSION failed"
fi
next_msi=$next/omb-desktop-$NEXT_VERSION-x64.msi
[ -f "$next_msi" ] || fail "no $next_msi"

rm -rf "$WORK"
mkdir -p "$WORK/home"
# A prefix of its own, and a home of its own for Wine's links to the user's folders; Wine's
# bridge to the desktop's menus is off, so that no menu entry reaches the real desktop.
export WINEPREFIX=$WORK/wine HOME=$WORK/home WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
wine_run() { "$SOURCE_DIR/tools/wine-run" "$@" </dev/null; }
# This prefix's server, kept up for the whole test and stopped at the end.
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
step "making the prefix"
wine_run cmd /c exit >/dev/null 2>&1
wineserver -k >/dev/null 2>&1 || true
wineserver -p >/dev/null 2>&1
# Nothing of the build is in the folder `cmd` searches first.
cd "$WORK"

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
unix_path() {
  local p=${1//\\//}
  case $p in
    [Cc]:/*) printf '%s/drive_c/%s' "$WINEPREFIX" "${p:3}" ;;
    *) fail "not on drive C: $1" ;;
  esac
}
expand() { wine_run cmd /c "echo $1" | tr -d '\r'; }
# A value as `reg query` shows it ("    NAME    TYPE    DATA"), or nothing.
reg_value() {
  wine_run reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -n "s/^    $2    REG_[A-Z_]*    //p"
}
# The user's PATH without empty entries: Wine's installer leaves the separator behind when
# it takes an entry out, and an empty entry means nothing on PATH.
user_path() { reg_value 'HKCU\Environment' PATH | tr ';' '\n' | grep -v '^$' | paste -sd ';'; }
# Every entry of the installed programs whose name is Ombrevale, as "version|publisher".
uninstall_entries() {
  local root
  for root in HKCU HKLM; do
    wine_run reg query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s 2>/dev/null |
      tr -d '\r' | awk '
        /^HKEY/ { if (name == "Ombrevale") print version "|" publisher; name = version = publisher = "" }
        /^    DisplayName    / { sub(/^    DisplayName    REG_[A-Z_]*    /, ""); name = $0 }
        /^    DisplayVersion    / { sub(/^    DisplayVersion    REG_[A-Z_]*    /, ""); version = $0 }
        /^    Publisher    / { sub(/^    Publisher    REG_[A-Z_]*    /, ""); publisher = $0 }
        END { if (name == "Ombrevale") print version "|" publisher }'
  done
}
# The files under drive C:, but Wine's and the Windows Installer's own scratch files.
files() { (cd "$WINEPREFIX/drive_c" && find . -type f ! -path '*/Temp/*' ! -path './windows/*' | sort); }

local_appdata=$(expand '%LOCALAPPDATA%')
appdata=$(expand '%APPDATA%')
install_dir="$local_appdata\\Programs\\Ombrevale"
install_unix=$(unix_path "$install_dir")
programs_unix=$(dirname "$install_unix")
start_menu=$(unix_path "$appdata\\Microsoft\\Windows\\Start Menu\\Programs")
settings=$(unix_path "$appdata\\Ombrevale\\desktop.json")

# What the user had before: a PATH of their own, and settings.
wine_run reg add 'HKCU\Environment' /v PATH /t REG_EXPAND_SZ /d 'C:\tools' /f >/dev/null
mkdir -p "$(dirname "$settings")"
printf '{"profile": "kept"}\n' >"$settings"
files >"$WORK/before.txt"
[ ! -e "$programs_unix" ] || fail "$programs_unix exists before the install"

# The package asks for no elevation (word count bit 8) and installs for the user only
# (no ALLUSERS).
word_count=$(msiinfo suminfo "$MSI" | sed -n 's/^Source: \([0-9]*\).*/\1/p')
[ $((word_count & 8)) = 8 ] || fail "the package asks for elevation (word count '$word_count')"
! msiinfo export "$MSI" Property | grep -q '^ALLUSERS' || fail "the package sets ALLUSERS"
# A build of the same version replaces the installed one too: the upgrade row takes versions
# up to this one, this one included (IncludeMaximum, 512).
upgrade=$(msiinfo export "$MSI" Upgrade | tr -d '\r' | awk -F '\t' '$7 == "WIX_UPGRADE_DETECTED" { print $3 "|" $5 }')
[ "${upgrade%|*}" = "$VERSION" ] && [ $((${upgrade#*|} & 512)) = 512 ] || fail "upgrade row: '$upgrade'"

check_installed() {  # version msi
  local version=$1
  step "checking $version as installed"
  local expected actual
  expected=$(cd "$FILES" && ls | sort | tr '\n' ' ')
  actual=$(cd "$install_unix" && ls | sort | tr '\n' ' ')
  [ "$actual" = "$expected" ] || fail "installed files: '$actual', expected '$expected'"
  for f in "$install_unix"/*; do
    [ "$version" != "$VERSION" ] || cmp -s "$f" "$FILES/$(basename "$f")" || fail "$f differs from the package's"
  done
  # The Start-menu entries: the window by the windowed program, the terminal browser by
  # the console program with --tui, both with the icon.
  local window="$start_menu/Ombrevale.lnk" terminal="$start_menu/Ombrevale Terminal Browser.lnk"
  [ -f "$window" ] && [ -f "$terminal" ] || fail "Start-menu entries missing: $(ls "$start_menu")"
  strings -a "$window" | grep -qx 'C:\\.*\\Programs\\Ombrevale\\omb-desktopw\.exe' || fail "Ombrevale.lnk: $(strings -a "$window")"
  strings -a "$terminal" | grep -qx 'C:\\.*\\Programs\\Ombrevale\\omb-desktop\.exe' || fail "terminal entry: $(strings -a "$terminal")"
  strings -a -el "$terminal" | grep -qx -- '--tui' || fail "the terminal entry has no --tui"
  ! strings -a -el "$window" | grep -q -- '--tui' || fail "the window entry has arguments"
  for lnk in "$window" "$terminal"; do
    strings -a -el "$lnk" | grep -q 'ombrevale\.ico$' || fail "$lnk shows no icon"
  done
  # One entry in the installed programs, of this version, with its publisher and icon.
  actual=$(uninstall_entries)
  [ "$actual" = "$version|Ombrevale developers" ] || fail "installed programs: '$actual'"
  local icon
  icon=$(wine_run reg query 'HKCU\Software\Microsoft\Installer\Products' /s | tr -d '\r' |
           sed -n 's/^    ProductIcon    REG_[A-Z_]*    //p')
  [ "$(printf '%s\n' "$icon" | grep -c .)" = 1 ] && [ -f "$(unix_path "$icon")" ] || fail "product icon: '$icon'"
  # The folder once on the user's PATH, after what was there.
  actual=$(user_path)
  [ "$actual" = "C:\\tools;$install_dir\\" ] || fail "PATH: '$actual'"
  # The installed program runs.
  actual=$(wine_run "$install_dir\\omb-desktop.exe" --version | tr -d '\r')
  [ "$actual" = "omb-desktop $version" ] || fail "the installed program says '$actual'"
  # The user's settings stay as they were.
  [ "$(cat "$settings")" = '{"profile": "kept"}' ] || fail "the settings changed"
}

step "installing $VERSION"
wine_run msiexec /i "$(windows_path "$MSI")" /qn || fail "msiexec /i $MSI: status $?"
check_installed "$VERSION"
# A new console finds it by its name. (Checked on the first install only: once Wine's
# installer has left an empty entry in PATH, Wine's cmd stops its search there, which
# Windows' does not.)
actual=$(wine_run cmd /c omb-desktop --version | tr -d '\r')
[ "$actual" = "omb-desktop $VERSION" ] || fail "omb-desktop on PATH says '$actual'"

step "installing $NEXT_VERSION over it"
wine_run msiexec /i "$(windows_path "$next_msi")" /qn || fail "msiexec /i $next_msi: status $?"
check_installed "$NEXT_VERSION"

step "refusing $VERSION over $NEXT_VERSION"
if wine_run msiexec /i "$(windows_path "$MSI")" /qn; then fail "the older version installed over the newer"; fi
check_installed "$NEXT_VERSION"

step "uninstalling"
wine_run msiexec /x "$(windows_path "$next_msi")" /qn || fail "msiexec /x: status $?"
files >"$WORK/after.txt"
diff -u "$WORK/before.txt" "$WORK/after.txt" || fail "the files differ from those before the install"
[ ! -e "$install_unix" ] || fail "$install_unix remains"
[ ! -e "$programs_unix" ] || fail "$programs_unix remains"
[ -z "$(uninstall_entries)" ] || fail "an entry remains in the installed programs"
[ "$(user_path)" = 'C:\tools' ] || fail "PATH: '$(user_path)'"
! wine_run reg query 'HKCU\Software\Ombrevale' >/dev/null 2>&1 || fail "HKCU\\Software\\Ombrevale remains"
[ "$(cat "$settings")" = '{"profile": "kept"}' ] || fail "the settings did not stay"
step "passed"
