#!/usr/bin/env bash
# make test-windows: the Windows build's suites under Wine and its installer
# (tests/windows/installer_on_wine_test.sh, in a prefix of its own), then its
# programs driven from the Linux build (tests/windows): the command line
# against the Linux harnox-sim through a Wine COM port, the window on Xvfb.
# One persistent wineserver serves the rest of the run.
#   scripts/test-windows.sh [LINUX_BUILD [WINDOWS_BUILD [GTEST_OPTION...]]]
# Options after the builds go to the tests driven from Linux alone
# (--gtest_filter=WindowOnWine.* runs only those, without the suites and
# the installer).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
linux_build=$root/${1:-build}
windows_build=$root/${2:-build-windows}
shift $(($# < 2 ? $# : 2))
jobs=${JOBS:-6}

run_dir=$windows_build/wine-run
mkdir -p "$run_dir"
export WINEPREFIX=$windows_build/wineprefix
export WINEDEBUG=-all
# No offer to install Mono or Gecko: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# COM9 leads to a link that each test points at its board. COM1 leads to a
# path of our own too: left to itself a cold wineserver gives COM1 the
# machine's /dev/ttyS0, and a COM port whose path does not exist falls back
# to it as well.
export HARNOX_WINE_COM9=$run_dir/com9
export HARNOX_WINE_COM1=$run_dir/com1
rm -f "$HARNOX_WINE_COM1" "$HARNOX_WINE_COM9"

xvfb_pid=
stop() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wineserver -k 2>/dev/null || true
}
trap stop EXIT

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making the Wine prefix $WINEPREFIX"
  wineboot -i
fi
# Wine's device manager reads the ports when its server starts: a changed
# setting takes one restart.
ports_key='HKLM\Software\Wine\Ports'
port_is() { wine reg query "$ports_key" /v "$1" 2>/dev/null | tr -d '\r' | grep -qE "REG_SZ +$2\$"; }
if ! port_is COM9 "$HARNOX_WINE_COM9" || ! port_is COM1 "$HARNOX_WINE_COM1"; then
  wine reg add "$ports_key" /v COM1 /d "$HARNOX_WINE_COM1" /f >/dev/null
  wine reg add "$ports_key" /v COM9 /d "$HARNOX_WINE_COM9" /f >/dev/null
fi
# The screen comes first: Wine's desktop process, which starts with the
# services below, keeps the display it found. It has room for the window at
# 150 %.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1920x1200x24 -fbdir "$run_dir" -nolisten tcp >"$run_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
export HARNOX_SCREEN_FILE=$run_dir/Xvfb_screen0
# A window started before the server takes connections would end at once.
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# The persistent server runs in our session, not in one of its own: a server
# that leads its own session makes the first pseudo-terminal it opens its
# controlling terminal, and dumps its state when that hangs up.
wineserver -k 2>/dev/null || true
wineserver -w
wineserver -f -p >"$run_dir/wineserver.log" 2>&1 &
wine cmd /c exit 0 # brings Wine's services up once

if [ $# -eq 0 ]; then
  ctest --test-dir "$windows_build" --output-on-failure -j "$jobs"
  # The installer of this build, installed and removed in a prefix of its own.
  bash scripts/pack-windows.sh "$windows_build" "$run_dir" >/dev/null
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows_build/CMakeCache.txt")
  bash tests/windows/installer_on_wine_test.sh "$run_dir/harnox-$version-x86_64.msi" "$version" "$run_dir/installer"
fi
HARNOX_BUILD_DIR=$linux_build HARNOX_WINDOWS_BUILD_DIR=$windows_build "$linux_build/tests/windows/harnox_wine_tests" "$@"
