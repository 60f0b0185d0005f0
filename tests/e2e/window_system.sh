#!/usr/bin/env bash
# A window system that cannot take the game ends it at once with a status of its own, never 1 (the status
# of Esc), after GLUT's own message on standard error: no display named (2), a display without OpenGL (3),
# and a GLUT option without its value (4).
source "$(dirname "$0")/lib.sh"

# expect_refusal STATUS MESSAGE: the game ends by itself with STATUS, MESSAGE on standard error, nothing
# on standard output.
expect_refusal() {
  wait_for_end "its start"
  local message
  message=$(cat "$WORK/stderr")
  [ "$game_status" -eq "$1" ] || fail "the game ended with status $game_status, not $1"
  [ "$message" = "freeglut ($ORBELLAN_GAME): $2" ] || fail "standard error: $message"
  [ ! -s "$WORK/stdout" ] || fail "the game printed on standard output"
  step "status $1 after: $message"
}

start_game "$ORBELLAN_ASSETS" DISPLAY=
expect_refusal 2 "failed to open display ''"

start_display -extension GLX
start_game "$ORBELLAN_ASSETS"
expect_refusal 3 "OpenGL GLX extension not supported by display '$DISPLAY'"

start_game "$ORBELLAN_ASSETS" -- -display
expect_refusal 4 "-display parameter must be followed by display name"
