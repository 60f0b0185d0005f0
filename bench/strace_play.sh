#!/usr/bin/env bash
# Counts the file opens of the real game under strace, split at the end of start-up: the game is started,
# left 4 seconds for start-up and its first frames, then played for 8 seconds by X key presses (fire,
# moves, camera, recharge toggle, pause and resume, new game) and ended with Esc; fails unless the game
# ended with Esc's status 1.
# Usage: bench/strace_play.sh GAME ASSETS TRACE_FILE
set -euo pipefail
game=$(realpath "$1")
assets=$2
trace=$(realpath -m "$3")
cd "$assets"
strace -f -tt -e trace=open,openat,openat2,creat -o "$trace" "$game" >/dev/null 2>&1 &
strace_pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^VELDRAN - Project - Orbellan$' 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "strace_play: the game's window did not appear" >&2; kill "$strace_pid"; exit 1; }
sleep 4
play_from=$(date +%H:%M:%S.%6N)
# Keys are sent to the window itself: with no window manager nothing gives it the focus.
end=$((SECONDS + 8))
keys=0
while [ "$SECONDS" -lt "$end" ]; do
  xdotool key --window "$window" --delay 30 space Left Left Up Up space z Right Right Down Down w a s d c space 1 2 3 \
    p p Next Prior
  keys=$((keys + 25))
done
# Esc may end the game before its key release is sent, and xdotool then fails on a window that is gone:
# that is the game ending as it should, so the exit status below is what tells success from failure.
xdotool key --window "$window" F2 space Escape 2>/dev/null || true
# Esc ends the game; should it not arrive, the game is stopped after a grace period.
for _ in $(seq 50); do
  kill -0 "$strace_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$strace_pid" 2>/dev/null; then
  echo "strace_play: the game did not end on Esc; stopping it" >&2
  game_pid=$(pgrep -P "$strace_pid" | head -n 1)
  [ -n "$game_pid" ] && kill "$game_pid"
fi
status=0
wait "$strace_pid" || status=$?
exit_line=$(grep -E '\+\+\+ (exited|killed)' "$trace" | tail -n 1 || true)
startup=$(awk -v t="$play_from" '$2 < t && /open/' "$trace" | grep -c . || true)
play=$(awk -v t="$play_from" '$2 >= t && /open/ && !/exited|resumed>.*= -1/' "$trace" | grep -c . || true)
echo "strace: $startup file opens in start-up, $play during play (from $play_from, $keys keys sent); trace in $trace"
echo "strace: the game: ${exit_line:-no exit line}"
awk -v t="$play_from" '$2 >= t && /open/' "$trace" | head -n 20 || true
# strace ends with the game's own status: Esc gives 1, anything else is a failure.
if [ "$status" -ne 1 ]; then
  echo "strace_play: the game ended with status $status, not the 1 of Esc" >&2
  exit 1
fi
