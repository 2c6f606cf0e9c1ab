#!/usr/bin/env bash
# Opens Harnox on the simulated board in demo-run/ (where "Upload Monitor"
# writes), the board starting with the demo's program file programmed, which
# "Program" uses too, ready for "Reset" and F11, and the demo's symbols and
# source lines from its ELF file.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$root/demo-run"
cd "$root/demo-run"
exec "$build/harnox" --simulate \
  --program-file "$build/demo/ETHERNET.s19" \
  --symbols "$build/demo/demo.elf"
