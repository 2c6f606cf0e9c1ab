#!/usr/bin/env bash
# Installs what the Windows build and its tests need on Debian 12, beside
# what scripts/install-deps.sh installs: the MinGW-w64 cross compiler (its
# posix-threads variant), Wine, Xvfb and xdotool for the window's tests, zip
# for the package. Idempotent: when every package is there, nothing is fetched.
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64-posix
  wine wine64
  xvfb xauth xdotool
  zip
)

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
