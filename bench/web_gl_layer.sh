#!/usr/bin/env bash
# The browser's GL layer built natively against Mesa's own fixed-function GL, on the full scene, in
# interleaved rounds on one display: milliseconds a frame of each (median), their ratio, and the layer's
# WebGL draw calls in each scene. Prints the figures on standard output.
# Usage: bench/web_gl_layer.sh BUILD_DIR [ROUNDS (5)] [FRAMES (30)]   (needs an X display)
set -euo pipefail
build=$1
rounds=${2:-5}
frames=${3:-30}
scenes=$build/tests/webgl
mesa=()
web=()
for _ in $(seq "$rounds"); do
  mesa+=("$("$scenes/mesa_scene_pictures" --time "$frames" 2>&1 >/dev/null | awk '{print $3}')")
  web+=("$("$scenes/webgl_scene_pictures" --time "$frames" 2>&1 >/dev/null | awk '{print $3}')")
done
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
mesa_ms=$(median "${mesa[@]}")
web_ms=$(median "${web[@]}")
echo "full scene, ms a frame (median of $rounds rounds of $frames frames): Mesa fixed-function $mesa_ms, web GL layer $web_ms"
echo "web GL layer frame time / Mesa's: $(awk -v w="$web_ms" -v m="$mesa_ms" 'BEGIN {printf "%.2f", w / m}')"
"$scenes/webgl_scene_pictures" --draw-calls 2>&1 >/dev/null | sed 's/^/WebGL draw calls, /'
