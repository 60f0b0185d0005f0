#!/usr/bin/env bash
# Profiles warm worst-case frames with callgrind (instruction counts, which this VM's perf cannot give).
# The GL driver is told to rasterise on the calling thread (LP_NUM_THREADS=0), so that its work falls
# inside the collected function instead of on its own threads; collection runs only inside the frames.
# The recorder's link-time wrappers (__wrap_gl*, one test per call with recording off) count as ours.
# Usage: bench/profile_frame.sh BUILD OUT_DIR [FRAMES]
set -euo pipefail
build=$1
out=$2
frames=${3:-3}
echo "profile: $frames frames under callgrind (a few minutes)"
LP_NUM_THREADS=0 valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
  --toggle-collect='*profiledFrames*' \
  "$build/bench/orbellan_record_frame" --profile "$frames" 2>"$out/callgrind.log"
callgrind_annotate --inclusive=no --threshold=100 "$out/callgrind.out" >"$out/callgrind_self.txt"
python3 "$(dirname "$0")/profile_summary.py" "$out/callgrind_self.txt" "$out/profile.json" | tee "$out/profile.txt"
