#!/usr/bin/env bash
# The benchmarks of a build: programming efficiency of the command line and
# of the window's main loop on the paced simulated board, the single-step
# latency, and the CPU12 core's speed, bare and on the board. Every bench
# runs and prints its figures; the status is 1 when any fell short.
# Usage: bash scripts/bench.sh BUILD_DIR
set -uo pipefail
build=$(cd "${1:-build}" && pwd) || exit 1
status=0

echo "== programming a 48 KiB image into harnox-sim --paced"
"$build/harnox-bench" || status=1

cpu12_bench="$build/sim/cpu12/cpu12-bench"
if [ -x "$cpu12_bench" ]; then
  echo "== CPU12 core"
  "$cpu12_bench" || status=1
fi

board_bench="$build/sim/board/board-bench"
if [ -x "$board_bench" ]; then
  echo "== CPU12 core on the board, its peripherals and a real-time interrupt ticking"
  "$board_bench" || status=1
fi
exit $status
