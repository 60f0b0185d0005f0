#!/usr/bin/env bash
# The game opens one window, titled as the game, the size of the screen at its top-left corner, that names
# itself to the desktop (class "orbellan" and the game's icon at 16 to 128 pixels); with all six files in
# place it prints nothing; Esc ends it with status 1.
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

window_class=$(xprop -id "$WINDOW" WM_CLASS) || true
[ "$window_class" = 'WM_CLASS(STRING) = "orbellan", "orbellan"' ] || fail "window class is: $window_class"
icon_sizes=$(xprop -id "$WINDOW" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ') || true
[ "$icon_sizes" = "Icon (16 x 16) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) Icon (128 x 128) " ] ||
  fail "window icons: '$icon_sizes'"
step "window class 'orbellan' and the icon at 16, 32, 48, 64 and 128 pixels for the desktop"

wait_until "frames to follow one another" frames_move
expect_running "while in play"
[ ! -s "$WORK/stdout" ] || fail "the game printed on standard output with every file in place"
[ ! -s "$WORK/stderr" ] || fail "the game printed on standard error"

end_with_escape
