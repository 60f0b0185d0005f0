#!/usr/bin/env bash
# The window squeezed to one pixel high, then to one pixel wide, and back to the screen's size: the game
# draws on through each size and shows its whole picture again at the end.
source "$(dirname "$0")/lib.sh"

start_display
start_game "$ORBELLAN_ASSETS"
wait_for_game

window_size() { xwininfo -id "$WINDOW" | sed -n 's/^ *\(Width\|Height\): *//p' | paste -sd x; }
for size in "$SCREEN_WIDTH 1" "1 $SCREEN_HEIGHT" "$SCREEN_WIDTH $SCREEN_HEIGHT"; do
  read -r width height <<<"$size"
  xdotool windowsize "$WINDOW" "$width" "$height"
  sized() { [ "$(window_size)" = "${width}x${height}" ]; }
  wait_until "the window to become ${width}x${height}" sized
  # Frames of this size are drawn: the game must live through them.
  sleep 1
  expect_running "after the window became ${width}x${height}"
  step "window ${width}x${height}: the game runs on"
done
wait_until "the HUD to show again at full size" hud_drawn
wait_until "frames to follow one another" frames_move
[ ! -s "$WORK/stderr" ] || fail "the game printed on standard error"

end_with_escape
