#!/usr/bin/env bash
# Installs what the Windows build and its tests need on Debian 12, beside
# what scripts/install-deps.sh installs: the MinGW-w64 cross compiler (its
# posix-threads variant), Wine, Xvfb and xdotool for the window's tests, zip
# for the package, wixl and msitools for the installer and its checks.
# Idempotent, as install-deps.sh is.
set -euo pipefail
exec bash "$(dirname "$0")/install-deps.sh" \
  g++-mingw-w64-x86-64-posix \
  wine wine64 \
  xvfb xauth xdotool \
  zip \
  wixl msitools
