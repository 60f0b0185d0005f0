#!/usr/bin/env bash
# The installed game, started through its command from /tmp with the X display given only as a GLUT
# option, finds its textures and sounds (no error line), draws frames, and ends on Esc with status 1.
#   tests/package_play.sh COMMAND     COMMAND: the launcher's path, or a name looked up in PATH
# A launcher given by path is started through a symbolic link in another directory, as a link from
# /usr/local/bin would start it. Shares the end-to-end helpers; their ORBELLAN_GAME is the command here.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 COMMAND" >&2; exit 2; }
export ORBELLAN_GAME=$1 ORBELLAN_ASSETS=/nonexistent
source "$(dirname "$0")/e2e/lib.sh"

if [[ "$ORBELLAN_GAME" == */* ]]; then
  [ -x "$ORBELLAN_GAME" ] || fail "no launcher at $ORBELLAN_GAME"
  mkdir "$WORK/bin"
  ln -s "$(readlink -f "$ORBELLAN_GAME")" "$WORK/bin/orbellan"
  ORBELLAN_GAME=$WORK/bin/orbellan
fi

start_display
# DISPLAY is taken away from the game, so only the -display option, passed on by the launcher, can
# show it the way to the X server.
(
  cd /tmp
  exec timeout "$LIFETIME_SECONDS" env -u DISPLAY LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0:exitcode=86 \
    "$ORBELLAN_GAME" -display "$DISPLAY" >"$WORK/stdout" 2>"$WORK/stderr"
) &
game_pid=$!
step "started '$ORBELLAN_GAME -display $DISPLAY' in /tmp without DISPLAY"
wait_for_game
wait_until "frames to follow one another" frames_move
expect_running "while in play"

! grep -q "SOIL loading error" "$WORK/stdout" || fail "a texture did not load"
[ ! -s "$WORK/stdout" ] || fail "the game printed on standard output"
[ ! -s "$WORK/stderr" ] || fail "the game or its launcher printed on standard error"
step "all three textures loaded: nothing printed"

end_with_escape
