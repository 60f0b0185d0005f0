#!/usr/bin/env bash
# The Windows installer as a player meets it, under Wine on a private Xvfb, in a throwaway Wine prefix
# (tests/windows/wine_lib.sh) removed afterwards with every Wine process in it:
#   - the packages are made from GAME.exe (packaging/windows/make-packages.sh, with ICON when given); the
#     zip holds the game and its six files in one folder, the game the same bytes as the installer's;
#   - a silent install (/S) puts the game and its six files in Program Files, a Start-menu shortcut and
#     the Apps & features entry, with the values Windows shows;
#   - the game started as the shortcut starts it (its target, in its working directory) draws frames and
#     ends with Esc, status 1;
#   - the entry's QuietUninstallString, run as Windows runs it, removes everything: after the restart that
#     deletes the uninstaller's own copy in TEMP (NSIS leaves it to Windows), the prefix's drive holds the
#     files it held before the install, and the registry names the game nowhere. Only the empty folder the
#     copy ran from stays in TEMP, as it does on Windows.
#   - the same again in a folder of the player's choosing (/D=, with spaces), installed over by the same
#     installer without /D: the copy there is mended, nothing goes to Program Files, one entry describes
#     it; installed again into another chosen folder, the copy moves there whole; its uninstaller removes
#     it whole, leaving the player's folder around it.
# Usage: tests/windows/installer.sh GAME.exe [ICON.ico]
set -euo pipefail
[ $# -eq 1 ] || [ $# -eq 2 ] || { echo "usage: $0 GAME.exe [ICON.ico]" >&2; exit 2; }
game_exe=$(readlink -f "$1")
icon=("${@:2}")
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
# Wine runs the game (tests/windows/wine_game): the e2e library starts "$ORBELLAN_GAME" with its arguments.
export ORBELLAN_GAME=$here/wine_game ORBELLAN_ASSETS=$source_dir/assets
# shellcheck source=wine_lib.sh
source "$here/wine_lib.sh"
# shellcheck source=../e2e/lib.sh
source "$source_dir/tests/e2e/lib.sh"
# Wine starts slower than the game does.
LIFETIME_SECONDS=600

# The end-to-end library's clean-up first (the game, then the X server), then every Wine process.
end_test() {
  local status=$?
  set +e
  (exit "$status")
  cleanup
  wine_prefix_remove
  exit "$status"
}
trap end_test EXIT

# wine_step WHAT COMMAND...: a Windows program run to its end within WAIT_SECONDS; fails unless it ends with 0.
wine_step() {
  local what=$1 status=0
  shift
  timeout "$WAIT_SECONDS" "$WINE" "$@" >"$WORK/wine.out" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "$what: status $status ($(tail -n 3 "$WORK/wine.out"))"
}
# An NSIS uninstaller copies itself to TEMP and runs on from there (as ~nsuN.tmp\Un.exe) after the program
# that was started has ended.
uninstaller_copy_runs() {
  local pid
  for pid in $(pgrep -f 'nsu[0-9]*\.tmp' || true); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 0
  done
  return 1
}

# The whole registry as Windows sees it (the server keeps it in memory while the prefix is in use).
registry_names_game() {
  wine_step "exporting the registry" regedit /E "$("$WINE" winepath -w "$WORK/registry.reg" 2>/dev/null)"
  iconv -f UTF-16LE -t UTF-8 "$WORK/registry.reg" | grep -i orbellan
}

step "packages from $game_exe"
packages=$(SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(date +%s)} \
  "$source_dir/packaging/windows/make-packages.sh" "$game_exe" "$WORK/packages" "${icon[@]}") ||
  fail "the packages could not be made"
setup=$(head -n 1 <<<"$packages")
portable=$(tail -n 1 <<<"$packages")
expected="Destruct.wav EnergyBang.wav Laser.wav earthmap1k.jpg moonmap1k.jpg orbellan.exe sunmap.jpg"
mkdir "$WORK/portable"
unzip -q "$portable" -d "$WORK/portable" || fail "$portable does not unzip"
top=$(cd "$WORK/portable" && ls)
[ "$top" = "$(basename "$portable" .zip)" ] || fail "the zip's top folder is '$top'"
unzipped=$(cd "$WORK/portable/$top" && LC_ALL=C ls | sort | xargs)
[ "$unzipped" = "$expected" ] || fail "the zip holds '$unzipped', not '$expected'"
start_display
step "a fresh Wine prefix"
wine_prefix_create
drive_files() { (cd "$WINEPREFIX" && find drive_c | LC_ALL=C sort); }
# The player's own folder of games, where the game is later installed in a folder of its own.
mkdir "$WINEPREFIX/drive_c/Games"
echo "the player's own" >"$WINEPREFIX/drive_c/Games/notes.txt"
drive_files >"$WORK/drive-before"

default_dir=$WINEPREFIX/drive_c/Program\ Files/Orbellan
shortcut=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Orbellan.lnk
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orbellan'
version=$(sed -n 's/^set(ORBELLAN_VERSION \([0-9.]*\))$/\1/p' "$source_dir/CMakeLists.txt" \
  "$source_dir/packaging/CMakeLists.txt" | head -n 1)

# The Apps & features entry, as the registry's 64-bit view holds it.
value() { awk -v name="$1" '$1 == name { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print }' "$WORK/entry"; }

# check_installed WINDOWS_DIR: the game and its files in that folder, the zip's bytes; the shortcut
# starting it there; one Apps & features entry in the whole registry, describing that copy.
check_installed() {
  local windows_dir=$1 dir file got
  dir=$("$WINE" winepath -u "$windows_dir" 2>/dev/null)
  installed=$(cd "$dir" 2>/dev/null && LC_ALL=C ls | sort | xargs) || fail "nothing in $windows_dir"
  [ "$installed" = "$expected uninstall.exe" ] || fail "installed files: '$installed', not '$expected uninstall.exe'"
  for file in $expected; do
    cmp -s "$dir/$file" "$WORK/portable/$top/$file" || fail "the installed $file is not the zip's"
  done
  for asset in moonmap1k.jpg earthmap1k.jpg sunmap.jpg Laser.wav EnergyBang.wav Destruct.wav; do
    cmp -s "$dir/$asset" "$source_dir/assets/$asset" || fail "the installed $asset is not the game's"
  done
  [ -f "$shortcut" ] || fail "no Start-menu shortcut at $shortcut"

  "$WINE" reg query "$uninstall_key" 2>/dev/null | tr -d '\r' >"$WORK/entry" || fail "no uninstall entry $uninstall_key"
  while IFS='|' read -r name want; do
    got=$(value "$name")
    [ "$got" = "$want" ] || fail "uninstall entry: $name is '$got', not '$want'"
  done <<EOF_VALUES
DisplayName|Orbellan
DisplayVersion|$version
Publisher|Marovek
DisplayIcon|$windows_dir\\orbellan.exe,0
InstallLocation|$windows_dir
UninstallString|"$windows_dir\\uninstall.exe"
QuietUninstallString|"$windows_dir\\uninstall.exe" /S
NoModify|0x1
NoRepair|0x1
EOF_VALUES
  size=$(value EstimatedSize)
  [ $((size)) -gt 500 ] || fail "uninstall entry: EstimatedSize is '$size' KiB, less than the files take"
  entries=$(registry_names_game | grep -c '^"DisplayName"="Orbellan"' || true)
  [ "$entries" -eq 1 ] || fail "the registry holds $entries Apps & features entries for the game, not one"

  # The shortcut starts the game in its install folder, where it finds its files.
  python3 "$here/installer_shortcut.py" "$shortcut" >"$WORK/shortcut" || fail "the shortcut cannot be read"
  target=$(sed -n 's/^target=//p' "$WORK/shortcut")
  directory=$(sed -n 's/^directory=//p' "$WORK/shortcut")
  [ "$target" = "$windows_dir\\orbellan.exe" ] || fail "the shortcut starts '$target'"
  [ "$directory" = "$windows_dir" ] || fail "the shortcut starts in '$directory'"
  step "installed in $windows_dir: $expected uninstall.exe, the shortcut, the one uninstall entry; the zip holds the same"
}

# uninstall_and_check: the entry's quiet uninstall string run as Apps & features runs it, then a restart:
# the prefix's drive is as before the first install and no registry value names the game.
uninstall_and_check() {
  local uninstaller dir left gone
  step "silent uninstall, as Apps & features runs it"
  dir=$("$WINE" winepath -u "$(value InstallLocation)" 2>/dev/null)
  uninstaller=$(value QuietUninstallString)
  eval "uninstall=($(sed 's/\\/\\\\/g' <<<"$uninstaller"))"
  wine_step "the silent uninstall" "${uninstall[@]}"
  # The uninstaller goes on as a copy of itself in TEMP once the program started here has ended; on a
  # loaded machine that copy may not show yet when it is first looked for, so its work is waited for too.
  wait_until "the uninstaller to remove the install folder ($dir)" eval '[ ! -e "$dir" ]'
  wait_until "the uninstaller's copy in TEMP to finish" eval '! uninstaller_copy_runs'
  [ ! -e "$dir" ] || fail "the install folder is still there: $(ls "$dir")"
  [ ! -e "$shortcut" ] || fail "the Start-menu shortcut is still there"
  ! "$WINE" reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstall entry is still in the registry"
  step "restarting Windows, which deletes what the uninstaller left to it"
  wine_step "the restart" wineboot -r
  drive_files >"$WORK/drive-after"
  # Wine compiles its own .inf files into .pnf caches as it sets up devices, on a loaded machine sometimes
  # only after the prefix was made; no installer writes them.
  left=$(LC_ALL=C comm -13 "$WORK/drive-before" "$WORK/drive-after" |
    grep -v -e '^drive_c/users/[^/]*/Temp/~nsu[0-9]*\.tmp$' -e '^drive_c/windows/inf/[^/]*\.pnf$' || true)
  [ -z "$left" ] || fail "left on the prefix's drive: $left"
  gone=$(LC_ALL=C comm -23 "$WORK/drive-before" "$WORK/drive-after")
  [ -z "$gone" ] || fail "gone from the prefix's drive: $gone"
  left=$(registry_names_game || true)
  [ -z "$left" ] || fail "the registry still names the game: $left"
  step "uninstalled: the prefix's drive is as before the install, and no registry value names the game"
}

step "silent install of $(basename "$setup")"
wine_step "the silent install" "$setup" /S
check_installed 'C:\Program Files\Orbellan'
step "the shortcut starts $target in $directory"
export ORBELLAN_WINDOWS_EXE=$target
start_game "$("$WINE" winepath -u "$directory" 2>/dev/null)"
wait_for_game
wait_until "frames to be drawn (two screenshots differ)" frames_move
end_with_escape
uninstall_and_check

# A folder of the player's choosing, then an upgrade that does not name it: the second install goes over
# the first copy, not into Program Files. NSIS reads /D= from the raw command line, unquoted, spaces and
# all, as cmd passes it; Wine joins its arguments with spaces and quotes only those holding one, so the
# folder is given in pieces split at its spaces.
chosen='C:\Games\My Orbellan'
read -r -a choose <<<"/D=$chosen"
step "silent install of $(basename "$setup") /S /D=$chosen"
wine_step "the install into $chosen" "$setup" /S "${choose[@]}"
check_installed "$chosen"
chosen_dir=$("$WINE" winepath -u "$chosen" 2>/dev/null)
rm "$chosen_dir/sunmap.jpg"
step "the same installer again, without /D (sunmap.jpg removed from the copy first)"
wine_step "the install over the copy" "$setup" /S
[ ! -e "$default_dir" ] || fail "the second install went to $default_dir: $(ls "$default_dir")"
check_installed "$chosen"
# Another folder chosen for the next install: the copy moves there whole.
moved='C:\Games\Orbellan moved'
read -r -a choose <<<"/D=$moved"
step "the same installer again, /D=$moved"
wine_step "the install into $moved" "$setup" /S "${choose[@]}"
[ ! -e "$chosen_dir" ] || fail "the copy in $chosen is still there: $(ls "$chosen_dir")"
check_installed "$moved"
uninstall_and_check
