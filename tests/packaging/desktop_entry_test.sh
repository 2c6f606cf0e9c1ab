#!/usr/bin/env bash
# The desktop entry, with the demo's folder filled in as the install does,
# passes desktop-file-validate without a word, and the icon it names is drawn
# at every size of the hicolor theme.
#   desktop_entry_test.sh DESKTOP_TEMPLATE HICOLOR_DIR
set -uo pipefail
template=$1
icons=$2
source "$(dirname "$0")/checks.sh"

folder=$(mktemp -d /tmp/harnox-desktop-XXXXXX)
trap 'rm -rf "$folder"' EXIT
entry=$folder/harnox.desktop
sed 's|@DEMO_DIR@|/usr/share/harnox/demo|g' "$template" >"$entry"

report=$(desktop-file-validate "$entry" 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "desktop-file-validate exited $status"
[ -z "$report" ] || fail "desktop-file-validate says: $report"

grep -qx 'Categories=Development;Debugger;Electronics;' "$entry" || fail "the categories are not Development and Electronics"
icon=$(sed -n 's/^Icon=//p' "$entry")
for size in 16 22 24 32 48 64 128 256; do
    png=$icons/${size}x${size}/apps/$icon.png
    file -b "$png" | grep -q "PNG image data, $size x $size" || fail "$png is not a $size x $size PNG"
done

finish "desktop entry: valid, icon $icon at 8 sizes"
