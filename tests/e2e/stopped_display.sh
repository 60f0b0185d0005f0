#!/usr/bin/env bash
# The game waits as long as it takes for a display that stops answering once its window is open, and waits
# idle, not spinning: an X server stopped in play and started again long after (here 30 s, past the game's
# wait for the display at start-up) finds the game playing, and Esc ends it with status 1.
source "$(dirname "$0")/lib.sh"

STOPPED_SECONDS=30
# The CPU the game may take while the server is stopped; a game that spun would take far more even on a
# loaded machine, where it plays at some 95% of a core.
STOPPED_CPU_SECONDS=3

# The CPU time the game has taken so far, in clock ticks (the game runs under its timeout).
cpu_ticks() {
  local game
  game=$(pgrep -P "$game_pid" -x orbellan) || fail "no game under its timeout"
  awk '{ print $14 + $15 }' "/proc/$game/stat"
}

start_display
start_game "$ORBELLAN_ASSETS"
wait_for_game
wait_until "frames to follow one another" frames_move
# The X server itself, not the timeout that watches it.
server=$(pgrep -P "$xvfb_pid" -x Xvfb) || fail "no Xvfb under its watchdog"
kill -STOP "$server"
step "X server stopped for ${STOPPED_SECONDS}s"
ticks_before=$(cpu_ticks)
sleep "$STOPPED_SECONDS"
expect_running "while the X server was stopped"
cpu=$(( ($(cpu_ticks) - ticks_before) / $(getconf CLK_TCK) ))
[ "$cpu" -lt "$STOPPED_CPU_SECONDS" ] || fail "the game took ${cpu}s of CPU while the X server was stopped"
kill -CONT "$server"
step "X server started again; the game took ${cpu}s of CPU meanwhile"
wait_until "frames to follow one another again" frames_move
end_with_escape
