#!/usr/bin/env bash
# Opens Harnox on the simulated board in demo-run/, which holds the demo
# program as ETHERNET.s19, ready for "Program", "Reset" and F11, with the
# demo's symbols and source lines from its ELF file.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$root/demo-run"
cp "$build/demo/ETHERNET.s19" "$root/demo-run/ETHERNET.s19"
cd "$root/demo-run"
exec "$build/harnox" --simulate \
  --symbols "$build/demo/demo.elf"
