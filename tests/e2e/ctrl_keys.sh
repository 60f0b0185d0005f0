#!/usr/bin/env bash
# With Ctrl held, X types the code of Esc for 3, keypad 3, [ and { too. Only the Esc key itself ends the
# game: Ctrl+3 and Ctrl+keypad 3 choose hard as 3 does (the HUD's difficulty line turns from green to red),
# Ctrl+[ and Ctrl+{ do nothing, as [ and { do, and Ctrl+Esc ends the game with status 1 as Esc does.
source "$(dirname "$0")/lib.sh"

# The difficulty line of the HUD, "DIFFICULTY: EASY" at the top left of the middle, in its colour.
difficulty_region="290 50 520 80"
# difficulty_is COLOUR: the line shows in COLOUR and in no other.
difficulty_is() {
  local other count rest
  if [ "$1" = red ]; then other=green; else other=red; fi
  shot difficulty
  read -r count rest < <(pixels blob "$1" $difficulty_region difficulty)
  [ "$count" -gt 100 ] || return 1
  read -r count rest < <(pixels blob "$other" $difficulty_region difficulty)
  [ "$count" -eq 0 ]
}

start_display
start_game "$ORBELLAN_ASSETS"
wait_for_game
wait_until "the difficulty line in green: easy" difficulty_is green

for keys in "ctrl+3" "1 ctrl+KP_3"; do
  press $keys
  wait_until "the difficulty line in red after $keys: hard" difficulty_is red
  expect_running "after $keys"
  step "$keys: the game plays on at hard difficulty"
done

press 1
wait_until "the difficulty line in green after 1" difficulty_is green
press ctrl+bracketleft ctrl+braceleft
sleep 0.5
expect_running "after Ctrl+[ and Ctrl+{"
wait_until "frames to follow one another" frames_move
# A red enemy bolt may cross the line for a moment; a changed difficulty would stay.
wait_until "the difficulty line still green after Ctrl+[ and Ctrl+{" difficulty_is green
step "ctrl+[ and ctrl+{: the game plays on at easy difficulty"

end_with_escape ctrl+Escape
