#!/usr/bin/env bash
# The manual page renders without a single roff warning, and names every control, the six files the game
# reads, the exit status of Esc and what happens without a sound device.
#   tests/package_manual.sh PAGE    (as written, or compressed as installed)
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 PAGE" >&2; exit 2; }
page=$1
faults=0
fault() { echo "manual: FAULT: $*" >&2; faults=$((faults + 1)); }

warnings=$(zcat -f "$page" | groff -man -Tutf8 -ww -z 2>&1)
[ -z "$warnings" ] || fault "groff warns:
$warnings"
# man reflows to the terminal; a fixed width and no hyphenation keep the phrases below on one line, and
# squeezing the spaces that justify a line keeps them whole wherever a line breaks.
text=$(MANWIDTH=200 MAN_KEEP_FORMATTING= MANPAGER=cat man --nh -l "$page" 2>&1 | col -bx | tr -s ' ')

# Phrases the page must hold, each with what it stands for.
expected=(
  "^ORBELLAN\(6\)|section 6 header"
  "^SYNOPSIS|synopsis"
  "^CONTROLS|controls section"
  "^EXIT STATUS|exit status section"
  "^FILES|files section"
  "Space, left mouse button|fire"
  "z, right mouse button|shield recharge mode"
  "arrow keys, mouse|ship movement"
  "Page Up, Page Down|forward and backward"
  "w, s|tilting the view"
  "a, d|swinging the view"
  "^ +c +Straighten the view|straightening the view"
  "1, 2, 3|difficulty"
  "p, F3|pause"
  "F2 +Start a new game|new game"
  "Esc +Quit|quit"
  "lower case only|letter keys in lower case only"
  "^ +1 +The player pressed Esc|exit status 1 after Esc"
  "moonmap1k.jpg, earthmap1k.jpg, sunmap.jpg|the three textures"
  "Laser.wav, EnergyBang.wav, Destruct.wav|the three sounds"
  "/usr/share/games/orbellan|the data directory"
  "SOIL loading error: '|the texture error line"
  "Without a sound device.*silent|play without a sound device"
)
for entry in "${expected[@]}"; do
  pattern=${entry%%|*}
  grep -Eq -- "$pattern" <<<"$text" || fault "no ${entry#*|} ('$pattern')"
done

[ "$faults" -eq 0 ] || { echo "$text" >&2; exit 1; }
echo "manual: $(basename "$page") renders without warnings and names every control and file"
