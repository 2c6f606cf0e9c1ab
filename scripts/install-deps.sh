#!/usr/bin/env bash
# Installs what building, running, testing and packaging Harnox needs on
# Debian 12.
# Idempotent: when every package is already there, nothing is fetched.
# With the argument "fuzz" it adds what make fuzz needs; other arguments
# are packages to install too.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libcli11-dev
  binutils-m68hc1x libcapstone-dev srecord
  dpkg-dev file lintian desktop-file-utils groff-base man-db
  libelf-dev libdw-dev
)
# `install-deps.sh fuzz`: also clang and its libFuzzer, for make fuzz.
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
else
  packages+=("$@")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
