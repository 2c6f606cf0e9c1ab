#!/usr/bin/env bash
# make windows: packs harnox.exe and harnox-sim.exe of the Windows build,
# stripped, with a short README, the licence and CLI11's notice, into
# dist/harnox-windows-x86_64.zip and the installer
# dist/harnox-VERSION-x86_64.msi (or into the folder given second). wixl builds the installer from the
# descriptor the build wrote (packaging/windows/harnox.wxs.in); msibuild then
# adds the PATH entry, for which wixl has no element, and the actions that
# write and remove it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
dist=${2:-dist}
stage=$build/package/harnox-windows-x86_64
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
rm -rf "$build/package"
mkdir -p "$stage" "$dist"
for program in harnox harnox-sim; do
  x86_64-w64-mingw32-strip -o "$stage/$program.exe" "$build/$program.exe"
done
# Windows' own line ends, so that Notepad of old shows them too.
sed 's/$/\r/' scripts/windows-readme.txt > "$stage/README.txt"
sed 's/$/\r/' LICENSE > "$stage/LICENSE.txt"
sed 's/$/\r/' packaging/windows/cli11-notice.txt > "$stage/CLI11-LICENSE.txt"
dist=$(cd "$dist" && pwd)
rm -f "$dist/harnox-windows-x86_64.zip"
(cd "$build/package" && zip -q -r "$dist/harnox-windows-x86_64.zip" harnox-windows-x86_64)
echo "$dist/harnox-windows-x86_64.zip"

msi=$dist/harnox-$version-x86_64.msi
rm -f "$msi"
# wixl finds the files by paths relative to the descriptor's folder.
(cd "$build/packaging" && wixl --arch x64 --define Stage=../package/harnox-windows-x86_64 --output "$msi" harnox.wxs)
(cd packaging/windows && msibuild "$msi" -i Environment.idt \
  -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('RemoveEnvironmentStrings', 3300)" \
  -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('WriteEnvironmentStrings', 5200)")
echo "$msi"
