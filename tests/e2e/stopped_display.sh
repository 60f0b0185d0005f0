#!/usr/bin/env bash
# The game waits as long as it takes for a display that stops answering once its window is open: an X
# server stopped in play and started again long after (here 30 s, past the game's wait for the display at
# start-up) finds the game playing, and Esc ends it with status 1.
source "$(dirname "$0")/lib.sh"

STOPPED_SECONDS=30

start_display
start_game "$ORBELLAN_ASSETS"
wait_for_game
wait_until "frames to follow one another" frames_move
# The X server itself, not the timeout that watches it.
server=$(pgrep -P "$xvfb_pid" -x Xvfb) || fail "no Xvfb under its watchdog"
kill -STOP "$server"
step "X server stopped for ${STOPPED_SECONDS}s"
sleep "$STOPPED_SECONDS"
expect_running "while the X server was stopped"
kill -CONT "$server"
step "X server started again"
wait_until "frames to follow one another again" frames_move
end_with_escape
