#!/usr/bin/env bash
# The X connection breaking ends the game at once with status 5, never 1 (the status of Esc), after Xlib's
# own message on standard error: the game's connection killed from the desktop (as xkill does), the X
# server gone in play, and gone while the game loads its textures with its window already open. The
# game's window destroyed from outside ends it with status 6 and Xlib's report of the refused request.
source "$(dirname "$0")/lib.sh"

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
xdotool windowclose "$WINDOW"
expect_refused "window destroyed from outside in play"

start_game "$ORBELLAN_ASSETS"
wait_for_game
wait_until "frames to follow one another" frames_move
stop_display
expect_lost "by the X server gone in play"

# strace holds the thread that reads the pictures for a few seconds as it opens the moon's texture; the
# window opens meanwhile, and start-up waits for the pictures before it makes the textures.
start_display
start_game "$ORBELLAN_ASSETS" strace -f -qq -o "$WORK/strace.log" -P moonmap1k.jpg -e trace=openat \
  -e inject=openat:delay_enter=8s:when=1
loading() { grep -q moonmap1k.jpg "$WORK/strace.log" 2>/dev/null; }
wait_until "the game to load the moon's texture" loading
window_open() { xdotool search --name "^${TITLE}\$" >/dev/null 2>&1; }
wait_until "the window, open while the textures load" window_open
loading_still() { ! grep -q "moonmap1k.jpg.*= [0-9]" "$WORK/strace.log"; }
loading_still || fail "the moon's texture was read before the X server could go"
stop_display
expect_lost "by the X server gone while loading"
