#!/usr/bin/env bash
# orbellan.exe under Wine on a private Xvfb, driven like the Linux game (tests/e2e/lib.sh) in one throwaway
# Wine prefix: it draws frames, the arrow keys move the ship, it fires and plays its sounds, only the Esc
# key itself ends it, with status 1, held keys repeat and F3 held toggles once; a GLUT option without its
# value gives GLUT's message and status 4; a missing texture gives its one line and the game plays on; a
# corrupt wave is silent and the game fires and plays on; with standard output a full pipe nobody reads,
# the lines about missing textures never hold the game up; minimised by a window manager it takes next to
# no CPU, and draws again when restored.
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

# moon_roughness NAME: how much neighbouring pixels differ over a patch of the moon clear of the ship (its
# upper left, the window's client area starting below Wine's title bar): high on the moon's texture, low on
# a flat-coloured planet. The median of the differences, so that a far-off ship or a bolt passing in front
# does not make a flat planet look rough.
moon_roughness() {
  shot "$1"
  "$PYTHON" - "$WORK/$1.xwd" <<'PY'
import statistics, struct, sys
data = open(sys.argv[1], "rb").read()
header = struct.unpack(">25I", data[:100])
start, width, line = header[0] + header[19] * 12, header[4], header[12]
def grey(x, y):
    at = start + y * line + x * 4
    return sum(data[at:at + 3])
print(int(statistics.median(abs(grey(x + 1, y) - grey(x, y)) for y in range(285, 305) for x in range(370, 392))))
PY
}

step "-- the data files beside it"
start_game "$ORBELLAN_ASSETS"
wait_for_game
wait_until "frames to follow one another" frames_move
textured=$(moon_roughness textured)
wait_until "the ship to show" ship_centre
from_x=$SHIP_X
moved_right() { ship_centre && [ $((SHIP_X - from_x)) -ge 40 ]; }
press Right Right Right Right
wait_until "4 x Right to move the ship" moved_right
step "4 x Right: the ship from x $from_x to $SHIP_X"
# Each shot plays Laser.wav on the prefix's sound device.
press space space space
sleep 0.5
expect_running "after firing"
# Only the Esc key itself ends the game. Windows types nothing for Ctrl+3 (nor does the game do anything);
# Ctrl+keypad 3 chooses hard as 3 does (the HUD's difficulty line turns from green to red); Ctrl+[ and
# Ctrl+{, which type Esc's code, do nothing.
difficulty_region="290 50 520 100"
difficulty_is() {
  local other count rest
  if [ "$1" = red ]; then other=green; else other=red; fi
  shot difficulty
  read -r count rest < <(pixels blob "$1" $difficulty_region difficulty)
  [ "$count" -gt 100 ] || return 1
  read -r count rest < <(pixels blob "$other" $difficulty_region difficulty)
  [ "$count" -eq 0 ]
}
wait_until "the difficulty line in green: easy" difficulty_is green
press ctrl+KP_3
wait_until "the difficulty line in red after Ctrl+keypad 3: hard" difficulty_is red
press 1
wait_until "the difficulty line in green after 1" difficulty_is green
press ctrl+3 ctrl+bracketleft ctrl+braceleft
sleep 1
expect_running "after Ctrl+3, Ctrl+[ and Ctrl+{"
wait_until "the difficulty line still green after Ctrl+3, Ctrl+[ and Ctrl+{" difficulty_is green
step "Ctrl+keypad 3 chose hard; Ctrl+3, Ctrl+[ and Ctrl+{ did nothing"
# Held, the right arrow repeats as Windows repeats a key: more steps than one press makes.
wait_until "the ship to show" ship_centre
from_x=$SHIP_X
xdotool keydown Right
sleep 1.0
xdotool keyup Right
sleep 0.5
wait_until "the ship to show" ship_centre
[ $((SHIP_X - from_x)) -ge 60 ] || fail "the right arrow held a second moved the ship $((SHIP_X - from_x)) pixels"
step "the right arrow held a second: the ship moved $((SHIP_X - from_x)) pixels"
# F3 held, with the key repeating all the while, pauses or resumes once whatever the number of repeats: held
# a repeat's interval (40 ms) longer each time, one hold or another repeats an odd number of times. (Under
# Wine a held p reaches the game once whether or not repeats are dropped, so it would prove nothing here.)
stands_still() {
  shot still-a
  sleep 0.5
  shot still-b
  [ "$(pixels differ 0 0 "$SCREEN_WIDTH" "$SCREEN_HEIGHT" still-a still-b)" -eq 0 ]
}
paused=false
for seconds in 1.0 1.04 1.08 1.12; do
  xdotool keydown F3
  sleep "$seconds"
  xdotool keyup F3
  if [ "$paused" = false ]; then
    wait_until "F3 held $seconds s to pause" stands_still
    sleep 0.5
    stands_still || fail "F3 held $seconds s paused and resumed again"
    paused=true
  else
    wait_until "F3 held $seconds s to resume" frames_move
    paused=false
  fi
  step "F3 held $seconds s: paused $paused"
done
[ ! -s "$WORK/stdout" ] || fail "the game printed on standard output"
stderr_clean || fail "the game printed on standard error"
step "the window's client area:$(xwininfo -id "$WINDOW" | grep -E "Absolute|Width|Height" | tr -s " " | paste -sd " " -)"
end_with_escape ctrl+Escape

step "-- a GLUT option without its value"
# Started by a Windows batch file, whose status is the game's as Windows reports it. The game ends here
# while its sound, pad and decoding threads are still starting up; Wine's server may then kill the game's
# Unix process before that process has finished ending, and the loader's status would be SIGKILL's 137
# though the game ended with 4.
printf '@%%1 -display\r\n@exit %%errorlevel%%\r\n' >"$WORK/display.cmd"
status=0
(cd "$ORBELLAN_ASSETS" && timeout 60 "$WINE" cmd /c "$("$WINE" winepath -w "$WORK/display.cmd" 2>/dev/null)" \
  "$("$WINE" winepath -w "$ORBELLAN_WINDOWS_EXE" 2>/dev/null)" >"$WORK/stdout" 2>"$WORK/stderr") || status=$?
[ "$status" -eq 4 ] || fail "-display without a name ended the game with status $status, not 4"
grep -q "display parameter must be followed by display name" "$WORK/stderr" || fail "GLUT's message is missing"
step "-display without a name: GLUT's message and status 4"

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
flat=$(moon_roughness flat)
step "the moon's surface: $textured between neighbouring pixels textured, $flat without its texture"
[ $((flat * 4)) -le "$textured" ] || fail "the moon without its texture is not flat"
step "one line for the missing texture, a flat moon, and the game plays on"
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

step "-- no textures, and standard output a full pipe nobody reads"
empty=$WORK/empty
mkdir "$empty"
open_full_pipe 4
GAME_STDOUT=4 start_game "$empty"
wait_for_game
wait_until "frames to follow one another" frames_move
press space Right
expect_running "with standard output a full pipe"
stderr_clean || fail "the game printed on standard error"
step "with standard output a full pipe nobody reads, the game draws and plays"
end_with_escape
exec 4<&-

step "-- minimised by a window manager (twm)"
# cpu_ticks: the user and system ticks the game has taken so far; the game is the child of the `timeout`
# that start_game runs.
cpu_ticks() {
  local process
  process=$(pgrep -P "$game_pid" | head -n 1)
  [ -n "$process" ] || fail "no game process under $game_pid"
  awk '{print $14 + $15}' "/proc/$process/stat"
}
ticks_over_3s() {
  local before
  before=$(cpu_ticks)
  sleep 3
  echo $(($(cpu_ticks) - before))
}
# Only the server's own fonts exist on a bare Xvfb, and twm gives up without its default ones.
printf '%s\n' 'RandomPlacement' 'UsePPosition "on"' 'NoGrabServer' 'TitleFont "fixed"' 'ResizeFont "fixed"' \
  'MenuFont "fixed"' 'IconFont "fixed"' 'IconManagerFont "fixed"' >"$WORK/twmrc"
# The window manager ends with the X server, should this script end first.
timeout "$LIFETIME_SECONDS" env LANG=C LC_ALL=C twm -f "$WORK/twmrc" 2>"$WORK/twm.log" &
twm_pid=$!
start_game "$ORBELLAN_ASSETS"
wait_for_game
visible=$(ticks_over_3s)
timeout 10 xdotool windowminimize --sync "$WINDOW" || fail "twm did not minimise the window"
expect_running "after twm minimised its window"
sleep 0.5
hidden=$(ticks_over_3s)
step "CPU ticks in 3 s: $visible on screen in play, $hidden minimised"
[ $((hidden * 10)) -le "$visible" ] || fail "minimised, the game took $hidden ticks, not far below the $visible in play"
xdotool windowmap --sync "$WINDOW"
timeout 10 xdotool windowfocus --sync "$WINDOW"
wait_until "frames to follow one another" frames_move
step "restored, it draws again"
end_with_escape
kill "$twm_pid"
wait "$twm_pid" 2>/dev/null || true
