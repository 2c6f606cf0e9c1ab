#!/usr/bin/env bash
# Installs what building, running, testing and packaging Harnox needs on
# Debian 12.
# Idempotent: when every package is already there, nothing is fetched.
# With the argument "fuzz" it adds what make fuzz needs; other arguments
# are packages to install too.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libxkbcommon-dev fonts-dejavu-core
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

# apt-get is run as root, or through sudo; sudo's env_reset drops variables
# set for it, so the frontend is passed to apt-get itself through env.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "These packages are missing and must be installed as root:" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
