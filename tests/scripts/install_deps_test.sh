#!/usr/bin/env bash
# install-deps.sh as root, as a user with sudo and as a user without it, with
# one package that is missing. id, sudo and apt-get are stand-ins on a PATH
# of their own that record how they were called; nothing is installed.
set -euo pipefail
script=$1
missing=harnox-test-package-that-is-not-installed
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# bin/ holds what the script may find on PATH: the real tools it reads the
# package state with, and the stand-ins.
bench() {  # bench UID WITH_SUDO
  rm -rf "$work/bin" "$work/calls"
  mkdir "$work/bin"
  for tool in dpkg-query grep env; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
  printf '#!/bin/sh\necho %s\n' "$1" >"$work/bin/id"
  printf '#!/bin/sh\necho "apt-get $* [DEBIAN_FRONTEND=$DEBIAN_FRONTEND]" >>"%s/calls"\n' "$work" >"$work/bin/apt-get"
  if [ "$2" = yes ]; then
    # sudo's env_reset: the command runs without the caller's variables.
    printf '#!/bin/sh\necho "sudo $*" >>"%s/calls"\nexec env -u DEBIAN_FRONTEND "$@"\n' "$work" >"$work/bin/sudo"
  fi
  chmod +x "$work/bin/id" "$work/bin/apt-get"
  [ ! -e "$work/bin/sudo" ] || chmod +x "$work/bin/sudo"
}
run() { env -u DEBIAN_FRONTEND PATH="$work/bin" /bin/bash "$script" "$@" >"$work/out" 2>"$work/err"; }

# As root: apt-get itself is told not to ask.
bench 0 no
run "$missing" || fail "as root: status $?"
grep -qx "apt-get update \[DEBIAN_FRONTEND=\]" "$work/calls" || fail "as root: no update: $(cat "$work/calls")"
grep -qx "apt-get install -y --no-install-recommends $missing \[DEBIAN_FRONTEND=noninteractive\]" "$work/calls" \
  || fail "as root: install asked otherwise: $(cat "$work/calls")"

# Through sudo: the frontend survives sudo's reset of the environment.
bench 1000 yes
run "$missing" || fail "through sudo: status $?"
grep -qx "apt-get install -y --no-install-recommends $missing \[DEBIAN_FRONTEND=noninteractive\]" "$work/calls" \
  || fail "through sudo: install asked otherwise: $(cat "$work/calls")"

# Neither root nor sudo: told what to install, and nothing is run.
bench 1000 no
status=0
run "$missing" || status=$?
[ "$status" -eq 1 ] || fail "without sudo: status $status"
grep -q "must be installed as root" "$work/err" || fail "without sudo: $(cat "$work/err")"
grep -q "apt-get install $missing" "$work/err" || fail "without sudo: the packages are not listed: $(cat "$work/err")"
[ ! -e "$work/calls" ] || fail "without sudo: apt-get ran"
! grep -q "command not found" "$work/err" || fail "without sudo: $(cat "$work/err")"

# Nothing missing: nothing said, nothing run, whoever runs it.
bench 1000 no
run || fail "nothing missing: status $?"
[ ! -s "$work/out" ] && [ ! -s "$work/err" ] && [ ! -e "$work/calls" ] || fail "nothing missing: something was done"
echo "install-deps.sh: as root, through sudo, without either, and with nothing missing"
