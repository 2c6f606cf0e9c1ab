#!/usr/bin/env bash
# The man pages render without a warning from groff or man, and name every
# command and option that the programs' --help lists.
#   man_pages_test.sh BUILD_DIR MAN_DIR
set -uo pipefail
build=$1
pages=$2
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Words listed under HEADING in a --help text (as in completion_test.sh).
listed() {
    awk -v heading="$1" '
        /^[A-Za-z].*:$/ { section = $0; next }
        section == heading && /^  [^ ]/ { word = $1; sub(/^-[a-z],/, "", word); print word }
    ' | sort -u
}

for page in harnox.1 harnox-sim.1; do
    file=$pages/$page
    [ -f "$file" ] || { fail "$file is missing"; continue; }
    warnings=$(groff -man -ww -z "$file" 2>&1)
    [ -z "$warnings" ] || fail "groff -man -ww on $page: $warnings"
    # As lintian renders a page.
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man --warnings on $page: $warnings"
done

text() { MANWIDTH=200 man -l "$pages/$1" 2>/dev/null; } # plain text when piped
harnox_page=$(text harnox.1)
sim_page=$(text harnox-sim.1)

help=$("$build/harnox" --help)
for command in $(listed "Subcommands:" <<<"$help"); do
    grep -Eq "^ +$command( |$)" <<<"$harnox_page" || fail "harnox(1) does not describe the command $command"
    for option in $("$build/harnox" "$command" --help | listed "Options:"); do
        grep -q -- "$option" <<<"$harnox_page" || fail "harnox(1) does not name $command $option"
    done
done
for option in $(listed "Options:" <<<"$help"); do
    grep -q -- "$option" <<<"$harnox_page" || fail "harnox(1) does not name the option $option"
done
for word in ETHERNET.s19 Monitor.bin dialout "EXIT STATUS" EXAMPLES; do
    grep -q -- "$word" <<<"$harnox_page" || fail "harnox(1) does not mention $word"
done
for option in $("$build/harnox-sim" --help | awk '/^  --[a-z]/ { print $1 }'); do
    grep -q -- "$option" <<<"$sim_page" || fail "harnox-sim(1) does not name the option $option"
done
for kind in $("$build/harnox-sim" --help | awk '/^ +[a-z]+:[A-Z]/ { sub(/:.*/, ":", $1); print $1 }'); do
    grep -q -- "$kind" <<<"$sim_page" || fail "harnox-sim(1) does not describe the fault $kind"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "man pages: harnox(1) and harnox-sim(1) render without warnings and name every command and option"
