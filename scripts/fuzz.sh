#!/usr/bin/env bash
# Runs every fuzz target of a libFuzzer build for a bounded time each, from
# its seed corpus in fuzz/corpus/NAME; what it finds beyond the seeds goes to
# BUILD/corpus/NAME, inputs that break an invariant to BUILD/findings/.
#   bash scripts/fuzz.sh BUILD SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2
mkdir -p "$build/findings"
failed=()
for seeds in fuzz/corpus/*/; do
  name=$(basename "$seeds")
  mkdir -p "$build/corpus/$name"
  echo "== $name: $seconds s"
  if ! "$build/fuzz/$name" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/findings/$name-" "$build/corpus/$name" "$seeds"; then
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]} (inputs in $build/findings/)" >&2
  exit 1
fi
echo "Every fuzz target ran $seconds s with its invariants holding."
