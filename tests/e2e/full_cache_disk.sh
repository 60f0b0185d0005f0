#!/usr/bin/env bash
# Mesa's shader cache on a full filesystem, found each way Mesa finds it (its own directory, the desktop's
# cache directory not made yet, the home of the password database): the game turns the cache off for the
# run, draws and plays, and Esc ends it with status 1, where the cache's index written on the full disk
# would kill it with SIGBUS. With room on the disk, the cache stays on.
set -euo pipefail

# The filesystems live in a mount namespace of the test's own: whatever ends it, nothing stays mounted,
# and the password database can be given another home without anyone else seeing it.
if [ -z "${ORBELLAN_E2E_OWN_MOUNTS:-}" ]; then
  if [ "$(id -u)" -ne 0 ] || ! unshare --mount --propagation private true 2>/dev/null; then
    echo "e2e: SKIPPED: mounting a full filesystem needs root and a mount namespace of the test's own" >&2
    exit 77
  fi
  ORBELLAN_E2E_OWN_MOUNTS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

unset MESA_SHADER_CACHE_DIR MESA_GLSL_CACHE_DIR MESA_SHADER_CACHE_DISABLE XDG_CACHE_HOME
FULL=$WORK/full
ROOMY=$WORK/roomy
mkdir "$FULL" "$ROOMY"
mount -t tmpfs -o size=1m tmpfs "$FULL"
cleanup_commands+=("umount '$FULL'")
mount -t tmpfs -o size=16m tmpfs "$ROOMY"
cleanup_commands+=("umount '$ROOMY'")
mkdir "$FULL/home"
dd if=/dev/zero of="$FULL/fill" bs=64k 2>/dev/null || true
[ "$(df --output=avail "$FULL" | tail -n 1)" -eq 0 ] || fail "the filesystem at $FULL is not full"

# The password database with the home on the full disk; Mesa looks there, not at HOME.
awk -F: -v OFS=: -v uid="$(id -u)" -v home="$FULL/home" '$3 == uid { $6 = home } 1' /etc/passwd >"$WORK/passwd"
mount --bind "$WORK/passwd" /etc/passwd
cleanup_commands=("umount /etc/passwd" "${cleanup_commands[@]}")
[ "$(getent passwd "$(id -u)" | cut -d: -f6)" = "$FULL/home" ] || fail "the password database kept its home"
step "a full filesystem at $FULL, one with room at $ROOMY"

# Each case: where the cache is pointed (Mesa's own directory comes before the desktop's), the directory
# Mesa makes there when the cache is on, and whether it should be.
cases=(
  "MESA_SHADER_CACHE_DIR=$FULL/cache XDG_CACHE_HOME=$ROOMY|$FULL/cache/mesa_shader_cache|off"
  "XDG_CACHE_HOME=$FULL/not/made/yet|$FULL/not/made/yet/mesa_shader_cache|off"
  "|$FULL/home/.cache/mesa_shader_cache|off"
  "XDG_CACHE_HOME=$ROOMY|$ROOMY/mesa_shader_cache|on"
)
start_display
for case in "${cases[@]}"; do
  IFS='|' read -r setting cache expected <<<"$case"
  read -ra settings <<<"$setting"
  start_game "$ORBELLAN_ASSETS" "${settings[@]}"
  wait_for_game
  wait_until "frames to follow one another" frames_move
  end_with_escape
  if [ -d "$cache" ]; then made=on; else made=off; fi
  [ "$made" = "$expected" ] || fail "the shader cache in $cache is $made, not $expected"
  step "cache ${setting:-in the home}: the game played, the cache $made"
done
