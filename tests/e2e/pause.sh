#!/usr/bin/env bash
# p and F3 pause the game: the help text is written in white over a picture that stands still; the same
# key resumes it, and the next frames clear the text and move again. Esc still ends a paused game.
source "$(dirname "$0")/lib.sh"

start_display
start_game "$ORBELLAN_ASSETS"
wait_for_game

stands_still() {
  shot still-a
  sleep 0.5
  shot still-b
  [ "$(pixels differ 0 0 "$SCREEN_WIDTH" "$SCREEN_HEIGHT" still-a still-b)" -eq 0 ]
}

for key in p F3; do
  shot play
  press "$key"
  wait_until "$key to show the help text" help_shown
  stands_still || fail "the paused picture changed within half a second"
  step "$key paused: help text over a still picture"
  press "$key"
  wait_until "$key to clear the help text" help_gone
  wait_until "frames to move again after $key" frames_move
  step "$key resumed: text gone, frames move"
done

shot play
press p
wait_until "p to show the help text" help_shown
end_with_escape
