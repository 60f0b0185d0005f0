#!/usr/bin/env bash
# The arrow keys move the player's ship: its engine glow shifts on screen the way the key points.
source "$(dirname "$0")/lib.sh"

start_display
start_game "$ORBELLAN_ASSETS"
wait_for_game

wait_until "the ship to show" ship_centre
step "ship at ($SHIP_X, $SHIP_Y)"
# Four presses move the ship one world unit: 63 pixels at the ship's distance from the eye, where three
# presses would make 47 and five 79.
moves=(
  "Right +1 0"
  "Left -1 0"
  "Up 0 -1"
  "Down 0 +1"
)
for move in "${moves[@]}"; do
  read -r key sx sy <<<"$move"
  from_x=$SHIP_X
  from_y=$SHIP_Y
  moved_as_pressed() {
    ship_centre || return 1
    dx=$((SHIP_X - from_x))
    dy=$((SHIP_Y - from_y))
    [ $((dx * sx + dy * sy)) -ge 55 ]
  }
  press "$key" "$key" "$key" "$key"
  wait_until "4 x $key to move the ship" moved_as_pressed
  sleep 0.3
  wait_until "the ship to show" moved_as_pressed
  along=$((dx * sx + dy * sy))
  across=$((dx * sy + dy * sx))
  [ "$along" -le 71 ] && [ "${across#-}" -le 4 ] || fail "4 x $key moved the ship by ($dx, $dy) pixels"
  step "4 x $key: ship from ($from_x, $from_y) to ($SHIP_X, $SHIP_Y)"
done

end_with_escape
