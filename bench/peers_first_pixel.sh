#!/usr/bin/env bash
# Start-up side by side with the games a player might pick instead: from the start of each program to the
# first pixel it draws, polled from the screen the same way for each (bench/first_pixel.c), on a private
# Xvfb of 1280 x 1024 with a black root window, in ROUNDS interleaved rounds after one warm-up round.
# Every program runs without a sound device (the machine has none), without a session bus, with a home of
# its own. The other games are Debian packages installed by hand only to measure (chromium-bsu,
# torus-trooper), never a dependency of the game; one that is not installed is left out.
# Usage: bench/peers_first_pixel.sh BUILD [ROUNDS (10)] [OUT.json]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "$1" && pwd)
rounds=${2:-10}
out=${3:-$build/bench-results/peers.json}
mkdir -p "$(dirname "$out")"
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "== first_pixel, the screen poller"
[ -x "$build/bench/first_pixel" ] || cmake --build "$build" --target first_pixel >/dev/null
Xvfb -displayfd 3 -screen 0 1280x1024x24 -br -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")" LIBGL_ALWAYS_SOFTWARE=1 DBUS_SESSION_BUS_ADDRESS=disabled:
unset SDL_AUDIODRIVER

# name, working directory, command
programs=("orbellan|$PWD/assets|$build/orbellan")
for peer in chromium-bsu torus-trooper; do
  if [ -x "/usr/games/$peer" ]; then
    mkdir -p "$work/$peer"
    programs+=("$peer|$work/$peer|/usr/games/$peer")
  else
    echo "== $peer is not installed (apt-get install $peer to measure it): left out"
  fi
done

: >"$work/times"
for ((round = 0; round <= rounds; round++)); do
  for entry in "${programs[@]}"; do
    IFS='|' read -r name directory command <<<"$entry"
    mkdir -p "$work/home-$name"
    ms=$(HOME="$work/home-$name" "$build/bench/first_pixel" "$directory" "$command")
    # Round 0 warms the file cache and lets each program write its settings once.
    [ "$round" -eq 0 ] || echo "$name $ms" >>"$work/times"
  done
done

python3 - "$work/times" "$out" "$rounds" <<'PY'
import json, statistics, sys
times = {}
for line in open(sys.argv[1]):
    name, ms = line.split()
    times.setdefault(name, []).append(float(ms))
result = {name: {"median": statistics.median(v), "min": min(v), "max": max(v), "runs": v} for name, v in times.items()}
json.dump(result, open(sys.argv[2], "w"), indent=1)
print(f"first drawn pixel after the start, {sys.argv[3]} interleaved rounds (ms: median, min..max):")
for name, r in result.items():
    print(f"  {name:15} {r['median']:7.1f}  {r['min']:.1f}..{r['max']:.1f}")
PY
