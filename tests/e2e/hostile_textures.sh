#!/usr/bin/env bash
# Textures that are no picture SOIL can read: a FIFO with no writer (start-up once waited on it for ever,
# window mapped and nothing drawn), a directory, and a valid progressive JPEG; then a texture the player
# may not read, a loop of symbolic links and a valid JPEG with 16-bit quantisation tables (all three once
# reported as missing or corrupt). The game starts at once, says for each what is wrong with it in one
# line, and plays on.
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

dir=$WORK/untrue
mkdir "$dir"
cp "$ORBELLAN_ASSETS"/*.wav "$dir"/
cp "$ORBELLAN_ASSETS/moonmap1k.jpg" "$dir/"
chmod 000 "$dir/moonmap1k.jpg"
ln -s earthmap1k.jpg "$dir/earthmap1k.jpg"
# What cjpeg writes at a low quality unless told to keep to baseline tables; djpeg reads it as it is.
convert "$ORBELLAN_ASSETS/sunmap.jpg" ppm:- | cjpeg -quality 20 -outfile "$dir/sunmap.jpg" 2>/dev/null
djpeg "$dir/sunmap.jpg" >/dev/null 2>"$WORK/djpeg.log"
[ ! -s "$WORK/djpeg.log" ] || fail "djpeg finds fault with the 16-bit-table JPEG: $(cat "$WORK/djpeg.log")"
step "moon unreadable, earth a loop of symbolic links, sun a JPEG with 16-bit quantisation tables"

# Root reads any file: the game is started without the capabilities that let it, so the moon's
# permissions bind it as they bind a player.
as_player=()
if [ "$(id -u)" -eq 0 ]; then
  as_player=(setpriv "--bounding-set=-dac_override,-dac_read_search")
fi
start_game "$dir" "${as_player[@]}"
wait_for_game
wait_until "three lines on standard output" three_lines
wait_until "frames to follow one another" frames_move
expect_running "with the unreadable textures"

expected="SOIL loading error: 'Permission denied'
SOIL loading error: 'Too many levels of symbolic links'
SOIL loading error: 'JPEG with 16-bit quantisation tables not supported'"
[ "$(cat "$WORK/stdout")" = "$expected" ] || fail "standard output is not the three lines: $expected"
[ ! -s "$WORK/stderr" ] || fail "the game printed on standard error"
step "each says what is wrong with it, none is called missing or corrupt"

end_with_escape
