#!/usr/bin/env bash
# With no usable audio device (SDL told to use a driver that does not exist) the game runs silent: it
# fires and plays as usual and prints nothing.
source "$(dirname "$0")/lib.sh"

start_display
start_game "$ORBELLAN_ASSETS" SDL_AUDIODRIVER=no-such-driver
wait_for_game

# Each shot asks for "Laser.wav".
for _ in 1 2 3; do
  press space
  sleep 0.3
done
wait_until "frames to follow one another" frames_move
expect_running "without an audio device"
[ ! -s "$WORK/stdout" ] || fail "the game printed on standard output"
[ ! -s "$WORK/stderr" ] || fail "the game printed on standard error"
step "silent game fires and runs, and prints nothing"

end_with_escape
