#!/usr/bin/env bash
# Outside a desktop session (no session bus, no runtime directory, a home of its own) and with the
# machine's own audio, whatever it has, the game plays, and once Esc has ended it no process it started
# is left and nothing was written in its home or temporary directory. Left to themselves, the audio
# libraries would start dbus-launch and a bus daemon that outlive the game and write under ~/.dbus, and
# make PulseAudio a runtime directory in the temporary directory with a link to it under ~/.config.
source "$(dirname "$0")/lib.sh"

# Without dbus-launch the session bus could not be started, and this scenario would prove nothing.
command -v dbus-launch >/dev/null || fail "dbus-launch is not installed (scripts/install-deps installs dbus-x11)"

home=$WORK/home
tmp=$WORK/tmp
mkdir "$home" "$tmp"
# Every process the game starts inherits its environment, and so this mark.
mark="orbellan-e2e-$$-$RANDOM$RANDOM"
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR XDG_CONFIG_HOME PULSE_SERVER PULSE_RUNTIME_PATH SDL_AUDIODRIVER

# Processes alive with the mark in their environment, other than the game itself.
marked_processes() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$pid" != "$game_pid" ] || continue
    if tr '\0' '\n' <"$environ" 2>/dev/null | grep -qx "ORBELLAN_E2E_MARK=$mark"; then
      echo "$pid"
    fi
  done
}

start_display
start_game "$ORBELLAN_ASSETS" HOME="$home" TMPDIR="$tmp" ORBELLAN_E2E_MARK="$mark"
wait_for_game
# The sound system is ready well within a few seconds of play; each shot asks for "Laser.wav".
for _ in 1 2 3; do
  press space
  sleep 1
done
wait_until "frames to follow one another" frames_move
expect_running "outside a desktop session"
end_with_escape

# A bus daemon forks into the background as it starts: give anything started late a moment to show.
sleep 1
left=$(marked_processes)
if [ -n "$left" ]; then
  listing=$(ps -o pid=,args= -p "$(echo $left | tr ' ' ',')" || true)
  # They are this scenario's own, so they go now rather than outlive it.
  kill $left 2>/dev/null || true
  fail "processes the game started are still alive after it ended: $listing"
fi
step "no process of the game's is left"

written=$(find "$home" "$tmp" -mindepth 1 | head -n 5)
[ -z "$written" ] || fail "the game wrote in its home or temporary directory: $written"
[ ! -s "$WORK/stdout" ] || fail "the game printed on standard output"
[ ! -s "$WORK/stderr" ] || fail "the game printed on standard error"
step "nothing written under its home or temporary directory, nothing printed"
