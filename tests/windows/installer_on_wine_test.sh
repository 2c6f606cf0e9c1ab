#!/usr/bin/env bash
# The installer under Wine. Its tables as msiinfo reads them; then, in a
# fresh Wine prefix of its own, installed with msiexec: the files under
# Program Files\Harnox, the Start menu's shortcuts, "Apps & features", App
# Paths and the system PATH, harnox.exe run from there (--version, and a job
# on the simulated board that starts harnox-sim.exe from the same folder) and
# from a new command prompt by name; a newer version replaces it; and
# msiexec /x removes every file it installed.
#   installer_on_wine_test.sh MSI VERSION FOLDER
# FOLDER is made anew for the prefix and the test's files, and removed.
set -uo pipefail
msi=$1
version=$2
work=$3
prefix=$work/wineprefix
upgrade_code='{D2227DB9-8B36-45C4-B784-F9438759DAD5}'
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The rows of TABLE, tab-separated, without the three header lines.
rows() { msiinfo export "$msi" "$1" | tr -d '\r' | tail -n +4; }
has_row() { # TABLE REGEX
  rows "$1" | grep -qE "$2" || fail "the $1 table has no row matching: $2"
}
tab=$'\t'
for file in harnox.exe harnox-sim.exe README.txt LICENSE.txt CLI11-LICENSE.txt; do
  has_row File "^[^$tab]*$tab[^$tab]*$tab$file$tab"
done
has_row Directory "^INSTALLDIR${tab}ProgramFiles64Folder${tab}Harnox$"
has_row Shortcut "^[^$tab]*${tab}ProgramMenuFolder${tab}Harnox${tab}[^$tab]*${tab}\[#harnox.exe\]$tab$tab"
has_row Shortcut "^[^$tab]*${tab}ProgramMenuFolder${tab}Harnox on the simulated board${tab}[^$tab]*${tab}\[#harnox.exe\]${tab}--simulate$tab"
has_row Environment "^[^$tab]*$tab=-\*PATH$tab\[~\];\[INSTALLDIR\]$tab"
has_row InstallExecuteSequence "^WriteEnvironmentStrings$tab"
has_row InstallExecuteSequence "^RemoveEnvironmentStrings$tab"
has_row InstallExecuteSequence "^RemoveExistingProducts$tab"
has_row Property "^ProductVersion$tab$version$"
has_row Property "^UpgradeCode$tab$upgrade_code$"
has_row Property "^ALLUSERS${tab}1$"
has_row Property "^ARPPRODUCTICON$tab"
has_row Upgrade "^$upgrade_code$tab$tab$version$tab"
has_row Registry "App Paths\\\\harnox.exe$tab$tab\[#harnox.exe\]$tab"

export WINEPREFIX=$prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$work"
mkdir -p "$work"
trap 'wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
wineboot -i
wineserver -w

system_path() { wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' /v PATH | tr -d '\r'; }
files() { (cd "$prefix/drive_c" && find . -type f -o -type l | sort); }
uninstall_entries() {
  wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s | tr -d '\r' | grep -E 'DisplayName +REG_SZ +Harnox$' | wc -l
}
files > "$work/files-before"

wine msiexec /i "$(winepath -w "$msi")" /qn || fail "msiexec /i exited $?"
folder=$prefix/drive_c/Program\ Files/Harnox
for file in harnox.exe harnox-sim.exe README.txt LICENSE.txt CLI11-LICENSE.txt; do
  [ -f "$folder/$file" ] || fail "$file is not in Program Files\\Harnox"
done
for name in "Harnox" "Harnox on the simulated board"; do
  [ -n "$(find "$prefix/drive_c" -path "*/Start Menu/Programs/$name.lnk")" ] || fail "no Start menu shortcut \"$name\""
done
system_path | grep -qF 'C:\Program Files\Harnox\' || fail "the system PATH lacks the folder: $(system_path)"
wine reg query 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\harnox.exe' /ve | tr -d '\r' |
  grep -qF 'C:\Program Files\Harnox\harnox.exe' || fail "App Paths has no harnox.exe"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s | tr -d '\r' |
  grep -qE "DisplayVersion +REG_SZ +$version$" || fail "Apps & features shows no version $version"
[ "$(uninstall_entries)" -eq 1 ] || fail "Apps & features shows Harnox $(uninstall_entries) times"

out=$(wine 'C:\Program Files\Harnox\harnox.exe' --version | tr -d '\r')
[ "$out" = "harnox $version" ] || fail "installed harnox.exe --version said: $out"
out=$(wine cmd /c "harnox --version" | tr -d '\r')
[ "$out" = "harnox $version" ] || fail "harnox by name in a new command prompt said: $out"
out=$(cd "$prefix/drive_c/users" && wine 'C:\Program Files\Harnox\harnox.exe' regs --simulate | tr -d '\r')
status=$?
[ "$status" -eq 0 ] && grep -qE '^PC += 0x\[[0-9A-F]{2}\][0-9A-F]{4}$' <<<"$out" || fail "regs --simulate from the installed folder (exit $status): $out"

# A newer version as the next build makes it: a new product code and
# package code, its version, and the upgrade row that finds the older ones.
newer=$work/harnox-newer.msi
cp "$msi" "$newer"
msibuild "$newer" \
  -q "UPDATE \`Property\` SET \`Value\` = '$version.1' WHERE \`Property\` = 'ProductVersion'" \
  -q "UPDATE \`Property\` SET \`Value\` = '{5B3E4C2A-0D1F-4A6B-9C8E-7F6A5B4C3D2E}' WHERE \`Property\` = 'ProductCode'" \
  -q "DELETE FROM \`Upgrade\` WHERE \`Attributes\` = 1" \
  -q "INSERT INTO \`Upgrade\` (\`UpgradeCode\`, \`VersionMax\`, \`Attributes\`, \`ActionProperty\`) VALUES ('$upgrade_code', '$version.1', 1, 'WIX_UPGRADE_DETECTED')" \
  -s "Installation Database" "The Harnox developers" "x64;1033" "{0E9D8C7B-6A5F-4E3D-2C1B-0A9F8E7D6C5B}" ||
  fail "msibuild could not make the newer version"
wine msiexec /i "$(winepath -w "$newer")" /qn || fail "msiexec /i of the newer version exited $?"
[ "$(uninstall_entries)" -eq 1 ] || fail "after the upgrade Apps & features shows Harnox $(uninstall_entries) times"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s | tr -d '\r' |
  grep -qE "DisplayVersion +REG_SZ +$version.1$" || fail "the newer version is not the one installed"

wine msiexec /x "$(winepath -w "$newer")" /qn || fail "msiexec /x exited $?"
left=$(files | comm -13 "$work/files-before" -)
[ -z "$left" ] || fail "msiexec /x left files behind: $left"
[ ! -e "$folder" ] || fail "msiexec /x left Program Files\\Harnox behind"
! system_path | grep -qF 'Harnox' || fail "the system PATH keeps the folder: $(system_path)"

if [ "$failures" -ne 0 ]; then
  echo "installer: $failures failures"
  exit 1
fi
echo "installer: its tables, install, programs, upgrade and removal as they should be"
