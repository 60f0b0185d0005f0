#!/usr/bin/env bash
# The X connection breaking ends the game at once with status 5, never 1 (the status of Esc), after Xlib's
# own message on standard error: the X server gone in play, and while the game loads its textures with its
# window already open, and the game's connection killed from the desktop (as xkill does).
source "$(dirname "$0")/lib.sh"

# expect_lost WHEN: the game ends by itself with status 5 and Xlib's message for a broken connection.
expect_lost() {
  wait_for_end "its X connection broke $1"
  [ "$game_status" -eq 5 ] || fail "the game ended with status $game_status $1, not 5"
  local message
  message=$(grep -E '^(X connection to :[0-9]+ broken \(explicit kill or server shutdown\)\.|XIO:  fatal IO error [0-9]+ .* on X server ":[0-9]+")$' \
    "$WORK/stderr") || fail "no message from Xlib on standard error"
  step "X connection broken $1: status 5 after: $message"
}

stop_display() {
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}

start_display
start_game "$ORBELLAN_ASSETS"
wait_for_game
xdotool windowkill "$WINDOW"
expect_lost "by the desktop in play"

start_game "$ORBELLAN_ASSETS"
wait_for_game
wait_until "frames to follow one another" frames_move
stop_display
expect_lost "by the X server gone in play"

# strace holds the game for a few seconds as it opens the moon's texture, its window already open.
start_display
start_game "$ORBELLAN_ASSETS" strace -qq -o "$WORK/strace.log" -P moonmap1k.jpg -e trace=openat \
  -e inject=openat:delay_enter=5s:when=1
loading() { grep -q moonmap1k.jpg "$WORK/strace.log" 2>/dev/null; }
wait_until "the game to load the moon's texture" loading
xdotool search --name "^${TITLE}\$" >/dev/null || fail "no window while loading the textures"
stop_display
expect_lost "by the X server gone while loading"
