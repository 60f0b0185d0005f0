#!/usr/bin/env bash
# F2 starts a new game: the ship moved away from the middle is back there at once, in play and while
# paused, and a new game asked for while paused is no longer paused.
source "$(dirname "$0")/lib.sh"

start_display
start_game "$ORBELLAN_ASSETS"
wait_for_game

wait_until "the ship to show" ship_centre
start_x=$SHIP_X
start_y=$SHIP_Y
step "ship starts at ($start_x, $start_y)"
moved_away() { ship_centre && [ $(((SHIP_X - start_x) ** 2 + (SHIP_Y - start_y) ** 2)) -ge $((55 * 55)) ]; }
back_at_start() { ship_centre && [ "$SHIP_X" -eq "$start_x" ] && [ "$SHIP_Y" -eq "$start_y" ]; }
# The help text of the pause screen, left of the ship and the moon.
help_text=($((CENTRE_X - 290)) $((CENTRE_Y - 20)) $((CENTRE_X - 60)) $((CENTRE_Y + 185)))
help_shown() {
  shot paused
  local count rest
  read -r count rest < <(pixels new white "${help_text[@]}" play paused)
  [ "$count" -ge 1500 ]
}

press Right Right Right Right Right Right
wait_until "the ship to move right" moved_away
step "ship moved to ($SHIP_X, $SHIP_Y)"
press F2
wait_until "F2 to put the ship back in the middle" back_at_start
step "F2 in play: ship back at ($SHIP_X, $SHIP_Y)"

press Down Down Down Down Down Down
wait_until "the ship to move down" moved_away
step "ship moved to ($SHIP_X, $SHIP_Y)"
shot play
press p
wait_until "p to pause the game" help_shown
press F2
wait_until "F2 to put the ship back in the middle" back_at_start
wait_until "frames to move in the new game" frames_move
step "F2 while paused: new game in play, ship back at ($SHIP_X, $SHIP_Y)"

end_with_escape
