#!/usr/bin/env bash
# Textures that are no picture SOIL can read: a FIFO with no writer (start-up once waited on it for ever,
# window mapped and nothing drawn), a directory, and a valid progressive JPEG. The game starts at once,
# says for each what is wrong with it in one line, and plays on.
source "$(dirname "$0")/lib.sh"

dir=$WORK/hostile
mkdir "$dir"
cp "$ORBELLAN_ASSETS"/*.wav "$dir"/
mkfifo "$dir/moonmap1k.jpg"
mkdir "$dir/earthmap1k.jpg"
convert "$ORBELLAN_ASSETS/sunmap.jpg" -interlace JPEG "$dir/sunmap.jpg"
step "moon a FIFO, earth a directory, sun a progressive JPEG"

start_display
started=$SECONDS
start_game "$dir"
wait_for_game
step "first frame $((SECONDS - started)) s after start"

three_lines() { [ "$(wc -l <"$WORK/stdout")" -ge 3 ]; }
wait_until "three lines on standard output" three_lines
press space Right
wait_until "frames to follow one another" frames_move
expect_running "with the hostile textures"

expected="SOIL loading error: 'Not a regular file'
SOIL loading error: 'Not a regular file'
SOIL loading error: 'Progressive JPEG not supported'"
[ "$(cat "$WORK/stdout")" = "$expected" ] || fail "standard output is not the three lines: $expected"
[ ! -s "$WORK/stderr" ] || fail "the game printed on standard error"
step "one line per texture, each with its own reason, and the game plays on"

end_with_escape
