#!/usr/bin/env bash
# Lintian finds no error and no warning in the package; every tag it would
# still report is fixed or overridden, with the reason, in
# packaging/lintian-overrides.
#   lintian_test.sh PACKAGE.deb
set -uo pipefail
package=$1
[ -f "$package" ] || { echo "FAIL: $package is missing"; exit 1; }
# As root lintian says it had rather not be; that line is no finding.
# (With --show-overrides lintian would count an overridden error as one.)
lintian --fail-on error,warning --display-info "$package" 2> >(grep -v "running with root privileges" >&2)
status=$?
if [ "$status" -ne 0 ]; then
    echo "FAIL: lintian exited $status"
    exit 1
fi
echo "lintian: no error and no warning in $(basename "$package")"
