#!/usr/bin/env bash
# The CPU the real game takes while its window is unmapped, as a window manager does with a minimised
# window or one on another desk, in play and paused, against the CPU it takes playing on screen: the
# process's ticks in /proc over SECONDS each, as a share of one core. Keys go to the window itself, so
# run it on a display with no window manager.
# Usage: bench/hidden_cpu.sh GAME ASSETS [SECONDS]
set -euo pipefail
game=$(realpath "$1")
assets=$2
seconds=${3:-5}
ticks_per_second=$(getconf CLK_TCK)
cd "$assets"
"$game" >/dev/null 2>&1 &
game_pid=$!
trap 'kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true' EXIT

window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^VELDRAN - Project - Orbellan$' 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && xwininfo -id "$window" | grep -q 'IsViewable' && break
  sleep 0.1
done
[ -n "$window" ] || { echo "hidden_cpu: the game's window did not appear" >&2; exit 1; }
# Start-up and the first frames are not what is measured.
sleep 2

# share_of_core: the game's user and system ticks (fields 14 and 15) over the next SECONDS, in percent.
share_of_core() {
  local before after
  before=$(awk '{print $14 + $15}' "/proc/$game_pid/stat")
  sleep "$seconds"
  after=$(awk '{print $14 + $15}' "/proc/$game_pid/stat")
  awk -v t="$((after - before))" -v hz="$ticks_per_second" -v s="$seconds" 'BEGIN {printf "%.1f", 100 * t / (hz * s)}'
}

visible=$(share_of_core)
xdotool windowunmap --sync "$window"
sleep 0.5
unmapped=$(share_of_core)
xdotool windowmap --sync "$window"
xdotool key --window "$window" p 2>/dev/null
sleep 0.5
xdotool windowunmap --sync "$window"
sleep 0.5
unmapped_paused=$(share_of_core)
xdotool windowmap --sync "$window"
xdotool key --window "$window" Escape 2>/dev/null
status=0
for _ in $(seq 50); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then
  echo "hidden_cpu: the game did not end on Esc; stopping it" >&2
  kill "$game_pid"
fi
wait "$game_pid" || status=$?
trap - EXIT
echo "hidden: ${unmapped}% of a core while unmapped in play, ${unmapped_paused}% unmapped and paused," \
  "against ${visible}% on screen in play (target: a few percent at most while hidden; ${seconds} s each, $(nproc) CPUs); Esc then ended the game with status $status"
