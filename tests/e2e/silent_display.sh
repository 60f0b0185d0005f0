#!/usr/bin/env bash
# A display that takes the game's connection and never answers (a wedged server, a stale forwarded
# display) ends the game with status 2 once its wait for the display runs out, never before, after one
# line on standard error naming the display and the wait, and nothing on standard output.
source "$(dirname "$0")/lib.sh"

# Well past the game's wait and its start-up on a loaded machine.
SLACK_SECONDS=15

# A listener on the first free display number from 500 up, in the abstract socket namespace that Xlib
# tries first, so it leaves no file behind. It accepts every connection and never reads or writes.
"$PYTHON" - "$LIFETIME_SECONDS" >"$WORK/listener" <<'LISTEN' &
import socket, sys, time
listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
for number in range(500, 1000):
    try:
        listener.bind("\0/tmp/.X11-unix/X%d" % number)
        break
    except OSError:
        continue
listener.listen(8)
print(number, flush=True)
listener.settimeout(0.5)
held = []
end = time.monotonic() + float(sys.argv[1])
while time.monotonic() < end:
    try:
        held.append(listener.accept()[0])
    except socket.timeout:
        pass
LISTEN
cleanup_commands+=("kill $! 2>/dev/null; wait $! 2>/dev/null")
wait_until "the silent listener to be ready" test -s "$WORK/listener"
display=":$(head -n 1 "$WORK/listener")"
step "a listener that never answers on $display"

started=$SECONDS
start_game "$ORBELLAN_ASSETS" DISPLAY="$display"
wait_for_end "its start against a silent display"
waited=$((SECONDS - started))
message=$(cat "$WORK/stderr")
[ "$game_status" -eq 2 ] || fail "the game ended with status $game_status, not 2"
[[ "$message" =~ ^"$ORBELLAN_GAME: no answer from the X display '$display' in "([0-9]+)" seconds"$ ]] ||
  fail "standard error: $message"
bound=${BASH_REMATCH[1]}
[ ! -s "$WORK/stdout" ] || fail "the game printed on standard output"
[ "$waited" -ge "$bound" ] && [ "$waited" -le $((bound + SLACK_SECONDS)) ] ||
  fail "the game ended after ${waited}s, not within ${SLACK_SECONDS}s after its ${bound}s wait"
step "status 2 after ${waited}s: $message"
