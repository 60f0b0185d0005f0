#!/usr/bin/env bash
# The mouse: each pointer movement steps the ship the way the pointer went, and holding the left button
# fires again and again (the energy bar shrinks shot by shot) until it is let go (the bar fills again).
source "$(dirname "$0")/lib.sh"

start_display
start_game "$ORBELLAN_ASSETS"
wait_for_game

# The first movement compares with the top-left corner; the ship's steps are counted from after it.
xdotool mousemove 300 300
sleep 0.5
wait_until "the ship to show" ship_centre
from_x=$SHIP_X
from_y=$SHIP_Y
# Eight movements to the right, each one step of a quarter unit: two units, some 126 pixels.
for x in 310 320 330 340 350 360 370 380; do
  xdotool mousemove "$x" 300
  sleep 0.05
done
moved_right() { ship_centre && [ $((SHIP_X - from_x)) -ge 110 ]; }
wait_until "eight pointer movements to move the ship right" moved_right
sleep 0.3
wait_until "the ship to show" ship_centre
dy=$((SHIP_Y - from_y))
[ $((SHIP_X - from_x)) -le 140 ] && [ "${dy#-}" -le 3 ] ||
  fail "eight movements to the right moved the ship from ($from_x, $from_y) to ($SHIP_X, $SHIP_Y)"
step "pointer moved right: ship from ($from_x, $from_y) to ($SHIP_X, $SHIP_Y)"

# Length of the energy bar in pixels: 100 energy is 6 units of the HUD, some 150 pixels.
energy_bar() {
  shot energy
  local count cx cy x0 y0 x1 y1
  read -r count cx cy x0 y0 x1 y1 < <(pixels blob magenta 0 $((SCREEN_HEIGHT * 3 / 4)) "$SCREEN_WIDTH" "$SCREEN_HEIGHT" energy)
  echo $((count > 0 ? x1 - x0 : 0))
}
full=$(energy_bar)
step "energy bar $full pixels long"
# Held fire spends one energy every ten frames and keeps the energy from coming back: six shots at least
# (one energy is 1.5 pixels of bar), where one click fires one.
drained() { [ "$(energy_bar)" -le $((full - 9)) ]; }
refilled() { [ "$(energy_bar)" -ge "$full" ]; }
xdotool mousedown 1
wait_until "the held button to spend energy shot after shot" drained
step "button held: energy bar down to $(energy_bar) pixels"
xdotool mouseup 1
wait_until "the energy to come back once the button is let go" refilled
step "button let go: energy bar back to $(energy_bar) pixels"

end_with_escape
