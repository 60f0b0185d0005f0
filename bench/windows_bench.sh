#!/usr/bin/env bash
# The Windows game under Wine against the Linux game, on one private Xvfb of 1280 x 1024 with a black root
# window, in ROUNDS interleaved rounds after one warm-up round of each:
#   - frames per second: each game plays untouched for SETTLE seconds, then the frames it puts on the
#     screen are counted from outside for MEASURE seconds (bench/windows_frame_count.c, the X server's
#     reports of drawing requests, so both are counted the same way); the ratio Windows/Linux;
#   - start-up to the first pixel on the screen (bench/first_pixel.c), Wine's server already running in its
#     prefix as Windows' services are on a booted machine.
# Both games read the same six files from assets/; neither has a sound device. The Wine prefix is a
# throwaway one (tests/windows/wine_lib.sh), removed afterwards with its server.
# Prints the figures (progress goes to standard error).
# Usage: bench/windows_bench.sh LINUX_BUILD WINDOWS_EXE OUT.json [ROUNDS (5)]; SETTLE (3) and MEASURE (10)
# seconds tune each run. LINUX_BUILD holds orbellan and the bench tools first_pixel and windows_frame_count.
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 LINUX_BUILD WINDOWS_EXE OUT.json [ROUNDS]" >&2; exit 2; }
build=$(cd "$1" && pwd)
exe=$(readlink -f "$2")
out=$(realpath -m "$3")
rounds=${4:-5}
cd "$(dirname "$0")/.."
settle=${SETTLE:-3}
measure=${MEASURE:-10}
title="VELDRAN - Project - Orbellan"
# shellcheck source=../tests/windows/wine_lib.sh
source tests/windows/wine_lib.sh
mkdir -p "$(dirname "$out")"
work=$(mktemp -d "${TMPDIR:-/tmp}/orbellan-windows-bench.XXXXXX")
xvfb_pid=
game_pid=
cleanup() {
  set +e
  [ -z "$game_pid" ] || { kill "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null; }
  wine_prefix_remove
  [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

for tool in orbellan bench/first_pixel bench/windows_frame_count; do
  [ -x "$build/$tool" ] || { echo "windows_bench: no $build/$tool" >&2; exit 1; }
done
Xvfb -displayfd 3 -screen 0 1280x1024x24 -br -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "windows_bench: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")" LIBGL_ALWAYS_SOFTWARE=1 DBUS_SESSION_BUS_ADDRESS=disabled:
unset SDL_AUDIODRIVER
# What Wine writes outside its throwaway prefix goes to a home of the bench's own.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
mkdir -p "$HOME"
echo "== a Wine prefix for the bench, its server kept running" >&2
wine_prefix_create
# Neither game gets a sound device, as none is on this machine: with the prefix's silent ALSA device the
# Linux game's first pixel came seconds later (4 to 24 s against about 1 s, on a busy machine), which would
# be measured instead of the platforms.
unset ALSA_CONFIG_PATH

linux=("$build/orbellan")
windows=("$WINE" "$exe")
assets=$PWD/assets

# fps NAME COMMAND...: one run's frames per second, the game ended afterwards.
fps() {
  local name=$1
  shift
  (cd "$assets" && exec "$@" >/dev/null 2>&1) &
  game_pid=$!
  local result
  result=$("$build/bench/windows_frame_count" "$title" "$settle" "$measure") ||
    { echo "windows_bench: $name: no frames counted" >&2; exit 1; }
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=
  echo "$name fps ${result##*fps=}" >>"$work/results"
}
# first_pixel NAME COMMAND...: one run's start-up to its first pixel, in milliseconds.
first_pixel() {
  local name=$1
  shift
  local ms
  ms=$("$build/bench/first_pixel" "$assets" "$@") || { echo "windows_bench: $name: no first pixel" >&2; exit 1; }
  echo "$name start_ms $ms" >>"$work/results"
}

: >"$work/results"
echo "== $rounds interleaved rounds after a warm-up: ${settle}s to settle, then ${measure}s counted; start-up" >&2
for ((round = 0; round <= rounds; round++)); do
  fps linux "${linux[@]}"
  fps windows "${windows[@]}"
  first_pixel linux "${linux[@]}"
  first_pixel windows "${windows[@]}"
  # Round 0 warms the file cache and Wine's prefix.
  [ "$round" -gt 0 ] || : >"$work/results"
  echo "   round $round done" >&2
done

python3 - "$work/results" "$out" "$rounds" "$settle" "$measure" <<'PY'
import json, statistics, sys
results, out, rounds, settle, measure = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5]
runs = {}
for line in open(results):
    name, what, value = line.split()
    runs.setdefault(what, {}).setdefault(name, []).append(float(value))
summary = {"rounds": rounds, "settle_s": float(settle), "measure_s": float(measure), "runs": runs}
for what, by_name in runs.items():
    summary[what] = {name: {"median": statistics.median(v), "min": min(v), "max": max(v)} for name, v in by_name.items()}
fps, start = summary["fps"], summary["start_ms"]
ratios = [w / l for w, l in zip(runs["fps"]["windows"], runs["fps"]["linux"])]
summary["fps_ratio_windows_to_linux"] = {"median": statistics.median(ratios), "min": min(ratios), "max": max(ratios)}
json.dump(summary, open(out, "w"), indent=1)
r = summary["fps_ratio_windows_to_linux"]
print(f"frames per second, Linux:            median {fps['linux']['median']:.1f} ({fps['linux']['min']:.1f} to {fps['linux']['max']:.1f})")
print(f"frames per second, Windows (Wine):   median {fps['windows']['median']:.1f} ({fps['windows']['min']:.1f} to {fps['windows']['max']:.1f})")
print(f"ratio Windows/Linux, round by round: median {r['median']:.2f} ({r['min']:.2f} to {r['max']:.2f})")
print(f"start-up to the first pixel, Linux:          median {start['linux']['median']:.0f} ms ({start['linux']['min']:.0f} to {start['linux']['max']:.0f})")
print(f"start-up to the first pixel, Windows (Wine): median {start['windows']['median']:.0f} ms ({start['windows']['min']:.0f} to {start['windows']['max']:.0f})")
PY
