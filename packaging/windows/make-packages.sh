#!/usr/bin/env bash
# Packs a built orbellan.exe and the six data files as the Windows installer and the portable zip:
#   packaging/windows/make-packages.sh GAME.exe OUT_DIR [ICON.ico]
# makes OUT_DIR/orbellan-<version>-setup.exe and OUT_DIR/orbellan-<version>-windows-x64.zip and prints their
# names. ICON, the game's own icon, is the installer's and the uninstaller's (NSIS's own without it). The version is the one the pause screen and the .deb show (ORBELLAN_VERSION in the build's
# CMakeLists.txt files). Both are the same bytes for the same game and data whenever and wherever they
# are made: the zip's dates are SOURCE_DATE_EPOCH (which must be set; scripts/package-windows sets it to
# the last commit's time), in a fixed order with no extra fields, and the installer stores no file dates
# and carries no PE time stamp, nor does the uninstaller it writes, nor the game in either.
set -euo pipefail
[ $# -eq 2 ] || [ $# -eq 3 ] || { echo "usage: $0 GAME.exe OUT_DIR [ICON.ico]" >&2; exit 2; }
game=$(readlink -f "$1")
icon=()
if [ $# -eq 3 ]; then
  [ -f "$3" ] || { echo "make-packages: no icon $3" >&2; exit 1; }
  icon=(-DICON="$(readlink -f "$3")")
fi
mkdir -p "$2"
out=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
: "${SOURCE_DATE_EPOCH:?set SOURCE_DATE_EPOCH to the release time (seconds since 1970)}"

version=$(sed -n 's/^set(ORBELLAN_VERSION \([0-9][0-9.]*\))$/\1/p' "$source_dir/CMakeLists.txt" \
  "$source_dir/packaging/CMakeLists.txt" | head -n 1)
[ -n "$version" ] || { echo "make-packages: no ORBELLAN_VERSION in CMakeLists.txt" >&2; exit 1; }
assets=(moonmap1k.jpg earthmap1k.jpg sunmap.jpg Laser.wav EnergyBang.wav Destruct.wav)
pe_tool=$here/pe_timestamp.py

# The game must run on a bare Windows: every library it loads is one that Windows has (Wine's own copies
# stand for them here), so a toolchain runtime left dynamic would be caught before it reaches a player.
windows_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
missing=()
for dll in $(x86_64-w64-mingw32-objdump -p "$game" | sed -n 's/^\tDLL Name: //p'); do
  [ -e "$windows_dlls/${dll,,}" ] || missing+=("$dll")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "make-packages: $game needs ${missing[*]}, which Windows does not have: link it statically" >&2
  exit 1
fi
python3 "$pe_tool" check "$game" >/dev/null ||
  { echo "make-packages: $game carries a PE time stamp: link it with --no-insert-timestamp" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/orbellan-package-windows.XXXXXX")
trap 'rm -rf "$work"' EXIT
name=orbellan-$version-windows-x64
stage=$work/$name
mkdir "$stage"
cp "$game" "$stage/orbellan.exe"
# Stripped as the .deb's game is; strip writes the time of day into the header, which goes again.
x86_64-w64-mingw32-strip --strip-all "$stage/orbellan.exe"
python3 "$pe_tool" zero "$stage/orbellan.exe"
for asset in "${assets[@]}"; do
  cp "$source_dir/assets/$asset" "$stage/$asset"
done
chmod 755 "$stage" "$stage/orbellan.exe"
(cd "$stage" && chmod 644 "${assets[@]}")
touch -h -d "@$SOURCE_DATE_EPOCH" "$stage"/* "$stage"

# Portable: one top folder, the game and its files beside it, sorted, dated in UTC (zip keeps local times),
# no extra fields (-X: no Unix owners or extended time stamps).
zip_file=$out/$name.zip
rm -f "$zip_file"
(cd "$work" && LC_ALL=C TZ=UTC zip -X -q -9 "$zip_file" "$name/" $(cd "$work" && LC_ALL=C ls -d "$name"/* | sort))

size_kb=0
for file in "$stage"/*; do
  size_kb=$((size_kb + ($(stat -c %s "$file") + 1023) / 1024))
done
setup=$out/orbellan-$version-setup.exe
rm -f "$setup"
LC_ALL=C TZ=UTC makensis -V2 -NOCD -DVERSION="$version" -DSTAGE="$stage" -DSIZE_KB="$size_kb" \
  -DOUTFILE="$setup" -DPE_TOOL="$pe_tool" "${icon[@]}" "$here/orbellan.nsi" >"$work/makensis.log" 2>&1 ||
  { cat "$work/makensis.log" >&2; echo "make-packages: makensis failed" >&2; exit 1; }
python3 "$pe_tool" check "$setup" >/dev/null

echo "$setup"
echo "$zip_file"
