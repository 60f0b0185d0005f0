#!/usr/bin/env bash
# scripts/install-deps against a package manager of its own: fake dpkg-query, apt-get, sudo and id on PATH
# that log every call, a package database in a file, and lock files in a temporary directory held with a
# real fcntl lock, as dpkg and apt hold theirs. Nothing here touches the machine's package manager.
#   - configured packages count as there, their triggers pending or not, held or not: nothing installed;
#   - missing and half-configured packages, and only those, go to apt-get, with a bounded lock wait, through
#     sudo when not root, and a failing apt-get fails the run;
#   - ORBELLAN_DEPS_INSTALLED: no package manager at all;
#   - a package half-configured while another process holds the lock: waited for, looked at again once the
#     lock is free, found configured, nothing installed;
#   - a lock held past ORBELLAN_LOCK_WAIT_SECONDS: a failure naming the lock and its holder.
# Usage: tests/install_deps.sh [scripts/install-deps]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
install_deps=$(readlink -f "${1:-$here/../scripts/install-deps}")
work=$(mktemp -d "${TMPDIR:-/tmp}/orbellan-install-deps.XXXXXX")
holder_pid=
cleanup() {
  [ -z "$holder_pid" ] || { kill "$holder_pid" 2>/dev/null; wait "$holder_pid" 2>/dev/null; }
  rm -rf "$work"
}
trap cleanup EXIT
# Long enough for a loaded machine to reach a step; a step that takes longer has hung.
readonly STEP_SECONDS=60

failures=0
fail() { echo "install_deps: FAULT: $*" >&2; failures=$((failures + 1)); }

mkdir "$work/bin" "$work/locks"
log=$work/calls
status_file=$work/status
lock=$work/locks/lock
touch "$lock" "$work/locks/lock-frontend"

# dpkg-query -W -f=FORMAT PACKAGE...: each package's line from the status file ("name want flag status"),
# installed when not named there, an error for one named "absent".
cat >"$work/bin/dpkg-query" <<'EOF'
#!/usr/bin/env bash
echo "dpkg-query $*" >>"$FAKE_LOG"
format='${Package}\n'
status=0
for arg in "$@"; do
  case $arg in
    -f=*) format=${arg#-f=}; continue ;;
    -*) continue ;;
  esac
  line=$(grep "^$arg " "$FAKE_STATUS" || echo "$arg install ok installed")
  if [ "${line#* }" = absent ]; then
    echo "dpkg-query: no packages found matching $arg" >&2
    status=1
    continue
  fi
  out=${format//'${Package}'/$arg}
  printf '%b' "${out//'${Status}'/${line#* }}"
done
exit $status
EOF
# apt-get logs itself as "sudo apt-get" when sudo ran it, and what it was told of its front end.
cat >"$work/bin/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "${FAKE_SUDO:+sudo }apt-get $*${DEBIAN_FRONTEND:+ (DEBIAN_FRONTEND=$DEBIAN_FRONTEND)}" >>"$FAKE_LOG"
exit "${FAKE_APT_STATUS:-0}"
EOF
# sudo, as the real one, passes on none of the caller's environment.
cat >"$work/bin/sudo" <<'EOF'
#!/usr/bin/env bash
exec env -i PATH="$PATH" FAKE_LOG="$FAKE_LOG" FAKE_APT_STATUS="${FAKE_APT_STATUS:-0}" FAKE_SUDO=1 "$@"
EOF
cat >"$work/bin/id" <<'EOF'
#!/usr/bin/env bash
if [ "$*" = -u ]; then echo "${FAKE_UID:-0}"; else exec /usr/bin/id "$@"; fi
EOF
chmod +x "$work/bin"/*

# hold_lock: another package manager at work, holding $lock until killed or this test ends.
hold_lock() {
  rm -f "$work/held"
  perl -MFcntl -e '
    my ($file, $ready, $parent) = @ARGV;
    open(my $handle, ">>", $file) or die "hold_lock: $file: $!";
    fcntl($handle, F_SETLKW, pack("s s x4 q q l x4", F_WRLCK, SEEK_SET, 0, 0, 0)) or die "hold_lock: $!";
    open(my $note, ">", $ready) and close($note);
    # Ends with the test, however the test ends.
    for (1 .. 6000) { last if getppid() != $parent; select(undef, undef, undef, 0.1) }' \
    "$lock" "$work/held" "$$" &
  holder_pid=$!
  wait_for "the lock to be held" test -e "$work/held"
}
release_lock() {
  echo "lock released" >>"$log"
  kill "$holder_pid"
  wait "$holder_pid" 2>/dev/null || true
  holder_pid=
}
wait_for() {
  local what=$1 deadline=$((SECONDS + STEP_SECONDS))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "install_deps: FAULT: no $what within ${STEP_SECONDS}s" >&2; exit 1; }
    sleep 0.1
  done
}

# start_install_deps STATUS_LINES [VAR=VALUE...]: install-deps in the background against that database.
start_install_deps() {
  printf '%s\n' "$1" | sed '/^$/d' >"$status_file"
  shift
  : >"$log"
  env -u ORBELLAN_DEPS_INSTALLED PATH="$work/bin:$PATH" FAKE_LOG="$log" FAKE_STATUS="$status_file" \
    ORBELLAN_DPKG_LOCKS="$work/locks/lock-frontend $lock $work/locks/absent" "$@" \
    timeout "$STEP_SECONDS" "$install_deps" >"$work/out" 2>&1 &
  install_pid=$!
}
finish_install_deps() {
  status=0
  wait "$install_pid" || status=$?
}
apt_calls() { grep -E '^(sudo )?apt-get ' "$log" || true; }

# One run a line: what it shows | the package database | the environment | the status it ends with |
# the package manager's calls (; between them) | a word its output has.
held=no
while IFS='|' read -r what database environment want_status want_calls want_output; do
  [ -n "$what" ] || continue
  [ "$what" = "(lock held)" ] && { hold_lock; held=yes; continue; }
  [ "$what" = "(lock free)" ] && { release_lock; held=no; continue; }
  # shellcheck disable=SC2086
  start_install_deps "$(tr ';' '\n' <<<"$database")" $environment
  finish_install_deps
  calls=$(apt_calls | paste -sd ';' | sed 's/;/; /g')
  [ "$status" -eq "$want_status" ] || fail "$what: status $status, not $want_status ($(cat "$work/out"))"
  [ "$calls" = "$want_calls" ] || fail "$what: the package manager got
    '$calls', not
    '$want_calls'"
  [ -z "$want_output" ] || grep -qF -- "$want_output" "$work/out" || fail "$what: no '$want_output' in its output: $(cat "$work/out")"
  ! grep -q waiting "$work/out" || fail "$what: waited for a lock: $(cat "$work/out")"
  echo "install_deps: $what (lock held: $held)"
done <<'EOF'
(lock held)
configured, triggers pending or awaited, or held: all there|cmake install ok triggers-pending;zip install ok triggers-awaited;git hold ok installed|FAKE_APT_STATUS=1|0||
(lock free)
missing or unconfigured: only those installed|cmake install ok triggers-pending;nsis install ok half-configured;zip absent;wine64 deinstall ok config-files||0|apt-get -o DPkg::Lock::Timeout=300 update -qq (DEBIAN_FRONTEND=noninteractive); apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends wine64 nsis zip (DEBIAN_FRONTEND=noninteractive)|installing wine64 nsis zip
not root: through sudo|zip absent|FAKE_UID=1000 ORBELLAN_LOCK_WAIT_SECONDS=7|0|sudo apt-get -o DPkg::Lock::Timeout=7 update -qq (DEBIAN_FRONTEND=noninteractive); sudo apt-get -o DPkg::Lock::Timeout=7 install -y -qq --no-install-recommends zip (DEBIAN_FRONTEND=noninteractive)|installing zip
apt-get fails: so does the run|zip absent|FAKE_APT_STATUS=100|100|apt-get -o DPkg::Lock::Timeout=300 update -qq (DEBIAN_FRONTEND=noninteractive)|installing zip
installed before: nothing asked|zip absent|ORBELLAN_DEPS_INSTALLED=1|0||skipped
EOF
# The last run's log: ORBELLAN_DEPS_INSTALLED leaves even dpkg-query alone.
! grep -q '^dpkg-query' "$log" || fail "installed before: dpkg-query was asked: $(cat "$log")"

# A package half-configured while another process holds the lock: install-deps waits; the other process
# finishes its configuration and lets go; install-deps looks again and has nothing to install.
hold_lock
start_install_deps "nsis install ok half-configured"
# shellcheck disable=SC2016
wait_for "word of waiting" eval 'grep -q waiting "$work/out" || ! kill -0 "$install_pid" 2>/dev/null'
kill -0 "$install_pid" 2>/dev/null || fail "a held lock: install-deps ended without waiting: $(cat "$work/out")"
grep -qF "process $holder_pid holds $lock" "$work/out" || fail "a held lock: the holder is not named: $(cat "$work/out")"
: >"$status_file"
release_lock
finish_install_deps
[ "$status" -eq 0 ] || fail "a held lock: status $status once it was free ($(cat "$work/out"))"
[ -z "$(apt_calls)" ] || fail "a held lock: the package manager was called: $(apt_calls)"
sed -n '/^lock released$/,$p' "$log" | grep -q '^dpkg-query' ||
  fail "a held lock: the packages were not looked at again once it was free"
echo "install_deps: a held lock waited for, the half-configured package looked at again: nothing installed"

# A lock held past the bound: a failure that names it, and nothing installed.
hold_lock
start_install_deps "zip absent" ORBELLAN_LOCK_WAIT_SECONDS=2
finish_install_deps
release_lock
[ "$status" -ne 0 ] || fail "a lock held too long: status 0 ($(cat "$work/out"))"
grep -qF "still holds $lock after 2s" "$work/out" || fail "a lock held too long: not said: $(cat "$work/out")"
[ -z "$(apt_calls)" ] || fail "a lock held too long: the package manager was called: $(apt_calls)"
echo "install_deps: a lock held past the bound: status $status, said so, nothing installed"

[ "$failures" -eq 0 ] || exit 1
echo "install_deps: all runs as expected"
