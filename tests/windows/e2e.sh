#!/usr/bin/env bash
# orbellan.exe under Wine on a private Xvfb, driven like the Linux game (tests/e2e/lib.sh) in one throwaway
# Wine prefix: it draws frames, the arrow keys move the ship, Ctrl+[ does not end it and Esc ends it with
# status 1; a missing texture gives its one line and the game plays on; a corrupt wave is silent and the
# game fires and plays on.
#   ORBELLAN_WINDOWS_EXE=build-windows/game/orbellan.exe ORBELLAN_ASSETS=assets tests/windows/e2e.sh
set -euo pipefail
windows_dir=$(cd "$(dirname "$0")" && pwd)
: "${ORBELLAN_WINDOWS_EXE:?orbellan.exe}"
ORBELLAN_WINDOWS_EXE=$(realpath "$ORBELLAN_WINDOWS_EXE")
export ORBELLAN_WINDOWS_EXE
export ORBELLAN_GAME=$windows_dir/wine_game
source "$windows_dir/wine_lib.sh"
source "$windows_dir/../e2e/lib.sh"
# Wine starts slower than the game does.
LIFETIME_SECONDS=600

# The end-to-end library's clean-up first (the game, then the X server), then every Wine process.
end_scenario() {
  local status=$?
  set +e
  (exit "$status")
  cleanup
  wine_prefix_remove
  exit "$status"
}
trap end_scenario EXIT

# Freeglut on Windows takes the DISPLAY variable Wine needs for a display name of its own, and says once
# on standard error that it cannot use it; nothing else may be there.
stderr_clean() {
  ! grep -v -e "fgPlatformInitialize: CreateDC failed" -e "bad '-display' parameter" "$WORK/stderr"
}

# With Wine's windows on it, the X server dumps the root window 24 bits a pixel (three bytes, blue first,
# each line padded to the length of 32-bit pixels); pixels.py reads 32-bit true colour, so each dump is
# widened to that.
shot() {
  xwd -root -silent >"$WORK/$1.xwd"
  "$PYTHON" - "$WORK/$1.xwd" <<'PY'
import struct, sys
with open(sys.argv[1], "r+b") as f:
    data = f.read()
    header = list(struct.unpack(">25I", data[:100]))
    width, height, bits, line_bytes, colours = header[4], header[5], header[11], header[12], header[19]
    if bits == 24:
        start = header[0] + colours * 12
        pixels = bytearray(width * 4 * height)
        for row in range(height):
            line = data[start + row * line_bytes:start + row * line_bytes + width * 3]
            out = row * width * 4
            for channel in range(3):
                pixels[out + channel:out + width * 4:4] = line[channel::3]
        header[7], header[10], header[11], header[12], header[13] = 0, 32, 32, width * 4, 4
        f.seek(0)
        f.write(struct.pack(">25I", *header) + data[100:start] + pixels)
        f.truncate()
PY
}

start_display
started=$SECONDS
wine_prefix_create
step "Wine prefix made in $((SECONDS - started)) s"

step "-- the data files beside it"
start_game "$ORBELLAN_ASSETS"
wait_for_game
wait_until "frames to follow one another" frames_move
wait_until "the ship to show" ship_centre
from_x=$SHIP_X
moved_right() { ship_centre && [ $((SHIP_X - from_x)) -ge 40 ]; }
press Right Right Right Right
wait_until "4 x Right to move the ship" moved_right
step "4 x Right: the ship from x $from_x to $SHIP_X"
press ctrl+bracketleft
sleep 1
expect_running "after Ctrl+["
[ ! -s "$WORK/stdout" ] || fail "the game printed on standard output"
stderr_clean || fail "the game printed on standard error"
end_with_escape

step "-- the moon's texture missing"
dir=$WORK/no_moon
mkdir "$dir"
cp "$ORBELLAN_ASSETS"/* "$dir"/
rm "$dir/moonmap1k.jpg"
start_game "$dir"
wait_for_game
wait_until "frames to follow one another" frames_move
press space Right
sleep 1
expect_running "without the moon's texture"
# A Windows text line: CR LF.
[ "$(cat "$WORK/stdout")" = "SOIL loading error: 'Unable to open file'"$'\r' ] ||
  fail "standard output is not the one line for the missing texture"
stderr_clean || fail "the game printed on standard error"
step "one line for the missing texture, and the game plays on"
end_with_escape

step "-- a corrupt wave"
dir=$WORK/corrupt_wave
mkdir "$dir"
cp "$ORBELLAN_ASSETS"/* "$dir"/
# A wave cut off in the middle of its samples: the data chunk claims more than the file holds.
head -c 3000 "$ORBELLAN_ASSETS/Laser.wav" >"$dir/Laser.wav"
start_game "$dir"
wait_for_game
for _ in 1 2 3; do
  press space
  sleep 0.3
done
wait_until "frames to follow one another" frames_move
expect_running "with a corrupt wave"
[ ! -s "$WORK/stdout" ] || fail "the game printed on standard output"
stderr_clean || fail "the game printed on standard error"
step "the corrupt wave is refused in silence; the game fires and plays on"
end_with_escape
