#!/usr/bin/env bash
# make windows: packs harnox.exe and harnox-sim.exe of the Windows build,
# stripped, with a short README into dist/harnox-windows-x86_64.zip.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
stage=$build/package/harnox-windows-x86_64
rm -rf "$build/package"
mkdir -p "$stage" dist
for program in harnox harnox-sim; do
  x86_64-w64-mingw32-strip -o "$stage/$program.exe" "$build/$program.exe"
done
# Windows' own line ends, so that Notepad of old shows it too.
sed 's/$/\r/' scripts/windows-readme.txt > "$stage/README.txt"
rm -f dist/harnox-windows-x86_64.zip
(cd "$build/package" && zip -q -r "$OLDPWD/dist/harnox-windows-x86_64.zip" harnox-windows-x86_64)
echo "dist/harnox-windows-x86_64.zip"
