#!/usr/bin/env bash
# Started with standard output closed (orbellan >&-) and none of its files at hand, the game plays on: no
# descriptor it opens later, the X connection above all, stands in for standard output, so its lines about
# the missing textures are lost instead of being written into the X connection. Esc still ends it with
# status 1.
source "$(dirname "$0")/lib.sh"

empty=$WORK/empty
mkdir "$empty"
start_display
GAME_STDOUT=closed start_game "$empty"
wait_for_game
wait_until "frames to follow one another" frames_move
press space Right
expect_running "with standard output closed"
wait_until "frames to follow one another" frames_move
[ ! -s "$WORK/stderr" ] || fail "the game printed on standard error"
step "with standard output closed, the game draws and plays"

end_with_escape
