#!/usr/bin/env bash
# The release .deb is reproducible: scripts/package, run on two clones of the last commit at different
# paths, a minute or more apart, with a different umask, time zone, build directory and (when root runs
# this) user, makes the same bytes, and every time stamp in it is the commit's time. On a difference it
# names the member and the files that differ.
#   tests/package_reproducible.sh first  SOURCE_DIR OUT_DIR   leaves OUT_DIR/orbellan.deb for other checks
#   tests/package_reproducible.sh second SOURCE_DIR OUT_DIR   builds again and compares
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 first|second SOURCE_DIR OUT_DIR" >&2; exit 2; }
stage=$1
source_dir=$2
out=$3
# The second build starts at least this long after the first, so the clock has moved on by whole minutes.
readonly GAP_SECONDS=61

commit=$(git -C "$source_dir" rev-parse --verify -q HEAD) || {
  echo "reproducible: FAULT: $source_dir is not a git checkout with a commit" >&2
  exit 1
}
[ -z "$(git -C "$source_dir" status --porcelain --untracked-files=no)" ] ||
  echo "reproducible: note: uncommitted changes in $source_dir are not part of this check of $commit"

# clone DIR: a fresh clone of the commit under test.
clone() {
  git clone -q --no-checkout "$source_dir" "$1"
  git -C "$1" checkout -q --detach "$commit"
}

# Builds without SOURCE_DATE_EPOCH in the environment, so the package takes the commit's time itself.
case $stage in
  first)
    rm -rf "$out"
    mkdir -p "$out/first"
    date +%s >"$out/first/started"
    clone "$out/first/orbellan"
    echo "reproducible: first build of $commit in $out/first/orbellan/build-package"
    (cd "$out/first/orbellan" && env -u SOURCE_DATE_EPOCH scripts/package) >"$out/first/log" 2>&1 ||
      { cat "$out/first/log" >&2; echo "reproducible: FAULT: the first build failed" >&2; exit 1; }
    cp "$out"/first/orbellan/build-package/orbellan_*.deb "$out/orbellan.deb"
    echo "reproducible: $(sha256sum "$out/orbellan.deb")"
    exit 0
    ;;
  second) ;;
  *) echo "usage: $0 first|second SOURCE_DIR OUT_DIR" >&2; exit 2 ;;
esac

first_deb=$out/orbellan.deb
[ -f "$first_deb" ] || { echo "reproducible: FAULT: no first build in $out" >&2; exit 1; }
wait=$(( $(cat "$out/first/started") + GAP_SECONDS - $(date +%s) ))
if [ "$wait" -gt 0 ]; then
  echo "reproducible: waiting ${wait}s, so the builds are ${GAP_SECONDS}s apart"
  sleep "$wait"
fi
second=$out/second/another-clone
rm -rf "$out/second"
mkdir -p "$out/second"
clone "$second/src"
# Run by root, the second build is nobody's, when nobody can reach this directory.
user=$(id -un)
as_user=()
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
  nobody=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups env HOME="$out/second")
  if "${nobody[@]}" test -x "$out/second"; then
    chown -R nobody "$out/second"
    as_user=("${nobody[@]}")
    user=nobody
  fi
fi
echo "reproducible: second build of $commit in $second/build, as $user, umask 077, TZ=Pacific/Kiritimati"
(cd "$second/src" && umask 077 &&
  "${as_user[@]}" env -u SOURCE_DATE_EPOCH TZ=Pacific/Kiritimati scripts/package ../build) >"$out/second/log" 2>&1 ||
  { cat "$out/second/log" >&2; echo "reproducible: FAULT: the second build failed" >&2; exit 1; }
second_deb=$(ls "$second"/build/orbellan_*.deb)

faults=0
fault() { echo "reproducible: FAULT: $*" >&2; faults=$((faults + 1)); }

# unpack DEB DIR: the ar members into DIR, each tar member also listed and extracted beside it.
unpack() {
  mkdir -p "$2"
  (cd "$2" && ar x "$1")
  for member in "$2"/*.tar*; do
    tar -tvf "$member" --full-time --numeric-owner --utc >"$member.list"
    mkdir "$member.files"
    tar -xf "$member" -C "$member.files"
  done
}
unpack "$(readlink -f "$second_deb")" "$out/second/second.unpacked"

first_sum=$(sha256sum <"$first_deb" | cut -d' ' -f1)
second_sum=$(sha256sum <"$second_deb" | cut -d' ' -f1)
if [ "$first_sum" != "$second_sum" ]; then
  fault "the two .deb files differ: $first_sum and $second_sum"
  unpack "$(readlink -f "$first_deb")" "$out/second/first.unpacked"
  a=$out/second/first.unpacked
  b=$out/second/second.unpacked
  diff <(TZ=UTC ar tv "$first_deb") <(TZ=UTC ar tv "$second_deb") >&2 ||
    fault "the archive's members, their sizes or their headers differ (above)"
  for member in $(ar t "$first_deb"); do
    cmp -s "$a/$member" "$b/$member" && continue
    fault "member $member differs"
    case $member in
      *.tar*)
        diff "$a/$member.list" "$b/$member.list" >&2 || fault "  $member: entries, modes, owners or times differ (above)"
        differing=$(diff -rq "$a/$member.files" "$b/$member.files" | sed "s|$a/$member.files/||; s| and .*||" || true)
        [ -z "$differing" ] || fault "  $member: contents differ:
$differing"
        ;;
    esac
  done
fi

# Every entry of both tar members carries the commit's time.
commit_time=$(TZ=UTC date -d "@$(git -C "$source_dir" log -1 --format=%ct "$commit")" '+%F %T')
for list in "$out"/second/second.unpacked/*.list; do
  other=$(awk -v t="$commit_time" '$4 " " $5 != t' "$list")
  [ -z "$other" ] || fault "$(basename "${list%.list}") has times other than the commit's ($commit_time UTC):
$other"
done

[ "$faults" -eq 0 ] || exit 1
echo "reproducible: both builds of $commit are $second_sum, every entry dated $commit_time UTC"
