#!/usr/bin/env bash
# Started where none of its files are, the game says so once per planet texture on standard output, and
# plays on regardless: flat-coloured planets and no sound.
source "$(dirname "$0")/lib.sh"

empty=$WORK/empty
mkdir "$empty"
start_display
start_game "$empty"
wait_for_game

three_lines() { [ "$(wc -l <"$WORK/stdout")" -ge 3 ]; }
wait_until "three lines on standard output" three_lines
wait_until "frames to follow one another" frames_move
press space Right
sleep 1
expect_running "without its files"
wait_until "frames to follow one another" frames_move

lines=$(wc -l <"$WORK/stdout")
[ "$lines" -eq 3 ] || fail "$lines lines on standard output, not one per texture"
while IFS= read -r line; do
  [[ "$line" == "SOIL loading error: '"*"'" ]] || fail "unexpected output line: $line"
done <"$WORK/stdout"
[ ! -s "$WORK/stderr" ] || fail "the game printed on standard error"
step "three 'SOIL loading error' lines, and the game plays on"

end_with_escape
