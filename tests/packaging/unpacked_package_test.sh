#!/usr/bin/env bash
# The package unpacked with dpkg-deb -x into a temporary folder: its control
# fields, the files it installs, and its programs run from there.
#   unpacked_package_test.sh PACKAGE.deb BUILD_DIR
set -uo pipefail
package=$1
build=$2
source "$(dirname "$0")/checks.sh"

[ -f "$package" ] || { echo "FAIL: $package is missing"; exit 1; }
root=$(mktemp -d /tmp/harnox-package-XXXXXX)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root" || { echo "FAIL: dpkg-deb -x"; exit 1; }

field() { dpkg-deb -f "$package" "$1"; }
version=$(field Version)
[ "$(field Package)" = harnox ] || fail "Package is $(field Package)"
[ "$(field Section)" = electronics ] || fail "Section is $(field Section)"
[ "$(basename "$package")" = "harnox_${version}_$(field Architecture).deb" ] || fail "the file name is $(basename "$package")"
# shlibdeps: the libraries the programs link, Qt's among them.
for library in libc6 libstdc++6 libqt6widgets6; do
    field Depends | grep -q "$library (>=" || fail "Depends does not name $library: $(field Depends)"
done

# A new version gets its changelog entry.
latest=$(zcat "$root/usr/share/doc/harnox/changelog.gz" | head -1)
[[ $latest == "harnox ($version) "* ]] || fail "the changelog's latest entry is \"$latest\", the package is $version"

# The files, as the README lists them.
expected="usr/bin/harnox
usr/bin/harnox-sim
usr/libexec/harnox/harnox-window
usr/share/applications/harnox.desktop
usr/share/bash-completion/completions/harnox
usr/share/bash-completion/completions/harnox-sim
usr/share/doc/harnox/README.md
usr/share/doc/harnox/changelog.gz
usr/share/doc/harnox/copyright
usr/share/harnox/demo/ETHERNET.s19
usr/share/harnox/demo/demo.elf
usr/share/harnox/demo/demo.s
usr/share/lintian/overrides/harnox
usr/share/man/man1/harnox-sim.1.gz
usr/share/man/man1/harnox.1.gz"
for size in 16 22 24 32 48 64 128 256; do
    expected+=$'\n'"usr/share/icons/hicolor/${size}x${size}/apps/harnox.png"
done
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
expected=$(LC_ALL=C sort <<<"$expected")
[ "$actual" = "$expected" ] || fail "the files differ from the list: $(diff <(echo "$expected") <(echo "$actual") | grep '^[<>]' | xargs)"

# An install under another prefix: its desktop entry names the demo there,
# and it holds no lintian override, which only the package's /usr needs.
staged=$root/staged
DESTDIR=$staged cmake --install "$build" --prefix /usr/local >/dev/null || fail "cmake --install into $staged failed"
[ -e "$staged/usr/local/share/lintian" ] && fail "an install under /usr/local holds $(find "$staged" -path '*lintian*' -type f)"
grep -qx "Exec=harnox --simulate --program-file /usr/local/share/harnox/demo/ETHERNET.s19 --symbols /usr/local/share/harnox/demo/demo.elf" \
    "$staged/usr/local/share/applications/harnox.desktop" || fail "the desktop entry under /usr/local names: $(grep Exec= "$staged/usr/local/share/applications/harnox.desktop")"
rm -rf "$staged"

# The programs from the unpacked folder.
bin=$root/usr/bin
out=$("$bin/harnox" --version 2>&1)
[ "$out" = "harnox $version" ] || fail "harnox --version says \"$out\", the package is $version"

demo=$root/usr/share/harnox/demo/ETHERNET.s19
listing=$("$bin/harnox" disasm "$demo" 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "harnox disasm exited $status: $listing"
[ "$listing" = "$("$build/harnox" disasm "$demo" 2>&1)" ] || fail "harnox disasm of the package differs from the build's"
grep -q "^4093" <<<"$listing" || fail "harnox disasm does not list the demo's start 4093: $(head -3 <<<"$listing")"

out=$("$bin/harnox-sim" --help 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "harnox-sim --help exited $status"
grep -q "^Usage: harnox-sim" <<<"$out" || fail "harnox-sim --help says: $(head -1 <<<"$out")"

# harnox --simulate starts the harnox-sim installed beside it.
out=$("$bin/harnox" regs --simulate --quiet 2>&1 </dev/null)
status=$?
[ "$status" -eq 0 ] || fail "harnox regs --simulate exited $status: $out"

# The installed desktop entry and man pages, as a user's system sees them.
report=$(desktop-file-validate "$root/usr/share/applications/harnox.desktop" 2>&1) && [ -z "$report" ] ||
    fail "the installed desktop entry: $report"
for page in "$root"/usr/share/man/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man --warnings on $(basename "$page"): $warnings"
done

finish "unpacked package: $(wc -l <<<"$actual") files; harnox $version, disasm, harnox-sim --help and --simulate run from it"
