#!/usr/bin/env bash
# Space fires a cyan bolt that leaves the ship and flies away into the distance, toward the middle of the
# screen. Seen from behind, a bolt from a ship in the middle would hide behind the engine glow all the way,
# so the ship is first moved up and to the right: its bolt then shows between the ship and the middle.
source "$(dirname "$0")/lib.sh"

start_display
start_game "$ORBELLAN_ASSETS"
wait_for_game

press Up Up Up Up Right Right Right Right
moved_up_right() { ship_centre && [ "$SHIP_X" -ge $((CENTRE_X + 55)) ] && [ "$SHIP_Y" -le $((CENTRE_Y - 55)) ]; }
wait_until "the ship to move up and to the right" moved_up_right
step "ship at ($SHIP_X, $SHIP_Y)"
# The bolt's road on screen, from the ship's engine to the middle of the screen.
road=($((CENTRE_X - 4)) $((SHIP_Y - 8)) $((SHIP_X + 8)) $((CENTRE_Y + 4)))

no_cyan_on_the_road() {
  shot before
  local count rest
  read -r count rest < <(pixels blob cyan "${road[@]}" before)
  [ "$count" -eq 0 ]
}
wait_until "a picture without cyan between the ship and the middle" no_cyan_on_the_road

# sightings: "count centre-x centre-y x0 y0 x1 y1" of the new cyan on the road in each screenshot after Space.
fire_and_watch() {
  press space
  local i
  for i in $(seq 40); do
    shot "after-$i"
    sleep 0.03
  done
  sightings=()
  local sighting count cx cy x0 y0 x1 y1
  while read -r sighting; do
    read -r count cx cy x0 y0 x1 y1 <<<"$sighting"
    # A bolt is a small patch, never a spread of particles; a few pixels at least to tell it from noise.
    if [ "$count" -ge 3 ] && [ $((x1 - x0)) -le 30 ] && [ $((y1 - y0)) -le 30 ]; then
      sightings+=("$sighting")
    fi
  done < <(pixels new cyan "${road[@]}" before $(printf 'after-%d ' $(seq 40)))
  [ "${#sightings[@]}" -ge 2 ]
}
attempt=1
until fire_and_watch; do
  [ "$attempt" -lt 3 ] || fail "after $attempt presses of Space no bolt was seen twice between the ship and the middle"
  attempt=$((attempt + 1))
done
read -r _ first_x first_y _ <<<"${sightings[0]}"
read -r _ last_x last_y _ <<<"${sightings[-1]}"
step "bolt seen ${#sightings[@]} times, from ($first_x, $first_y) to ($last_x, $last_y)"
# Flying away from the eye, the bolt closes in on the middle of the screen.
"$PYTHON" - "$first_x" "$first_y" "$last_x" "$last_y" "$CENTRE_X" "$CENTRE_Y" <<'PY' || fail "the bolt did not fly away from the ship"
import sys
fx, fy, lx, ly, cx, cy = map(float, sys.argv[1:])
sys.exit(0 if (lx - cx) ** 2 + (ly - cy) ** 2 < (fx - cx) ** 2 + (fy - cy) ** 2 else 1)
PY

end_with_escape
