#!/usr/bin/env bash
# Runs every fuzz target of a libFuzzer build for a bounded time each, from
# its seed corpus in fuzz/corpus/NAME; what it finds beyond the seeds goes to
# BUILD/corpus/NAME, inputs that break an invariant to BUILD/findings/.
# Prints each target's inputs a second (libFuzzer's executed units over the
# seconds it ran) and fails when one falls below its floor: 200,000 for the
# decoder's target, 20,000 for every other.
#   bash scripts/fuzz.sh BUILD SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2
mkdir -p "$build/findings" "$build/fuzz-logs"

# A target's own options. The reply parser's input is a script, and one of
# 128 bytes (some 40 steps) reaches every state a longer one does, at a
# fraction of its time; the monitor's is frames, and 520 bytes hold two of
# the longest.
options() {
  case $1 in
    reply_parser_fuzzer) echo -max_len=128 ;;
    sim_monitor_fuzzer) echo -max_len=520 ;;
  esac
}

floor() {
  case $1 in
    decoder_fuzzer) echo 200000 ;;
    *) echo 20000 ;;
  esac
}

failed=()
slow=()
rates=()
for seeds in fuzz/corpus/*/; do
  name=$(basename "$seeds")
  log="$build/fuzz-logs/$name.log"
  mkdir -p "$build/corpus/$name"
  echo "== $name: $seconds s"
  # shellcheck disable=SC2046 # the options are words
  if ! "$build/fuzz/$name" $(options "$name") -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/findings/$name-" "$build/corpus/$name" "$seeds" 2>&1 | tee "$log"; then
    failed+=("$name")
    continue
  fi
  units=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$((${units:-0} / seconds))
  rates+=("$(printf '%-24s %9d inputs/s (floor %d)' "$name" "$rate" "$(floor "$name")")")
  if [ "$rate" -lt "$(floor "$name")" ]; then
    slow+=("$name")
  fi
done

echo "== inputs a second over $seconds s (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%s\n' "${rates[@]}"
status=0
if [ ${#failed[@]} -ne 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]} (inputs in $build/findings/)" >&2
  status=1
fi
if [ ${#slow[@]} -ne 0 ]; then
  echo "Below their floor of inputs a second: ${slow[*]}" >&2
  status=1
fi
if [ $status -eq 0 ]; then
  echo "Every fuzz target ran $seconds s with its invariants holding, at or above its floor."
fi
exit $status
