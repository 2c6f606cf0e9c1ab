#!/usr/bin/env bash
# The desktop entry passes desktop-file-validate without a word, and the icon
# it names is drawn at every size of the hicolor theme.
#   desktop_entry_test.sh DESKTOP_FILE HICOLOR_DIR
set -uo pipefail
entry=$1
icons=$2
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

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

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "desktop entry: valid, icon $icon at 8 sizes"
