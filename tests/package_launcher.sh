#!/usr/bin/env bash
# The orbellan command in a relocated install tree: it starts the game in the data directory, and for a
# broken install it says what is broken (the game program missing; the data directory missing, not a
# directory, or one that may not be entered) and ends with status 127.
#   tests/package_launcher.sh LAUNCHER GAMESDIR LIBEXECDIR DATADIR GAME_FALLBACK DATA_FALLBACK
# LAUNCHER is the configured command; the directories are the install layout under the prefix, and the
# fallbacks the paths the command tries when the tree beside it has no game or data.
set -euo pipefail
[ $# -eq 6 ] || { echo "usage: $0 LAUNCHER GAMESDIR LIBEXECDIR DATADIR GAME_FALLBACK DATA_FALLBACK" >&2; exit 2; }
launcher=$1 gamesdir=$2 libexecdir=$3 datadir=$4 game_fallback=$5 data_fallback=$6

work=$(mktemp -d "${TMPDIR:-/tmp}/orbellan-launcher.XXXXXX")
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT
faults=0
fault() { echo "launcher: FAULT: $*" >&2; faults=$((faults + 1)); }

prefix=$work/prefix
mkdir -p "$prefix/$gamesdir" "$prefix/$libexecdir" "$prefix/$datadir"
cp "$launcher" "$prefix/$gamesdir/orbellan"
# A stand-in for the game: says where it was started and with what, and ends as Esc ends the game.
printf '#!/bin/sh\necho "in $(pwd): $*"\nexit 1\n' >"$prefix/$libexecdir/orbellan"
chmod 755 "$prefix/$libexecdir/orbellan"
data=$(readlink -f "$prefix/$datadir")

# Root may enter any directory: the command is run without the capabilities that let it, so a
# directory's permissions bind it as they bind a player.
as_player=()
if [ "$(id -u)" -eq 0 ]; then
  as_player=(setpriv "--bounding-set=-dac_override,-dac_read_search")
fi

# expect WHAT STATUS STDOUT STDERR: runs the command with two arguments from /tmp.
expect() {
  local what=$1 status=$2 out=$3 err=$4 got=0
  (cd /tmp && exec "${as_player[@]}" "$prefix/$gamesdir/orbellan" -display :9) >"$work/out" 2>"$work/err" || got=$?
  [ "$got" -eq "$status" ] || fault "$what: status $got, not $status"
  [ "$(cat "$work/out")" = "$out" ] || fault "$what: standard output '$(cat "$work/out")', not '$out'"
  [ "$(cat "$work/err")" = "$err" ] || fault "$what: standard error '$(cat "$work/err")', not '$err'"
  echo "launcher: $what: status $got"
}

expect "a whole install" 1 "in $data: -display :9" ""

chmod 000 "$data"
expect "a data directory that may not be entered" 127 "" \
  "orbellan: the data directory cannot be entered: permission denied ($data)"
chmod 755 "$data"

rmdir "$data"
touch "$data"
expect "a file where the data directory belongs" 127 "" "orbellan: the data directory is not a directory ($data)"
rm "$data"

if [ -e "$data_fallback" ]; then
  echo "launcher: $data_fallback exists, so a missing data directory is not tried"
else
  expect "no data directory" 127 "" "orbellan: the data directory is missing (looked for $data_fallback)"
fi

mkdir "$data"
rm "$prefix/$libexecdir/orbellan"
if [ -e "$game_fallback" ]; then
  echo "launcher: $game_fallback exists, so a missing game program is not tried"
else
  expect "no game program" 127 "" "orbellan: the game program is missing (looked for $game_fallback)"
fi

[ "$faults" -eq 0 ] || { echo "launcher: $faults faults" >&2; exit 1; }
echo "launcher: every broken install says what is broken, with status 127"
