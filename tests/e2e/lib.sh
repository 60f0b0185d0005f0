# Shared by every end-to-end scenario: a private Xvfb, the real game in it, X input through xdotool,
# screenshots through xwd and their pixels read by pixels.py. Sourced by the scenario scripts, which get
# ORBELLAN_GAME (the binary), ORBELLAN_ASSETS (the six data files) and PYTHON from CTest. By hand:
#   ORBELLAN_GAME=build/orbellan ORBELLAN_ASSETS=assets tests/e2e/fire.sh
set -euo pipefail

: "${ORBELLAN_GAME:?the game binary}" "${ORBELLAN_ASSETS:?the asset directory}"
PYTHON=${PYTHON:-python3}
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
TITLE="VELDRAN - Project - Orbellan"
SCREEN_WIDTH=800
SCREEN_HEIGHT=600
CENTRE_X=$((SCREEN_WIDTH / 2))
CENTRE_Y=$((SCREEN_HEIGHT / 2))
# Every wait polls and gives up after this many seconds; the sanitizer build and a busy machine are slow.
WAIT_SECONDS=${E2E_WAIT_SECONDS:-60}
# Backstop for the processes we start, in case this script is killed (CTest gives up at 300 s) before its
# trap can stop them.
LIFETIME_SECONDS=320

WORK=$(mktemp -d "${TMPDIR:-/tmp}/orbellan-e2e.XXXXXX")
xvfb_pid=
game_pid=
game_status=
# Commands a scenario adds to run on every way out, once the game and the X server are stopped: a listener
# of its own to stop, a filesystem to unmount.
cleanup_commands=()

cleanup() {
  local status=$?
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  local command
  for command in "${cleanup_commands[@]}"; do
    eval "$command" || true
  done
  if [ "$status" -eq 0 ]; then
    rm -rf "$WORK"
  else
    # The last few screenshots are enough to see what went wrong; each is two megabytes.
    ls -t "$WORK"/*.xwd 2>/dev/null | tail -n +4 | xargs -r rm -f
    echo "e2e: output and the last screenshots kept in $WORK (view with: display FILE.xwd)" >&2
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

step() { echo "e2e: $*"; }

fail() {
  echo "e2e: FAILED: $*" >&2
  if [ -f "$WORK/stdout" ]; then
    echo "--- game standard output:" >&2
    cat "$WORK/stdout" >&2
  fi
  if [ -f "$WORK/stderr" ]; then
    echo "--- game standard error:" >&2
    cat "$WORK/stderr" >&2
  fi
  exit 1
}

# wait_until DESCRIPTION COMMAND...: runs COMMAND until it succeeds, failing after WAIT_SECONDS.
wait_until() {
  local what=$1
  shift
  local deadline=$((SECONDS + WAIT_SECONDS))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "gave up after ${WAIT_SECONDS}s waiting for: $what"
    sleep 0.1
  done
}

# start_display [XVFB OPTION...]: starts a private X server of SCREEN_WIDTH x SCREEN_HEIGHT on the first free
# display and points DISPLAY at it.
start_display() {
  local fdfile="$WORK/display"
  : >"$fdfile"
  timeout "$LIFETIME_SECONDS" Xvfb -displayfd 3 -screen 0 "${SCREEN_WIDTH}x${SCREEN_HEIGHT}x24" -nolisten tcp -noreset \
    "$@" 3>"$fdfile" 2>"$WORK/xvfb.log" &
  xvfb_pid=$!
  wait_until "Xvfb to report its display" test -s "$fdfile"
  export DISPLAY=":$(head -n 1 "$fdfile")"
  step "Xvfb on $DISPLAY"
}

# open_full_pipe N: opens this shell's descriptor N on a pipe whose reading end stays open and is never
# read, filled up to the brim. It is filled through a non-blocking descriptor of its own, so a game given
# descriptor N (GAME_STDOUT=N) gets the ordinary, blocking one.
open_full_pipe() {
  mkfifo "$WORK/pipe"
  eval "exec $1<>\"\$WORK/pipe\""
  "$PYTHON" - "$WORK/pipe" <<'FILL'
import os, sys
end = os.open(sys.argv[1], os.O_WRONLY | os.O_NONBLOCK)
try:
    while True:
        os.write(end, b"x" * 4096)
except BlockingIOError:
    pass
FILL
}

# start_game DIRECTORY [NAME=VALUE...] [COMMAND ARG...] [-- GAME ARG...]: starts the game in DIRECTORY with
# extra environment (and through COMMAND, such as strace, when one is given), its standard output and error
# going to $WORK/stdout and $WORK/stderr. GAME_STDOUT=closed starts it with standard output closed;
# GAME_STDOUT=N, with standard output on this shell's descriptor N.
start_game() {
  local directory=$1
  shift
  local before=() game_args=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    before+=("$1")
    shift
  done
  [ $# -eq 0 ] || { shift; game_args=("$@"); }
  (
    cd "$directory"
    case "${GAME_STDOUT:-file}" in
      file) exec >"$WORK/stdout" ;;
      closed) exec >&- ;;
      *) exec >&"$GAME_STDOUT" ;;
    esac
    # A game ended by Esc or a signal is no leak check; the GL driver's own allocations would only blur it.
    # A sanitizer's report ends the game with a status of its own, never the 1 of Esc.
    exec timeout "$LIFETIME_SECONDS" env LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0:exitcode=86 \
      UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1}:exitcode=86" "${before[@]}" \
      "$ORBELLAN_GAME" "${game_args[@]}" 2>"$WORK/stderr"
  ) &
  game_pid=$!
  step "game started in $directory${before[*]:+ with ${before[*]}}${game_args[*]:+, arguments ${game_args[*]}}"
}

game_running() { [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; }

expect_running() {
  game_running || { wait "$game_pid" && game_status=0 || game_status=$?; fail "the game ended (status $game_status): $*"; }
}

# The game's window is on screen and has the keyboard. Without a window manager focus has to be given by
# hand, and only once the window is mapped. Sets WINDOW.
window_ready() {
  game_running || return 0  # stop waiting: the caller's expect_running says why
  WINDOW=$(xdotool search --name "^${TITLE}\$" 2>/dev/null | head -n 1) || true
  [ -n "$WINDOW" ] || return 1
  xwininfo -id "$WINDOW" 2>/dev/null | grep -q 'Map State: IsViewable' || return 1
  timeout 10 xdotool windowfocus --sync "$WINDOW" 2>/dev/null
}

# Screenshot of the whole screen into $WORK/NAME.xwd.
shot() { xwd -root -silent >"$WORK/$1.xwd"; }

# pixels COMMAND ARGS...: pixels.py, with screenshots named as in shot().
pixels() {
  local command=$1
  shift
  local args=()
  for arg in "$@"; do
    if [ -f "$WORK/$arg.xwd" ]; then args+=("$WORK/$arg.xwd"); else args+=("$arg"); fi
  done
  "$PYTHON" "$E2E_DIR/pixels.py" "$command" "${args[@]}"
}

# The HUD's energy bar stands at the bottom of every frame: once it shows, the game draws frames.
hud_drawn() {
  expect_running "before its first frame"
  shot hud
  local count rest
  read -r count rest < <(pixels blob magenta 0 $((SCREEN_HEIGHT * 3 / 4)) "$SCREEN_WIDTH" "$SCREEN_HEIGHT" hud)
  [ "$count" -gt 200 ]
}

# Waits for the game's window and its first frame, and gives the window the keyboard. Sets WINDOW.
wait_for_game() {
  WINDOW=
  wait_until "the window titled '$TITLE' on screen" window_ready
  expect_running "before its window appeared"
  wait_until "the first frame (the HUD's energy bar)" hud_drawn
  step "window $WINDOW is up and drawing"
}

# press KEY...: real key presses and releases through the X test extension, to the focused game window.
press() { xdotool key --delay 40 "$@"; }

# The pictures of two screenshots a moment apart differ: frames are being drawn.
frames_move() {
  shot move-a
  sleep 0.2
  shot move-b
  [ "$(pixels differ 0 0 "$SCREEN_WIDTH" "$SCREEN_HEIGHT" move-a move-b)" -gt 0 ]
}

# Sets SHIP_X and SHIP_Y (whole pixels) to the centre of the main engine glow of the player's ship, the
# biggest glowing patch near the middle of the screen; false when none shows.
ship_centre() {
  shot ship
  local count x y x0 y0 x1 y1
  read -r count x y x0 y0 x1 y1 < <(pixels largest glow 150 50 650 550 ship)
  [ "$count" -gt 100 ] || return 1
  SHIP_X=${x%.*}
  SHIP_Y=${y%.*}
}

# wait_for_end WHAT: waits for the game to end after WHAT and sets game_status.
wait_for_end() {
  local deadline=$((SECONDS + WAIT_SECONDS))
  while game_running; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the game still runs ${WAIT_SECONDS}s after $1"
    sleep 0.1
  done
  wait "$game_pid" && game_status=0 || game_status=$?
  game_pid=
}

# end_with_escape [KEY]: ends the game with Esc (or KEY, such as ctrl+Escape) and checks its exit status.
end_with_escape() {
  local key=${1:-Escape}
  press "$key"
  wait_for_end "$key"
  [ "$game_status" -eq 1 ] || fail "$key ended the game with status $game_status, not 1"
  step "$key ended the game with status 1"
}

# expect_x_failure STATUS PATTERN WHEN: the game ends by itself with STATUS and a line of Xlib's matching
# PATTERN on standard error (Xlib ends its lines with a carriage return).
expect_x_failure() {
  wait_for_end "$3"
  [ "$game_status" -eq "$1" ] || fail "the game ended with status $game_status $3, not $1"
  local message
  message=$(tr -d '\r' <"$WORK/stderr" | grep -E "^($2)\$") || fail "no message from Xlib on standard error"
  step "$3: status $1 after: $message"
}

# expect_lost WHEN: status 5 and Xlib's message for a broken connection.
expect_lost() {
  expect_x_failure 5 'X connection to :[0-9]+ broken \(explicit kill or server shutdown\)\.|XIO:  fatal IO error [0-9]+ .* on X server ":[0-9]+"' \
    "X connection broken $1"
}

# expect_refused WHEN: status 6 and Xlib's report of the request the X server refused.
expect_refused() {
  expect_x_failure 6 'X Error of failed request: .*' "$1"
}

# The pause screen's help text: the left part of its list of controls, clear of the ship and the moon in
# the middle. new_white_text NAME: the white pixels of that part in a screenshot taken now as NAME that
# were not white in the screenshot "play".
HELP_TEXT=($((CENTRE_X - 290)) $((CENTRE_Y - 20)) $((CENTRE_X - 60)) $((CENTRE_Y + 185)))
new_white_text() {
  shot "$1"
  local count rest
  read -r count rest < <(pixels new white "${HELP_TEXT[@]}" play "$1")
  echo "$count"
}
help_shown() { [ "$(new_white_text paused)" -ge 1500 ]; }
help_gone() { [ "$(new_white_text resumed)" -le 300 ]; }

# The virtual pad library (tests/e2e/virtual_pad.cpp), preloaded into the game: it drives pads from a
# script of commands and counts the game's laser shots. start_game_with_pads DIRECTORY: start_game with it.
start_game_with_pads() {
  : "${ORBELLAN_VIRTUAL_PAD:?the virtual pad library}"
  pad_script=$WORK/pad-script
  pad_done=$WORK/pad-done
  : >"$pad_script"
  pad_commands_sent=0
  # The sanitizers' runtime comes after the preloaded pad, which it is told to accept.
  start_game "$1" SDL_AUDIODRIVER=dummy LD_PRELOAD="$ORBELLAN_VIRTUAL_PAD" ORBELLAN_VIRTUAL_PAD_SCRIPT="$pad_script" \
    ORBELLAN_VIRTUAL_PAD_DONE="$pad_done" ASAN_OPTIONS=detect_leaks=0:exitcode=86:verify_asan_link_order=0
}

# Sets SHOTS to the laser shots the game has played so far; true once it has carried out every command.
pad_caught_up() {
  expect_running "while its pad was driven"
  local carried_out=0 shots=0
  read -r carried_out shots 2>/dev/null <"$pad_done" || true
  SHOTS=${shots:-0}
  [ "${carried_out:-0}" -ge "$pad_commands_sent" ]
}

# pad COMMAND...: hands the game the commands, one per frame, and waits until it has carried them out.
pad() {
  local command
  for command in "$@"; do
    echo "$command" >>"$pad_script"
    pad_commands_sent=$((pad_commands_sent + 1))
  done
  wait_until "the game to carry out: $*" pad_caught_up
}
