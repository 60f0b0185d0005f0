#!/usr/bin/env bash
# Outside a desktop session (no session bus, no runtime directory: the environment holds DISPLAY and
# nothing else of the player's) and with the machine's own audio, whatever it has, the game plays, and
# once Esc has ended it no process it started is left, it created no file anywhere and printed nothing;
# whatever HOME is: a home of its own, one where PulseAudio has run before, unset (the libraries then go
# to the password database's home), empty, a plain file, or read-only. Left to themselves, the audio
# libraries would start dbus-launch and a bus daemon that outlive the game and write under ~/.dbus, and
# make PulseAudio a runtime directory in /tmp with a link to it under ~/.config/pulse. Every file the game
# and its threads create is seen under strace; allowed are Mesa's shader cache, which the GL driver keeps
# in the password database's home whatever HOME says, and what a sanitizer's runtime makes for itself.
# In a desktop session (a runtime directory with a sound server in it) the game still goes to the
# player's own server.
source "$(dirname "$0")/lib.sh"

# Without dbus-launch the session bus could not be started, and this scenario would prove nothing.
command -v dbus-launch >/dev/null || fail "dbus-launch is not installed (scripts/install-deps installs dbus-x11)"
strace=$(command -v strace) || fail "strace is not installed (scripts/install-deps installs it)"

# Every process the game starts inherits its environment, and so this mark.
mark="orbellan-e2e-$$-$RANDOM$RANDOM"
# The sanitizer builds' own settings, as start_game gives them, are the only others passed on.
sanitizers=(ASAN_OPTIONS=detect_leaks=0:exitcode=86 "UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1}:exitcode=86")
[ -z "${TSAN_OPTIONS:-}" ] || sanitizers+=("TSAN_OPTIONS=$TSAN_OPTIONS")
# The calls that make a file, a directory or a link; programs started are followed only up to their exec.
traced=creat,open,openat,openat2,mkdir,mkdirat,symlink,symlinkat,link,linkat,rename,renameat,renameat2,mknod,mknodat,execve
# Made by others than the game: Mesa's shader cache (and the ~/.cache holding it), and the file that
# ThreadSanitizer's runtime makes and removes at once as it starts.
allowed='mesa_shader_cache|^mkdir(at)?\((AT_FDCWD, )?"[^"]*/\.cache", |^open\("/tmp/tsan\.rodata\.[0-9]+", '
made='^((open|openat|openat2)\(.*O_CREAT|(creat|mkdir|mkdirat|symlink|symlinkat|link|linkat|rename|renameat|renameat2|mknod|mknodat)\()'

# Processes alive with the mark in their environment, other than the game itself.
marked_processes() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$pid" != "$game_pid" ] || continue
    if tr '\0' '\n' 2>/dev/null <"$environ" | grep -qx "ORBELLAN_E2E_MARK=$mark"; then
      echo "$pid"
    fi
  done
}

# run_case NAME [NAME=VALUE...]: the game with only DISPLAY and the values given in its environment, under
# strace; it plays, fires, and ends with Esc; then nothing of it may be left, made or printed.
run_case() {
  local name=$1 trace=$WORK/trace-${1// /-}
  shift
  start_game "$ORBELLAN_ASSETS" env -i DISPLAY="$DISPLAY" LIBGL_ALWAYS_SOFTWARE=1 "${sanitizers[@]}" \
    ORBELLAN_E2E_MARK="$mark" "$@" "$strace" -ff -qq -b execve -e signal=none -e trace="$traced" -o "$trace"
  wait_for_game
  # The sound system is ready well within a second or two of play; each shot asks for "Laser.wav".
  for _ in 1 2; do
    press space
    sleep 1
  done
  wait_until "frames to follow one another" frames_move
  expect_running "$name"
  end_with_escape

  # A bus daemon forks into the background as it starts: give anything started late a moment to show.
  sleep 1
  local left
  left=$(marked_processes)
  if [ -n "$left" ]; then
    local listing
    listing=$(ps -o pid=,args= -p "$(echo $left | tr ' ' ',')" || true)
    # They are this scenario's own, so they go now rather than outlive it.
    kill $left 2>/dev/null || true
    fail "$name: processes the game started are still alive after it ended: $listing"
  fi
  local started
  started=$(cat "$trace".* | grep '^execve(' | grep -v "^execve(\"$ORBELLAN_GAME\"" || true)
  [ -z "$started" ] || fail "$name: the game started programs: $started"
  local written
  written=$(cat "$trace".* | grep -E "$made" | grep -vE '= -1 [A-Z]' | grep -vE "$allowed" || true)
  [ -z "$written" ] || fail "$name: the game made files: $written"
  [ ! -s "$WORK/stdout" ] || fail "$name: the game printed on standard output"
  [ ! -s "$WORK/stderr" ] || fail "$name: the game printed on standard error"
  rm -f "$trace".*
  step "$name: no process left, no program started, no file made, nothing printed"
}

start_display

home=$WORK/home
mkdir "$home"
run_case "a home of its own" HOME="$home"
[ -z "$(find "$home" -mindepth 1)" ] || fail "files were made in the home: $(find "$home" -mindepth 1 | head -n 5)"

# The sound client's runtime link and settings live under ~/.config/pulse once PulseAudio has run.
mkdir -p "$WORK/pulse-home/.config/pulse"
run_case "a home where PulseAudio has run" HOME="$WORK/pulse-home"
run_case "HOME unset"
run_case "HOME empty" HOME=
: >"$WORK/home-file"
run_case "HOME a plain file" HOME="$WORK/home-file"
mkdir "$WORK/read-only-home"
chmod a-w "$WORK/read-only-home"
run_case "HOME read-only" HOME="$WORK/read-only-home"
chmod u+w "$WORK/read-only-home"

# A desktop session: the player's sound server listens in the runtime directory, and the sound client's
# cookie is in the home, where the server put it. A stand-in server notes the game's connection.
session=$WORK/session
mkdir -p "$session/run/pulse" "$session/home/.config/pulse"
head -c 256 /dev/urandom >"$session/home/.config/pulse/cookie"
trap 'status=$?; [ -z "${server_pid:-}" ] || kill "$server_pid" 2>/dev/null; (exit "$status"); cleanup' EXIT
timeout "$LIFETIME_SECONDS" "$PYTHON" -c '
import socket, sys
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(4)
connection, _ = server.accept()
open(sys.argv[2], "w").write("connected\n")
connection.close()
' "$session/run/pulse/native" "$session/connected" &
server_pid=$!
wait_until "the stand-in sound server to listen" test -S "$session/run/pulse/native"
run_case "a desktop session" XDG_RUNTIME_DIR="$session/run" HOME="$session/home"
wait "$server_pid" || fail "the game never reached the sound server of its desktop session"
server_pid=
step "in a desktop session the game went to the player's own sound server"
