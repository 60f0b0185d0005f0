#!/usr/bin/env bash
# bench/windows_frame_count among windows that come and go as Wine's do while a program starts: titled
# windows made and destroyed hundreds a second (bench/titled_windows), then one that stays and draws. The
# counter must look past the ones that go away and count the one that stays, on a private Xvfb.
#   bench/windows_frame_count_test.sh WINDOWS_FRAME_COUNT TITLED_WINDOWS
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 WINDOWS_FRAME_COUNT TITLED_WINDOWS" >&2; exit 2; }
counter=$1
windows=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/orbellan-frame-count.XXXXXX")
xvfb_pid=
windows_pid=
counter_pid=
cleanup() {
  for pid in $counter_pid $windows_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
# The counter looks from before the first window shows; it meets windows that go away for FLICKER_SECONDS,
# two or three looks of SETTLE + MEASURE seconds each (of the counter's five), then the one that stays.
readonly FLICKER_SECONDS=3 LIFETIME_SECONDS=60 SETTLE=0.5 MEASURE=1
title="Orbellan frame count test $$"

Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "frame_count: FAULT: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

timeout 120 "$counter" "$title" "$SETTLE" "$MEASURE" >"$work/out" 2>"$work/err" &
counter_pid=$!
"$windows" "$title" "$FLICKER_SECONDS" "$LIFETIME_SECONDS" &
windows_pid=$!
status=0
wait "$counter_pid" || status=$?
cat "$work/out" "$work/err"
[ "$status" -eq 0 ] || { echo "frame_count: FAULT: the counter ended with status $status" >&2; exit 1; }
frames=$(sed -n 's/^frames=\([0-9]*\) .*/\1/p' "$work/out")
[ "${frames:-0}" -gt 0 ] || { echo "frame_count: FAULT: no frames counted" >&2; exit 1; }
grep -q "went away" "$work/err" || { echo "frame_count: FAULT: never found a window that went away" >&2; exit 1; }
echo "frame_count: $frames frames of the window that stayed, after windows that went away"
