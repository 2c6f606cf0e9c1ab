# What the packaging checks share; sourced by each of them.

failures=0

# Counts a failure and says what it was; the check goes on.
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Ends the check: status 1 when anything failed, else the summary given.
finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures failure(s)"
        exit 1
    fi
    echo "$1"
    exit 0
}

# The words a --help text lists under HEADING (the first word of each entry,
# two spaces in), sorted; options lose their short forms ("-h,--help").
listed() {
    awk -v heading="$1" '
        /^[A-Za-z].*:$/ { section = $0; next }
        section == heading && /^  [^ ]/ { word = $1; sub(/^-[a-z],/, "", word); print word }
    ' | sort -u
}
