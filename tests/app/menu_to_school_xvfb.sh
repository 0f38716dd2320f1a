#!/usr/bin/env bash
# The way a player enters the school, through real X events in a real window: any key on the
# launch warning, a click on the menu's Start button (or, with "keys", Up to mark it and Return
# to press it: the menu without a mouse), W held to walk. The school must be built (its
# navigation baked) and the game must still be running, then it is closed like a window.
# Usage: menu_to_school_xvfb.sh ORBEL DATA_DIR [keys]
set -euo pipefail
orbel=$1
data=$2
mode=${3:-mouse}
log=$(mktemp)
trap 'rm -f "$log"; kill "$pid" 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT

. "$(dirname "$0")/start_xvfb.sh"

rm -rf "$data"
ALSOFT_DRIVERS=null "$orbel" --width 1280 --height 720 --data-dir "$data" \
  >"$log" 2>&1 &
pid=$!
wait_for_window
xdotool windowfocus "$window"
# A loaded machine draws slowly: each try is any key for the launch warning, then a click on
# the menu's Start button (a little above the middle), until the school is built.
for _ in $(seq 30); do
  xdotool key space
  sleep 0.5
  if [ "$mode" = keys ]; then
    xdotool key Up Return  # the first press marks Start; there is nothing above it
  else
    xdotool mousemove 640 275 click 1
  fi
  sleep 0.5
  grep -q 'Navigation mesh baked' "$log" && break
done
grep -q 'Navigation mesh baked' "$log" || { echo "the school was not entered"; cat "$log"; exit 1; }
xdotool keydown w; sleep 1; xdotool keyup w
kill -0 "$pid" || { echo "the game stopped in the school"; cat "$log"; exit 1; }
xdotool key --window "$window" alt+F4 >/dev/null 2>&1 || true
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if grep -E '\[error\]' "$log"; then
  echo "errors in the log"
  exit 1
fi
echo "entered the school through the menu"
