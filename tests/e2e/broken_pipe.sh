#!/usr/bin/env bash
# Started with standard output a pipe that nobody reads any more and none of its files at hand, the game
# loses its lines about the missing textures and plays on, instead of being killed by the broken pipe.
# Esc still ends it with status 1.
source "$(dirname "$0")/lib.sh"

empty=$WORK/empty
mkdir "$empty"
# A pipe whose reading end is closed before the game starts: open both ends, then close the reading one.
mkfifo "$WORK/pipe"
exec 4<>"$WORK/pipe" 5>"$WORK/pipe" 4<&-
start_display
GAME_STDOUT=5 start_game "$empty"
exec 5>&-
wait_for_game
wait_until "frames to follow one another" frames_move
press space Right
expect_running "with standard output a broken pipe"
wait_until "frames to follow one another" frames_move
[ ! -s "$WORK/stderr" ] || fail "the game printed on standard error"
step "with standard output a broken pipe, the game draws and plays"

end_with_escape
