#!/usr/bin/env bash
# The benchmarks of a build: programming efficiency of the command line and
# of the window's main loop on the paced simulated board, the single-step
# latency, and the CPU12 core's speed, bare and on the board.
# Usage: bash scripts/bench.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)

echo "== programming a 48 KiB image into harnox-sim --paced"
"$build/harnox-bench"

cpu12_bench=$(find "$build" -name cpu12-bench -type f -perm -u+x | head -n 1)
if [ -n "$cpu12_bench" ]; then
  echo "== CPU12 core"
  "$cpu12_bench"
fi

board_bench=$(find "$build" -name board-bench -type f -perm -u+x | head -n 1)
if [ -n "$board_bench" ]; then
  echo "== CPU12 core on the board, its peripherals and a real-time interrupt ticking"
  "$board_bench"
fi
