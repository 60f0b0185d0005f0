#!/usr/bin/env bash
# Buttons and keys held, with real X input. The left button let go while paused stops the fire: no shot
# in the two seconds after play resumes; held through the pause, it fires on. p, z and F3 held for about a
# second, their key repeating all the while, toggle once; a held arrow and a held Space still repeat.
# Shots are counted where the game plays their sound, by the virtual pad library (tests/e2e/virtual_pad.cpp),
# whose one pad is left untouched.
source "$(dirname "$0")/lib.sh"

# Sets SHOTS to the laser shots the game has played so far: the count comes back with each command the
# pad library carries out, here the Y button (which does nothing) of a pad plugged in at the start.
count_shots() { pad "button y 0"; }

start_display
start_game_with_pads "$ORBELLAN_ASSETS"
wait_for_game
pad plug

pause_with_p() {
  shot play
  press p
  wait_until "p to pause" help_shown
}
resume_with_p() {
  press p
  wait_until "p to resume" help_gone
  wait_until "frames to move after p" frames_move
}

# shots_in_two_seconds: sets FIRED to the shots of the next two seconds.
shots_in_two_seconds() {
  count_shots
  local before=$SHOTS
  sleep 2
  count_shots
  FIRED=$((SHOTS - before))
}

# The button let go while paused, then play resumed: no shot.
xdotool mousedown 1
count_shots
from=$SHOTS
fired_since() { count_shots && [ "$SHOTS" -gt "$from" ]; }
wait_until "the held button to fire" fired_since
pause_with_p
xdotool mouseup 1
resume_with_p
shots_in_two_seconds
[ "$FIRED" -eq 0 ] || fail "the button let go while paused fired $FIRED shots in the two seconds after p resumed"
step "button pressed, p, let go, p: $FIRED shots in the next two seconds"

# Held through the pause, it fires on: shot after shot, however slowly a busy machine draws its frames.
xdotool mousedown 1
pause_with_p
resume_with_p
count_shots
from=$SHOTS
fired_twice_since() { count_shots && [ "$SHOTS" -ge $((from + 2)) ]; }
wait_until "the button held through the pause to fire on" fired_twice_since
xdotool mouseup 1
step "button held through p and p: fires on, $((SHOTS - from)) shots"

# hold KEY SECONDS: KEY down for SECONDS, repeating as X repeats a held key, then up.
hold() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
}

# A held arrow and a held Space repeat: X does repeat keys here, so the toggles below are held with repeats.
wait_until "the ship to show" ship_centre
from_x=$SHIP_X
hold Right 1.0
sleep 0.3
wait_until "the ship to show" ship_centre
[ $((SHIP_X - from_x)) -ge $((4 * 16)) ] || fail "the right arrow held for a second moved the ship $((SHIP_X - from_x)) pixels"
step "right arrow held a second: the ship moved $((SHIP_X - from_x)) pixels, some $(((SHIP_X - from_x) / 16)) steps"
count_shots
from=$SHOTS
# One press fires once; held, Space fires again once the laser's cool-down, counted in frames, has run out.
xdotool keydown space
wait_until "Space held to fire twice" fired_twice_since
xdotool keyup space
step "Space held: fires again and again, $((SHOTS - from)) shots"

# p and F3 held for different spans, so that the number of repeats differs: each hold toggles once.
paused=false
for held in "p 1.0" "p 1.3" "F3 0.8" "F3 1.1" "p 1.2"; do
  read -r key seconds <<<"$held"
  [ "$paused" = true ] || shot play
  hold "$key" "$seconds"
  sleep 0.5
  if [ "$paused" = true ]; then
    wait_until "$key held $seconds s to resume" help_gone
    wait_until "frames to move after $key was held" frames_move
    paused=false
  else
    wait_until "$key held $seconds s to pause" help_shown
    stands_still=$(shot still-a; sleep 0.5; shot still-b; pixels differ 0 0 "$SCREEN_WIDTH" "$SCREEN_HEIGHT" still-a still-b)
    [ "$stands_still" -eq 0 ] || fail "$key held for $seconds s: the help text shows but the picture moves"
    paused=true
  fi
  step "$key held $seconds s: paused $paused"
done
resume_with_p

# z: the HUD's recharge-mode line turns cyan when the mode is on.
recharge_text=($((CENTRE_X - 250)) $((SCREEN_HEIGHT * 3 / 4)) $((CENTRE_X + 250)) "$SCREEN_HEIGHT")
recharge_on() {
  shot recharge
  local count rest
  read -r count rest < <(pixels blob cyan "${recharge_text[@]}" recharge)
  [ "$count" -ge 100 ]
}
recharge_off() { ! recharge_on; }
wait_until "recharge mode off at the start" recharge_off
for seconds in 1.0 1.3; do
  hold z "$seconds"
  sleep 0.5
  wait_until "z held $seconds s to turn recharge mode on" recharge_on
  sleep 0.5
  recharge_on || fail "z held for $seconds s turned recharge mode on and off again"
  step "z held $seconds s: recharge mode on"
  press z
  wait_until "a tap of z to turn recharge mode off" recharge_off
done

end_with_escape
