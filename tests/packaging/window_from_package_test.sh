#!/usr/bin/env bash
# The window of the unpacked package, started as the desktop starts its
# action "Open on the Simulated Board": the action's command line, with the
# package's bin/ first on PATH, on Qt's offscreen platform. It must reach the
# harnox-sim installed in bin/ and open the board's pseudo-terminal.
#   window_from_package_test.sh PACKAGE.deb
set -uo pipefail
package=$1
source "$(dirname "$0")/checks.sh"

[ -f "$package" ] || { echo "FAIL: $package is missing"; exit 1; }
root=$(mktemp -d /tmp/harnox-package-XXXXXX)
window=""
trap '[ -n "$window" ] && kill "$window" 2>/dev/null; rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root" || { echo "FAIL: dpkg-deb -x"; exit 1; }

entry=$root/usr/share/applications/harnox.desktop
command=$(awk '/^\[/ { section = $0; next } section == "[Desktop Action simulate]" && /^Exec=/ { sub(/^Exec=/, ""); print }' "$entry")
[ "$command" = "harnox --simulate" ] || fail "the action's command line is \"$command\""

output=$root/window.out
# The command line is plain words: no field codes, no quotes.
read -ra words <<<"$command"
(cd "$root" && exec env PATH="$root/usr/bin:$PATH" QT_QPA_PLATFORM=offscreen "${words[@]}" </dev/null >"$output" 2>&1) &
window=$!

# harnox hands over to the window in its own process; the window starts the
# board and opens its pseudo-terminal. Polled, with a limit that only
# catches a hang.
board=""
opened=""
for ((i = 0; i < 400; i++)); do
    kill -0 "$window" 2>/dev/null || break
    for child in $(cat /proc/"$window"/task/*/children 2>/dev/null); do
        [ "$(readlink /proc/"$child"/exe)" = "$root/usr/bin/harnox-sim" ] && board=$child
    done
    for fd in /proc/"$window"/fd/*; do
        [[ $(readlink "$fd") == /dev/pts/* ]] && opened=$(readlink "$fd")
    done
    [ -n "$board" ] && [ -n "$opened" ] && break
    sleep 0.05
done

if kill -0 "$window" 2>/dev/null; then
    [ "$(readlink /proc/"$window"/exe)" = "$root/usr/libexec/harnox/harnox-window" ] ||
        fail "the window runs $(readlink /proc/"$window"/exe)"
    [ -n "$board" ] || fail "the window did not start $root/usr/bin/harnox-sim"
    [ -n "$opened" ] || fail "the window opened no pseudo-terminal"
    kill "$window"
    wait "$window" 2>/dev/null
else
    wait "$window"
    fail "the window ended with status $? before it opened the board: $(cat "$output")"
fi
window=""

finish "the package's window, started by its desktop action, opened the board's $opened"
