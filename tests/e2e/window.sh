#!/usr/bin/env bash
# The game opens one window, titled as the game, the size of the screen at its top-left corner; with all
# six files in place it prints nothing; Esc ends it with status 1.
source "$(dirname "$0")/lib.sh"

start_display
start_game "$ORBELLAN_ASSETS"
wait_for_game

name=$(xdotool getwindowname "$WINDOW")
[ "$name" = "$TITLE" ] || fail "window title is '$name'"
info=$(xwininfo -id "$WINDOW")
field() { sed -n "s/^ *$1: *//p" <<<"$info"; }
geometry="$(field 'Absolute upper-left X') $(field 'Absolute upper-left Y') $(field Width) $(field Height)"
[ "$geometry" = "0 0 $SCREEN_WIDTH $SCREEN_HEIGHT" ] ||
  fail "window at x y width height = $geometry, not the ${SCREEN_WIDTH}x${SCREEN_HEIGHT} screen at (0, 0)"
step "window '$name' covers the ${SCREEN_WIDTH}x${SCREEN_HEIGHT} screen from (0, 0)"

wait_until "frames to follow one another" frames_move
expect_running "while in play"
[ ! -s "$WORK/stdout" ] || fail "the game printed on standard output with every file in place"
[ ! -s "$WORK/stderr" ] || fail "the game printed on standard error"

end_with_escape
