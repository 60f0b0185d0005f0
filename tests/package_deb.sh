#!/usr/bin/env bash
# Builds the .deb from a configured and built tree and unpacks it, as a packager's tools would see it.
#   tests/package_deb.sh BUILD_DIR OUT_DIR    leaves OUT_DIR/orbellan.deb and the unpacked OUT_DIR/root/
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR OUT_DIR" >&2; exit 2; }
build=$1
out=$2

rm -rf "$out"
mkdir -p "$out"
echo "package: cpack in $build"
(cd "$build" && cpack -G DEB -B "$out/cpack")
debs=("$out"/cpack/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "package: not one .deb from cpack: ${debs[*]}" >&2; exit 1; }
mv "${debs[0]}" "$out/orbellan.deb"
rm -rf "$out/cpack"
dpkg-deb -x "$out/orbellan.deb" "$out/root"
echo "package: $(basename "${debs[0]}") unpacked into $out/root"
