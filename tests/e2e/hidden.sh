#!/usr/bin/env bash
# A hidden window costs next to nothing and ends the game as a window on screen does. Unmapped (as a window
# manager hides a minimised window or one on another desk), in play or paused, the game takes a small
# fraction of the CPU it takes in play, and draws again as soon as the window is mapped. Destroyed from
# outside well after it was hidden, unmapped in play, unmapped while paused or iconified by a real window
# manager (twm), the window ends the game with status 6; the connection of a hidden window killed, as xkill
# does, ends it with status 5.
source "$(dirname "$0")/lib.sh"

# Seconds over which the CPU is measured, on screen and hidden.
MEASURE_SECONDS=3

# cpu_ticks: the user and system ticks the game has taken so far. The game is the child of the `timeout`
# that start_game runs.
cpu_ticks() {
  local process
  process=$(pgrep -P "$game_pid" | head -n 1)
  [ -n "$process" ] || fail "no game process under $game_pid"
  awk '{print $14 + $15}' "/proc/$process/stat"
}

ticks_over_measure() {
  local before
  before=$(cpu_ticks)
  sleep "$MEASURE_SECONDS"
  echo $(($(cpu_ticks) - before))
}

# expect_far_below HIDDEN VISIBLE WHAT: the ticks hidden are at most a tenth of those on screen.
expect_far_below() {
  step "CPU ticks in ${MEASURE_SECONDS}s: $2 on screen in play, $1 $3"
  [ $(($1 * 10)) -le "$2" ] || fail "the game took $1 ticks $3, not far below the $2 it takes in play"
}

unmap() {
  xdotool windowunmap --sync "$WINDOW"
  expect_running "after its window was unmapped"
}

# The left part of the list of controls on the pause screen, clear of the ship and the moon.
help_text=($((CENTRE_X - 290)) $((CENTRE_Y - 20)) $((CENTRE_X - 60)) $((CENTRE_Y + 185)))
help_shown() {
  shot paused
  local count rest
  read -r count rest < <(pixels new white "${help_text[@]}" play paused)
  [ "$count" -ge 1500 ]
}

start_display

step "in play: on screen, then unmapped, mapped again, unmapped and destroyed"
start_game "$ORBELLAN_ASSETS"
wait_for_game
visible=$(ticks_over_measure)
unmap
expect_far_below "$(ticks_over_measure)" "$visible" "unmapped in play"
xdotool windowmap --sync "$WINDOW"
wait_until "frames to move again once the window is mapped" frames_move
unmap
sleep 1
xdotool windowclose "$WINDOW"
expect_refused "window destroyed from outside, unmapped in play"

step "paused: unmapped, mapped again, unmapped and destroyed"
start_game "$ORBELLAN_ASSETS"
wait_for_game
shot play
press p
wait_until "p to show the help text" help_shown
unmap
expect_far_below "$(ticks_over_measure)" "$visible" "unmapped while paused"
xdotool windowmap --sync "$WINDOW"
wait_until "the help text again once the window is mapped" help_shown
unmap
sleep 1
xdotool windowclose "$WINDOW"
expect_refused "window destroyed from outside, unmapped while paused"

step "unmapped, its connection killed"
start_game "$ORBELLAN_ASSETS"
wait_for_game
unmap
sleep 1
xkill -id "$WINDOW" >/dev/null
expect_lost "by the desktop, the window unmapped"

step "under twm: iconified and destroyed"
# Only the server's own fonts exist on a bare Xvfb, and twm gives up without its default ones.
printf '%s\n' 'RandomPlacement' 'UsePPosition "on"' 'NoGrabServer' 'TitleFont "fixed"' 'ResizeFont "fixed"' \
  'MenuFont "fixed"' 'IconFont "fixed"' 'IconManagerFont "fixed"' >"$WORK/twmrc"
# The window manager ends with the X server, should this script end first.
timeout "$LIFETIME_SECONDS" env LANG=C LC_ALL=C twm -f "$WORK/twmrc" 2>"$WORK/twm.log" &
twm_pid=$!
start_game "$ORBELLAN_ASSETS"
# Screenshots of the screen come in another pixel format under twm: the window on screen is enough here.
wait_until "the window titled '$TITLE' on screen" window_ready
expect_running "before its window appeared"
framed() { ! xwininfo -id "$WINDOW" -children | grep -q '^  Parent window id: .*(the root window)'; }
wait_until "twm to frame the window" framed
# A request to iconify that reaches twm before it has finished taking the window in is dropped, which a
# loaded machine makes likely: it is asked again until the window is iconified.
viewable() { xwininfo -id "$WINDOW" | grep -q 'Map State: IsViewable'; }
wait_until "twm to show the framed window" viewable
iconified() { xwininfo -id "$WINDOW" | grep -q 'Map State: IsUnMapped'; }
ask_to_iconify() { iconified || { xdotool windowminimize "$WINDOW"; sleep 0.5; iconified; }; }
wait_until "twm to iconify the window" ask_to_iconify
expect_running "after twm iconified its window"
sleep 1
xdotool windowclose "$WINDOW"
expect_refused "window destroyed from outside, iconified by twm"
kill "$twm_pid"
wait "$twm_pid" 2>/dev/null || true
