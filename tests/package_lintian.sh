#!/usr/bin/env bash
# Debian's package checker finds nothing to say about the .deb: no error, warning or information tag even
# at the pedantic level, which is shown but does not fail. Tags the package overrides are shown with the
# reason the override gives.
#   tests/package_lintian.sh DEB
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DEB" >&2; exit 2; }
deb=$1
[ -f "$deb" ] || { echo "lintian: FAULT: no package at $deb" >&2; exit 1; }

# Lintian leaves its own cache of ELF data (mldbm-elf-*) in its temporary directory: it gets one of this
# test's, removed afterwards.
work=$(mktemp -d "${TMPDIR:-/tmp}/orbellan-lintian.XXXXXX")
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work

echo "lintian: $(lintian --version) on $(basename "$deb")"
status=0
# Overridden tags are shown as "O:"; lintian's --fail-on would count them too, so the levels are read from
# its lines instead, and its status only tells whether it ran. It warns on standard error that it runs as
# root; that says nothing about the package.
report=$(lintian --pedantic -I --show-overrides --fail-on none "$deb" 2>&1) || status=$?
report=$(grep -v '^running with root privileges is not recommended!$' <<<"$report" || true)
[ -z "$report" ] || echo "$report"
if [ "$status" -ne 0 ]; then
  echo "lintian: FAULT: lintian did not finish (status $status)" >&2
  exit 1
fi
if grep -Eq '^[EWI]: ' <<<"$report"; then
  echo "lintian: FAULT: lintian reports the tags above" >&2
  exit 1
fi
echo "lintian: no error, warning or information tag"
