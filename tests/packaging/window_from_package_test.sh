#!/usr/bin/env bash
# The window of the unpacked package, started as the desktop starts its
# action "Open on the Simulated Board": the action's command line, its files
# taken from the unpacked package, with the package's bin/ first on PATH, on
# Qt's offscreen platform. It must start the harnox-sim installed in bin/
# with the demo programmed, open the board's pseudo-terminal and read the
# demo's symbols without a word. Then the package's programs step the demo
# by source line on a board of the package's harnox-sim, with the package's
# demo files.
#   window_from_package_test.sh PACKAGE.deb
set -uo pipefail
package=$1
source "$(dirname "$0")/checks.sh"

[ -f "$package" ] || { echo "FAIL: $package is missing"; exit 1; }
root=$(mktemp -d /tmp/harnox-package-XXXXXX)
window=""
board=""
trap '[ -n "$window" ] && kill "$window" 2>/dev/null; [ -n "$board" ] && kill "$board" 2>/dev/null; rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root" || { echo "FAIL: dpkg-deb -x"; exit 1; }

demo=/usr/share/harnox/demo
entry=$root/usr/share/applications/harnox.desktop
command=$(awk '/^\[/ { section = $0; next } section == "[Desktop Action simulate]" && /^Exec=/ { sub(/^Exec=/, ""); print }' "$entry")
[ "$command" = "harnox --simulate --program-file $demo/ETHERNET.s19 --symbols $demo/demo.elf" ] ||
    fail "the action's command line is \"$command\""

output=$root/window.out
# The command line is plain words: no field codes, no quotes. The files it
# names are the package's, here under the unpacked root.
read -ra words <<<"$command"
words=("${words[@]/#\/usr\//$root/usr/}")
(cd "$root" && exec env PATH="$root/usr/bin:$PATH" QT_QPA_PLATFORM=offscreen "${words[@]}" </dev/null >"$output" 2>&1) &
window=$!

# harnox hands over to the window in its own process; the window starts the
# board and opens its pseudo-terminal. Polled, with a limit that only
# catches a hang.
child=""
opened=""
for ((i = 0; i < 400; i++)); do
    kill -0 "$window" 2>/dev/null || break
    for process in $(cat /proc/"$window"/task/*/children 2>/dev/null); do
        [ "$(readlink /proc/"$process"/exe)" = "$root/usr/bin/harnox-sim" ] && child=$process
    done
    for fd in /proc/"$window"/fd/*; do
        [[ $(readlink "$fd") == /dev/pts/* ]] && opened=$(readlink "$fd")
    done
    [ -n "$child" ] && [ -n "$opened" ] && break
    sleep 0.05
done

if kill -0 "$window" 2>/dev/null; then
    [ "$(readlink /proc/"$window"/exe)" = "$root/usr/libexec/harnox/harnox-window" ] ||
        fail "the window runs $(readlink /proc/"$window"/exe)"
    [ -n "$child" ] || fail "the window did not start $root/usr/bin/harnox-sim"
    [ -n "$opened" ] || fail "the window opened no pseudo-terminal"
    arguments=$(tr '\0' ' ' </proc/"$child"/cmdline 2>/dev/null)
    [[ $arguments == *"--image $root$demo/ETHERNET.s19"* ]] || fail "the board does not start with the demo: $arguments"
    kill "$window"
    wait "$window" 2>/dev/null
    grep -q "harnox" "$output" && fail "the window said: $(cat "$output")"
else
    wait "$window"
    fail "the window ended with status $? before it opened the board: $(cat "$output")"
fi
window=""

# The demo stepped by line, its symbols and source lines from the package.
(exec "$root/usr/bin/harnox-sim" --image "$root$demo/ETHERNET.s19" >"$root/board.out" 2>&1 </dev/null) &
board=$!
for ((i = 0; i < 400; i++)); do
    [ -s "$root/board.out" ] && break
    kill -0 "$board" 2>/dev/null || break
    sleep 0.05
done
port=$(head -1 "$root/board.out")
harnox() { "$root/usr/bin/harnox" "$@" --port "$port" --symbols "$root$demo/demo.elf" 2>&1; }
out=$(harnox reset)
grep -q "^start  demo.s:25  lds     #STACK_TOP$" <<<"$out" || fail "reset shows no source line: $out"
out=$(harnox step --line)
grep -q "^start+3  demo.s:26  ldy     #0$" <<<"$out" || fail "step --line did not reach the next line: $out"
out=$(harnox next --line)
grep -q "^start+6  demo.s:27  sty     PASSES$" <<<"$out" || fail "next --line did not reach the next line: $out"

finish "the package's window, started by its desktop action, opened the board's $opened with the demo; the demo stepped by line"
