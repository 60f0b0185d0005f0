#!/usr/bin/env bash
# The web zip is reproducible: scripts/package-web, run on two clones of the last commit at different
# paths, a minute or more apart, the second with another umask and time zone, makes the same zip, byte for
# byte, and every entry in it is dated the commit's time. On a difference it names the entries that differ.
# The web's libjpeg-turbo (scripts/web-deps) is built once and shared when SOURCE_DIR has it.
#   tests/web/package_reproducible.sh SOURCE_DIR OUT_DIR    (OUT_DIR is emptied first, and removed after)
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 SOURCE_DIR OUT_DIR" >&2; exit 2; }
source_dir=$(cd "$1" && pwd)
out=$2
# The second build starts at least this long after the first, so the clock has moved on by whole minutes.
readonly GAP_SECONDS=61

commit=$(git -C "$source_dir" rev-parse --verify -q HEAD) || {
  echo "reproducible: FAULT: $source_dir is not a git checkout with a commit" >&2
  exit 1
}
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
trap 'rm -rf "$out"' EXIT

# package NAME [ENV...]: a fresh clone of the commit, packed, its zip copied to OUT_DIR/NAME.zip.
package() {
  local name=$1 clone=$out/$1/orbellan
  shift
  git clone -q --no-checkout "$source_dir" "$clone"
  git -C "$clone" checkout -q --detach "$commit"
  if [ -f "$source_dir/build-web/deps/prefix/built-from" ]; then
    mkdir -p "$clone/build-web"
    ln -s "$source_dir/build-web/deps" "$clone/build-web/deps"
  fi
  echo "reproducible: $name build of $commit in $clone"
  (cd "$clone" && env -u SOURCE_DATE_EPOCH "$@" scripts/package-web) >"$out/$name.log" 2>&1 ||
    { cat "$out/$name.log" >&2; echo "reproducible: FAULT: the $name build failed" >&2; exit 1; }
  cp "$clone"/build-web/orbellan-*-web.zip "$out/$name.zip"
}

started=$(date +%s)
package first
wait=$((started + GAP_SECONDS - $(date +%s)))
if [ "$wait" -gt 0 ]; then
  echo "reproducible: waiting ${wait}s, so the builds are ${GAP_SECONDS}s apart"
  sleep "$wait"
fi
package second bash -c 'umask 077 && TZ=Pacific/Kiritimati exec "$0" "$@"'

(cd "$out" && sha256sum first.zip second.zip | sed 's/^/reproducible: /')
commit_time=$(git -C "$source_dir" log -1 --format=%ct "$commit")
python3 - "$out/first.zip" "$out/second.zip" "$commit_time" <<'PY'
import sys, time, zipfile
first, second, commit_time = sys.argv[1], sys.argv[2], int(sys.argv[3])
faults = []
# zip keeps local time in two-second steps, an odd second rounded up; the packer writes UTC.
dated = time.gmtime(commit_time + commit_time % 2)[:6]
with zipfile.ZipFile(first) as a, zipfile.ZipFile(second) as b:
    names_a, names_b = a.namelist(), b.namelist()
    if names_a != names_b:
        faults.append(f"the entries differ: {names_a} against {names_b}")
    for info in a.infolist():
        if info.date_time != dated:
            faults.append(f"{info.filename} is dated {info.date_time}, not the commit's {dated}")
        if info.filename in names_b and a.read(info.filename) != b.read(info.filename):
            faults.append(f"{info.filename} differs between the builds")
if open(first, "rb").read() != open(second, "rb").read() and not faults:
    faults.append("the zips differ in their headers (modes, order or extra fields), not in any entry")
for fault in faults:
    print("reproducible: FAULT:", fault)
sys.exit(1 if faults else 0)
PY
echo "reproducible: the same zip from two clones ${GAP_SECONDS}s apart"
