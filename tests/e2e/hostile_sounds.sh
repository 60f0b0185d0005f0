#!/usr/bin/env bash
# Sounds that must not be played, with a sound device open (SDL's dummy driver): "Laser.wav" a FIFO with
# no writer (start-up once waited on it for ever) and "Destruct.wav" a valid wave of half an hour, which the
# mixer would have turned into some 400 MB at start-up. Both are refused in silence: the game starts at
# once, fires, plays on and prints nothing. What such waves cost is measured by bench/asset_costs.py.
source "$(dirname "$0")/lib.sh"

dir=$WORK/hostile
mkdir "$dir"
cp "$ORBELLAN_ASSETS"/*.jpg "$ORBELLAN_ASSETS/EnergyBang.wav" "$dir"/
mkfifo "$dir/Laser.wav"
# 16 MB of 8-bit mono samples at 8000 a second: the largest wave the game used to accept.
"$PYTHON" - "$dir/Destruct.wav" <<'PY'
import struct, sys
samples = 16 * 1024 * 1024
with open(sys.argv[1], "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", 36 + samples) + b"WAVE")
    f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, 8000, 8000, 1, 8))
    f.write(b"data" + struct.pack("<I", samples) + b"\x80" * samples)
PY
step "Laser.wav a FIFO, Destruct.wav 35 minutes long"

start_display
started=$SECONDS
start_game "$dir" SDL_AUDIODRIVER=dummy
wait_for_game
step "first frame $((SECONDS - started)) s after start"

# Each shot asks for "Laser.wav"; the hits ask for "Destruct.wav" as enemies come near.
for _ in 1 2 3; do
  press space
  sleep 0.3
done
wait_until "frames to follow one another" frames_move
expect_running "with the hostile sounds"
[ ! -s "$WORK/stdout" ] || fail "the game printed on standard output"
[ ! -s "$WORK/stderr" ] || fail "the game printed on standard error"
step "both sounds refused in silence; the game fires and plays on"

end_with_escape
