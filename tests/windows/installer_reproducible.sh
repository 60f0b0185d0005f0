#!/usr/bin/env bash
# The Windows packages are reproducible: scripts/package-windows, run on two clones of the last commit at
# different paths, a minute or more apart, with a different umask, time zone and (when root runs this) user,
# makes the same installer and the same zip, byte for byte; every entry of the zip is dated the commit's
# time, and no program in them carries a PE time stamp. On a difference it names the zip entries that
# differ, or the first bytes where the installers part. The Windows libraries the game links are built
# once (scripts/windows-deps) and shared: when SOURCE_DIR has them, both clones use them.
#   tests/windows/installer_reproducible.sh first  SOURCE_DIR OUT_DIR   leaves the packages in OUT_DIR
#   tests/windows/installer_reproducible.sh second SOURCE_DIR OUT_DIR   builds again and compares
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 first|second SOURCE_DIR OUT_DIR" >&2; exit 2; }
stage=$1
source_dir=$(cd "$2" && pwd)
out=$3
# The second build starts at least this long after the first, so the clock has moved on by whole minutes.
readonly GAP_SECONDS=61
pe_tool=$source_dir/packaging/windows/pe_timestamp.py

commit=$(git -C "$source_dir" rev-parse --verify -q HEAD) || {
  echo "reproducible: FAULT: $source_dir is not a git checkout with a commit" >&2
  exit 1
}
[ -z "$(git -C "$source_dir" status --porcelain --untracked-files=no)" ] ||
  echo "reproducible: note: uncommitted changes in $source_dir are not part of this check of $commit"

# clone DIR: a fresh clone of the commit under test, with the Windows libraries of SOURCE_DIR when it has
# them built.
clone() {
  git clone -q --no-checkout "$source_dir" "$1"
  git -C "$1" checkout -q --detach "$commit"
  if [ -f "$source_dir/build-windows/deps/prefix/built-from" ]; then
    mkdir -p "$1/build-windows"
    ln -s "$source_dir/build-windows/deps" "$1/build-windows/deps"
  fi
}

# Builds without SOURCE_DATE_EPOCH in the environment, so the packages take the commit's time themselves.
case $stage in
  first)
    rm -rf "$out"
    mkdir -p "$out/first"
    date +%s >"$out/first/started"
    clone "$out/first/orbellan"
    echo "reproducible: first build of $commit in $out/first/orbellan/build-windows"
    (cd "$out/first/orbellan" && env -u SOURCE_DATE_EPOCH scripts/package-windows) >"$out/first/log" 2>&1 ||
      { cat "$out/first/log" >&2; echo "reproducible: FAULT: the first build failed" >&2; exit 1; }
    cp "$out"/first/orbellan/build-windows/orbellan-*-setup.exe "$out/setup.exe"
    cp "$out"/first/orbellan/build-windows/orbellan-*-windows-x64.zip "$out/portable.zip"
    (cd "$out" && sha256sum setup.exe portable.zip | sed 's/^/reproducible: /')
    exit 0
    ;;
  second) ;;
  *) echo "usage: $0 first|second SOURCE_DIR OUT_DIR" >&2; exit 2 ;;
esac

for file in setup.exe portable.zip; do
  [ -f "$out/$file" ] || { echo "reproducible: FAULT: no first build in $out" >&2; exit 1; }
done
wait=$(( $(cat "$out/first/started") + GAP_SECONDS - $(date +%s) ))
if [ "$wait" -gt 0 ]; then
  echo "reproducible: waiting ${wait}s, so the builds are ${GAP_SECONDS}s apart"
  sleep "$wait"
fi
second=$out/second/another-clone
rm -rf "$out/second"
mkdir -p "$out/second"
clone "$second"
# Run by root, the second build is nobody's, when nobody can reach this directory and the shared libraries.
user=$(id -un)
as_user=()
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
  nobody=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups env HOME="$out/second")
  if "${nobody[@]}" test -x "$out/second" && { [ ! -L "$second/build-windows/deps" ] ||
      "${nobody[@]}" test -r "$second/build-windows/deps/prefix/built-from"; }; then
    chown -R -h nobody "$out/second"
    as_user=("${nobody[@]}")
    user=nobody
  fi
fi
echo "reproducible: second build of $commit in $second, as $user, umask 077, TZ=Pacific/Kiritimati"
(cd "$second" && umask 077 &&
  "${as_user[@]}" env -u SOURCE_DATE_EPOCH TZ=Pacific/Kiritimati scripts/package-windows) >"$out/second/log" 2>&1 ||
  { cat "$out/second/log" >&2; echo "reproducible: FAULT: the second build failed" >&2; exit 1; }
second_setup=$(ls "$second"/build-windows/orbellan-*-setup.exe)
second_zip=$(ls "$second"/build-windows/orbellan-*-windows-x64.zip)

faults=0
fault() { echo "reproducible: FAULT: $*" >&2; faults=$((faults + 1)); }
listing() { TZ=UTC unzip -Z -T -l "$1" | sed 1d; }

mkdir "$out/second/first.zip" "$out/second/second.zip"
unzip -q "$out/portable.zip" -d "$out/second/first.zip"
unzip -q "$second_zip" -d "$out/second/second.zip"
if ! cmp -s "$out/portable.zip" "$second_zip"; then
  fault "the two zips differ"
  diff <(listing "$out/portable.zip") <(listing "$second_zip") >&2 || fault "  entries, modes or dates differ (above)"
  differing=$(diff -rq "$out/second/first.zip" "$out/second/second.zip" || true)
  [ -z "$differing" ] || fault "  contents differ:
$differing"
fi
if ! cmp -s "$out/setup.exe" "$second_setup"; then
  fault "the two installers differ ($(cmp -l "$out/setup.exe" "$second_setup" 2>/dev/null | wc -l) bytes, the first at $(cmp "$out/setup.exe" "$second_setup" | sed 's/.*differ: //'))"
fi

# Every entry of the zip carries the commit's time (zip keeps even seconds, rounding up, in no time zone).
epoch=$(git -C "$source_dir" log -1 --format=%ct "$commit")
commit_time=$(TZ=UTC date -d "@$(((epoch + 1) / 2 * 2))" '+%Y%m%d.%H%M%S')
other=$(listing "$second_zip" | awk -v t="$commit_time" '$1 ~ /^[-d]/ && $8 != t' || true)
[ -z "$other" ] || fault "zip entries dated other than the commit ($commit_time UTC):
$other"
python3 "$pe_tool" check "$second_setup" "$out"/second/second.zip/*/orbellan.exe >/dev/null ||
  fault "a program carries a PE time stamp: $(python3 "$pe_tool" check "$second_setup" "$out"/second/second.zip/*/orbellan.exe 2>&1)"

[ "$faults" -eq 0 ] || exit 1
echo "reproducible: both builds of $commit make $(basename "$second_setup") $(sha256sum <"$second_setup" | cut -c1-16)... and $(basename "$second_zip") $(sha256sum <"$second_zip" | cut -c1-16)..., every zip entry dated $commit_time UTC"
