#!/usr/bin/env bash
# The .deb carries the fields a packager expects, dependencies found from the libraries the game links,
# and every file in the Debian games layout: the command, the game, its six data files, the desktop entry,
# the metainfo, the manual page, the icons, the copyright file and the changelogs, which name the version
# packaged, and a copyright file that names every library the game depends on.
#   tests/package_contents.sh OUT_DIR APP_ID    OUT_DIR as left by package_deb.sh
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 OUT_DIR APP_ID" >&2; exit 2; }
deb=$1/orbellan.deb
root=$1/root
app_id=$2
faults=0
fault() { echo "package: FAULT: $*" >&2; faults=$((faults + 1)); }

field() { dpkg-deb -f "$deb" "$1"; }
expect_field() {
  local name=$1 pattern=$2 value
  value=$(field "$name")
  [[ "$value" =~ $pattern ]] || fault "$name is '$value', expected to match '$pattern'"
}
expect_field Package '^orbellan$'
expect_field Version '^[0-9][0-9.]*-[0-9]+$'
expect_field Architecture "^$(dpkg --print-architecture)\$"
expect_field Section '^games$'
expect_field Priority '^optional$'
expect_field Maintainer '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$'
expect_field Description '^[^ ].+'
# The libraries the game links at run time, named by their Debian packages as dpkg-shlibdeps found them.
for library in libsoil1 libglut libglu1 libsdl2-mixer libsdl2-2.0 libjpeg libstdc\\+\\+ libc6; do
  expect_field Depends "(^|, )$library[^,]* \\(>= |(^|, |\\| )$library"
done
long_lines=$(field Description | awk 'length > 80' | wc -l)
[ "$long_lines" -eq 0 ] || fault "$long_lines lines of the description are longer than 80 characters"

# Every file with its kind: an executable script, an ELF program, or data of a given type.
files=(
  "usr/games/orbellan|POSIX shell script"
  "usr/lib/games/orbellan/orbellan|ELF .* executable"
  "usr/share/games/orbellan/moonmap1k.jpg|JPEG image data"
  "usr/share/games/orbellan/earthmap1k.jpg|JPEG image data"
  "usr/share/games/orbellan/sunmap.jpg|JPEG image data"
  "usr/share/games/orbellan/Laser.wav|RIFF .* WAVE audio"
  "usr/share/games/orbellan/EnergyBang.wav|RIFF .* WAVE audio"
  "usr/share/games/orbellan/Destruct.wav|RIFF .* WAVE audio"
  "usr/share/applications/$app_id.desktop|text"
  "usr/share/metainfo/$app_id.metainfo.xml|XML"
  "usr/share/man/man6/orbellan.6.gz|gzip compressed data, max compression"
  "usr/share/icons/hicolor/64x64/apps/orbellan.png|PNG image data, 64 x 64"
  "usr/share/icons/hicolor/128x128/apps/orbellan.png|PNG image data, 128 x 128"
  "usr/share/icons/hicolor/256x256/apps/orbellan.png|PNG image data, 256 x 256"
  "usr/share/doc/orbellan/copyright|text"
  "usr/share/doc/orbellan/changelog.gz|gzip compressed data, max compression"
  "usr/share/doc/orbellan/changelog.Debian.gz|gzip compressed data, max compression"
  "usr/share/lintian/overrides/orbellan|text"
)
for entry in "${files[@]}"; do
  path=${entry%%|*}
  kind=${entry#*|}
  if [ ! -f "$root/$path" ]; then
    fault "/$path is missing"
  elif ! file -b "$root/$path" | grep -Eq "$kind"; then
    fault "/$path is $(file -b "$root/$path"), not $kind"
  fi
done
for program in usr/games/orbellan usr/lib/games/orbellan/orbellan; do
  [ -x "$root/$program" ] || fault "/$program is not executable"
done
if file -b "$root/usr/lib/games/orbellan/orbellan" | grep -q 'not stripped'; then
  fault "the game program is not stripped"
fi
# The six data files are the game's own, byte for byte.
for asset in moonmap1k.jpg earthmap1k.jpg sunmap.jpg Laser.wav EnergyBang.wav Destruct.wav; do
  if [ -f "$root/usr/share/games/orbellan/$asset" ] &&
    ! cmp -s "$root/usr/share/games/orbellan/$asset" "$(dirname "$0")/../assets/$asset"; then
    fault "/usr/share/games/orbellan/$asset differs from assets/$asset"
  fi
done
# The package's changelog starts at the package's version; the game's changelog and the metainfo's releases
# start at the game's version.
doc=$root/usr/share/doc/orbellan
version=$(field Version)
if [ -f "$doc/changelog.Debian.gz" ]; then
  newest=$(zcat "$doc/changelog.Debian.gz" | head -1)
  [[ "$newest" == "orbellan ($version) "* ]] || fault "changelog.Debian.gz starts with '$newest', not version $version"
fi
if [ -f "$doc/changelog.gz" ]; then
  newest=$(zcat "$doc/changelog.gz" | sed -n 's/^## \([^ ]*\) .*/\1/p' | head -1)
  [ "$newest" = "${version%-*}" ] || fault "changelog.gz starts at version '$newest', not ${version%-*}"
fi
newest=$(grep -o '<release version="[^"]*"' "$root/usr/share/metainfo/$app_id.metainfo.xml" | head -1 | cut -d'"' -f2)
[ "$newest" = "${version%-*}" ] || fault "the metainfo's newest release is '$newest', not ${version%-*}"

# The copyright file is machine-readable and names, in parentheses, the package of every library the game
# depends on. A sanitizer build links more than the released game (the sanitizer runtimes, and libXi that
# FindGLUT adds and only the sanitizer's link keeps), so there the libraries are not compared.
if [ -f "$doc/copyright" ]; then
  head -1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
    fault "the copyright file does not start with the machine-readable format's Format line"
  named=" $(grep -o '([^)]*)' "$doc/copyright" | tr -d '()' | tr -s ',\n ' ' ') "
  dependencies=$(field Depends | tr ',' '\n' | sed 's/|.*//; s/(.*//')
  grep -qx ' *libasan[0-9]* *' <<<"$dependencies" && dependencies=
  for dependency in $dependencies; do
    [[ "$named" == *" $dependency "* ]] || fault "the copyright file does not name $dependency, a dependency"
  done
fi

# Everything lies under /usr, owned by root, and nothing is writable by others.
stray=$(dpkg-deb -c "$deb" | awk '$6 !~ /^\.\/usr\// && $6 != "./usr/" || $2 != "root/root" || $1 ~ /w.$/ || $1 ~ /w....$/')
[ -z "$stray" ] || fault "entries outside /usr, not root's, or writable by group or others:
$stray"

[ "$faults" -eq 0 ] || exit 1
echo "package: $(basename "$deb"): fields, dependencies and all ${#files[@]} files in place"
