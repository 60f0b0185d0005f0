#!/usr/bin/env bash
# A pad plugged into the real game, through SDL's virtual pads (the preloaded tests/e2e/virtual_pad.cpp,
# which also counts the game's laser shots where it plays their sound, on SDL's silent dummy device):
# a stick resting inside the dead zone never moves the ship; pushed for one frame it moves the ship one
# step, and held it moves it on and on as a held arrow key does; A fires, and held keeps firing as held
# Space does; Start pauses and resumes; Back starts a new game; pads plugged in and removed in play change
# nothing else, sixteen pads at once play, and nothing is printed.
source "$(dirname "$0")/lib.sh"

# pad_hold SECONDS PRESS LET-GO: hands the game PRESS, then LET-GO after SECONDS, as a key held down by
# xdotool is, and waits until the game has carried out both.
pad_hold() {
  echo "$2" >>"$pad_script"
  sleep "$1"
  echo "$3" >>"$pad_script"
  pad_commands_sent=$((pad_commands_sent + 2))
  wait_until "the game to carry out: $2, then $3" pad_caught_up
}

# One step of the ship is a quarter of a world unit: some 16 pixels at its distance from the eye.
STEP_PIXELS=16
from_here() {
  from_x=$SHIP_X
  from_y=$SHIP_Y
}
# moved DX DY: the ship stands DX, DY pixels (give or take 5) from where from_here found it.
moved() {
  ship_centre || return 1
  local dx=$((SHIP_X - from_x - $1)) dy=$((SHIP_Y - from_y - $2))
  [ "${dx#-}" -le 5 ] && [ "${dy#-}" -le 5 ]
}
# Moved at least N steps along X (negative: to the left), and not across.
moved_steps_x() {
  ship_centre || return 1
  local along=$(((SHIP_X - from_x) * ${1%%[0-9]*}1)) across=$((SHIP_Y - from_y))
  [ "$along" -ge $((${1#-} * STEP_PIXELS - 5)) ] && [ "${across#-}" -le 5 ]
}

start_display
start_game_with_pads "$ORBELLAN_ASSETS"
wait_for_game
wait_until "the ship to show" ship_centre
start_x=$SHIP_X
start_y=$SHIP_Y
step "ship at ($start_x, $start_y)"

pad plug "axis leftx 9000" "axis lefty -9000" "axis rightx -9000" "axis righttrigger -20000"
sleep 1.5
from_here
moved 0 0 || fail "a stick resting inside the dead zone moved the ship or turned the view to ($SHIP_X, $SHIP_Y)"
pad "axis leftx 0" "axis lefty 0" "axis rightx 0" "axis righttrigger -32768"
step "sticks and trigger resting inside the dead zone for 1.5 s: ship still at ($SHIP_X, $SHIP_Y)"

from_here
pad "axis leftx 32767" "axis leftx 0"
wait_until "one frame of the stick pushed right to move the ship one step" moved "$STEP_PIXELS" 0
sleep 0.3
moved "$STEP_PIXELS" 0 || fail "one frame of the stick pushed right moved the ship to ($SHIP_X, $SHIP_Y), from ($from_x, $from_y)"
step "stick pushed right for one frame: one step, to ($SHIP_X, $SHIP_Y)"

# Held for 0.9 s, the stick steps once, waits as a held key waits (0.66 s), then repeats 25 times a second.
from_here
pad_hold 0.9 "axis leftx -32767" "axis leftx 0"
wait_until "the held stick to move the ship left" moved_steps_x -2
stick_steps=$(((from_x - SHIP_X + STEP_PIXELS / 2) / STEP_PIXELS))
step "stick held left for 0.9 s: $stick_steps steps, to ($SHIP_X, $SHIP_Y)"
# The right arrow key held down as long, repeated by X.
from_here
xdotool keydown Right
sleep 0.9
xdotool keyup Right
wait_until "the held arrow key to move the ship right" moved_steps_x 2
key_steps=$(((SHIP_X - from_x + STEP_PIXELS / 2) / STEP_PIXELS))
step "right arrow held for 0.9 s: $key_steps steps, to ($SHIP_X, $SHIP_Y)"
[ $((stick_steps * 2)) -ge "$key_steps" ] && [ $((key_steps * 2)) -ge "$stick_steps" ] ||
  fail "a held stick made $stick_steps steps where the held arrow key made $key_steps"

pad "button back 1" "button back 0"
back_at_start() { ship_centre && [ "$SHIP_X" -eq "$start_x" ] && [ "$SHIP_Y" -eq "$start_y" ]; }
wait_until "Back to put the ship back in the middle" back_at_start
step "Back: new game, ship back at ($SHIP_X, $SHIP_Y)"

# The d-pad steps as the arrow keys do.
for _ in 1 2 3 4; do
  pad "button up 1" "button up 0" "button right 1" "button right 0"
done
from_x=$start_x
from_y=$start_y
wait_until "four presses each of up and right on the d-pad to move the ship" moved $((4 * STEP_PIXELS)) $((-4 * STEP_PIXELS))
step "d-pad: ship at ($SHIP_X, $SHIP_Y)"

# frames N: lets the game draw N frames; the pad carries out one command per frame.
frames() {
  local i
  for i in $(seq "$1"); do
    echo "button y 0" >>"$pad_script"
  done
  pad_commands_sent=$((pad_commands_sent + $1))
  wait_until "$1 frames" pad_caught_up
}
frames 20
before=$SHOTS
pad "button a 1" "button a 0"
frames 20
[ "$SHOTS" -eq $((before + 1)) ] || fail "A pressed for one frame fired $((SHOTS - before)) shots"
step "A pressed: one shot"
# Held, A fires on the press and again from the first repeat on, as often as the fire cool-down lets it:
# its frames count, so the held time is a second for the wait before repeats, then 60 frames.
before=$SHOTS
pad_hold 1 "button a 1" "button y 0"
frames 60
pad "button a 0"
pad_shots=$((SHOTS - before))
frames 30
[ "$SHOTS" -eq $((before + pad_shots)) ] || fail "the game fired on after A was let go"
# Space held the same way.
before=$SHOTS
xdotool keydown space
sleep 1
frames 60
xdotool keyup space
frames 30
key_shots=$((SHOTS - before))
step "A held for a second and 60 frames: $pad_shots shots, and none once let go; Space held as long: $key_shots shots"
[ "$pad_shots" -ge 4 ] || fail "A held fired only $pad_shots shots"
[ $((pad_shots * 2)) -ge "$key_shots" ] && [ $((key_shots * 2)) -ge "$pad_shots" ] ||
  fail "A held fired $pad_shots shots where Space held fired $key_shots"

# Start pauses and resumes, as p does.
shot play
pad "button start 1" "button start 0"
wait_until "Start to show the help text" help_shown
step "Start: paused, help text shown"
pad "button start 1" "button start 0"
wait_until "Start to clear the help text" help_gone
wait_until "frames to move again after Start" frames_move
step "Start again: resumed"

# A second pad plugged in and removed, then the first removed and plugged in again: the ship stays, the
# game plays on, and the pad plugged in again steers.
wait_until "the ship to show" ship_centre
from_here
pad plug "button start 0" unplug unplug
sleep 0.5
moved 0 0 || fail "plugging and removing pads moved the ship to ($SHIP_X, $SHIP_Y)"
wait_until "frames to move with no pad" frames_move
pad plug "button left 1" "button left 0"
wait_until "the pad plugged in again to move the ship left" moved "-$STEP_PIXELS" 0
step "pads plugged in and removed: ship stayed, game played on, the pad plugged in again steers"

# Sixteen pads plugged in at once: A on the last fires.
pad plug plug plug plug plug plug plug plug plug plug plug plug plug plug plug
before=$SHOTS
# The count comes back with each command carried out: the release brings the press's shot.
pad "button a 1" "button a 0"
[ "$SHOTS" -gt "$before" ] || fail "A on the sixteenth pad did not fire"
step "16 pads plugged in: A on the sixteenth fired $((SHOTS - before)) shots"
pad unplug unplug unplug unplug unplug unplug unplug unplug unplug unplug unplug unplug unplug unplug unplug

[ ! -s "$WORK/stdout" ] || fail "the game printed on standard output"
[ ! -s "$WORK/stderr" ] || fail "the game printed on standard error"
end_with_escape
