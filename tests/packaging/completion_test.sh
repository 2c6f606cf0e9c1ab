#!/usr/bin/env bash
# The bash completion completes every command and option that the programs'
# own --help lists, and nothing they do not know.
#   completion_test.sh BUILD_DIR COMPLETION_DIR
set -uo pipefail
build=$1
completions=$2
source "$(dirname "$0")/checks.sh"

# What the completion function offers for the command line "$@", the last
# word being the one under the cursor; one a line, sorted.
offered() {
    local function=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    "$function" 2>/dev/null
    printf '%s\n' "${COMPREPLY[@]}" | sort -u
}


# Both ways: every word the program lists is offered, every word offered is listed.
same() {
    local what=$1 expected=$2 actual=$3
    local missing extra
    missing=$(comm -23 <(echo "$expected") <(echo "$actual") | xargs)
    extra=$(comm -13 <(echo "$expected") <(echo "$actual") | xargs)
    [ -z "$missing" ] || fail "$what: not completed: $missing"
    [ -z "$extra" ] || fail "$what: completed but not listed by --help: $extra"
    [ -n "$expected" ] || fail "$what: --help listed nothing"
}

shopt -s extglob # as bash-completion has it
source "$completions/harnox"
source "$completions/harnox-sim"

help=$("$build/harnox" --help) || fail "harnox --help failed"
commands=$(listed "Subcommands:" <<<"$help")
same "harnox commands" "$commands" "$(offered _harnox harnox '')"
same "harnox options" "$(listed "Options:" <<<"$help")" "$(offered _harnox harnox -)"

# A started word completes to its command alone.
for command in $commands; do
    matches=$(offered _harnox harnox "${command:0:${#command}-1}")
    grep -qx -- "$command" <<<"$matches" || fail "harnox ${command:0:${#command}-1}<TAB> does not offer $command"
    # After the command: every option its --help lists, its own and those of
    # harnox it takes.
    command_help=$("$build/harnox" "$command" --help)
    taken=$(for group in "Options:" "Options every command takes:" "Options it also takes:"; do
        listed "$group" <<<"$command_help"
    done)
    same "harnox $command options" "$(sort -u <<<"$taken")" "$(offered _harnox harnox "$command" -)"
done

# Values of options are not taken for the command.
grep -qx program <<<"$(offered _harnox harnox --port /dev/ttyS0 --timeout 3 pro)" ||
    fail "the command is not completed after --port DEVICE --timeout SECONDS"

sim_help=$("$build/harnox-sim" --help) || fail "harnox-sim --help failed"
sim_options=$(awk '/^  (-[a-z], )?--[a-z]/ { for (i = 1; i <= NF; i++) if ($i ~ /^--/) { print $i; break } }' <<<"$sim_help" | sort -u)
same "harnox-sim options" "$sim_options" "$(offered _harnox_sim harnox-sim -)"
for kind in $(awk '/^ +[a-z]+:[A-Z]/ { sub(/:.*/, ":", $1); print $1 }' <<<"$sim_help"); do
    grep -qx -- "$kind" <<<"$(offered _harnox_sim harnox-sim --fault '')" ||
        fail "harnox-sim --fault <TAB> does not offer $kind"
done

finish "completion: $(wc -w <<<"$commands") commands and their options completed"
