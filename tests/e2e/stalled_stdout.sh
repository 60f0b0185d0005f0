#!/usr/bin/env bash
# Started with standard output a pipe that is full and never read, and none of its files at hand, the
# game loses its lines about the missing textures instead of waiting to write them: it draws its frames
# and Esc ends it with status 1. The same with standard output a terminal whose output is stopped.
source "$(dirname "$0")/lib.sh"

empty=$WORK/empty
mkdir "$empty"
start_display

open_full_pipe 4
GAME_STDOUT=4 start_game "$empty"
wait_for_game
wait_until "frames to follow one another" frames_move
press space Right
expect_running "with standard output a full pipe"
[ ! -s "$WORK/stderr" ] || fail "the game printed on standard error"
step "with standard output a full pipe nobody reads, the game draws and plays"
end_with_escape
exec 4<&-

start_game "$empty" "$PYTHON" "$E2E_DIR/stopped_terminal.py"
wait_for_game
wait_until "frames to follow one another" frames_move
expect_running "with standard output a stopped terminal"
[ ! -s "$WORK/stderr" ] || fail "the game printed on standard error"
step "with standard output a stopped terminal, the game draws and plays"
end_with_escape
