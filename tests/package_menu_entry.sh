#!/usr/bin/env bash
# The unpacked .deb's menu entry starts the game by the path the package installs its command at, so a
# session whose PATH lacks /usr/games finds it: the entry's command is an absolute path to the packaged
# launcher, and that launcher, run with PATH=/usr/bin:/bin, starts the game, which draws and ends on Esc.
#   tests/package_menu_entry.sh OUT_DIR APP_ID    OUT_DIR as left by package_deb.sh
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 OUT_DIR APP_ID" >&2; exit 2; }
root=$1/root
entry=$root/usr/share/applications/$2.desktop
[ -f "$entry" ] || { echo "menu entry: FAULT: no entry at $entry" >&2; exit 1; }

command=$(sed -n 's/^Exec=//p' "$entry")
echo "menu entry: Exec=$command"
# No arguments and no field codes: the whole line is the program.
if [[ "$command" != /* || "$command" == *" "* ]]; then
  echo "menu entry: FAULT: the command '$command' is not one absolute path" >&2
  exit 1
fi
if [ ! -x "$root$command" ]; then
  echo "menu entry: FAULT: the package installs nothing runnable at $command" >&2
  exit 1
fi
exec env PATH=/usr/bin:/bin bash "$(dirname "$0")/package_play.sh" "$root$command"
