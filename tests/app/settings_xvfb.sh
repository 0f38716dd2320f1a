#!/usr/bin/env bash
# The settings screen as a player uses it, through real X events: a click on Fullscreen turns
# the 640 x 360 window into the whole display; on the controls page Jump is given K, then
# Action is given K too, which is named as a conflict. After the window is closed the files
# hold it all, and the next start opens fullscreen by itself.
# Usage: settings_xvfb.sh ORBEL DATA_DIR
set -euo pipefail
orbel=$1
data=$2
here=$(cd "$(dirname "$0")" && pwd)
log=$(mktemp)
shot=$(mktemp --suffix=.png)
trap 'rm -f "$log" "$shot"; kill "$pid" 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT

. "$(dirname "$0")/start_xvfb.sh"

start_game() {
  ALSOFT_DRIVERS=null "$orbel" --scene Settings --width 640 --height 360 --data-dir "$data" \
    >"$log" 2>&1 &
  pid=$!
  wait_for_window
  xdotool windowfocus "$window"
}

# The window's size as X has it, "W H".
window_size() {
  python3 "$here/xgrab.py" "$window" "$shot" | head -1
}

expect_size() {
  local want=$1 what=$2 seen=""
  for _ in $(seq 40); do
    seen=$(window_size || true)
    [ "$seen" = "$want" ] && return 0
    sleep 0.25
  done
  echo "$what: wanted a window of $want, saw '$seen'"
  cat "$log"
  exit 1
}

rm -rf "$data"
start_game
expect_size "640 360" "the first start"
# Fullscreen's button, right column, third row: canvas (410, 50) of 1280 x 720, at half scale.
for _ in $(seq 20); do
  xdotool mousemove --window "$window" 525 155 click 1
  sleep 0.5
  [ "$(window_size || true)" = "1280 720" ] && break
done
expect_size "1280 720" "after a click on Fullscreen"

# Now at full scale: the Controls tab, then Jump's row and K, then Action's row and K. A loaded
# machine may take a click late: each step is tried again until the game logs it.
pick() {
  local x=$1 y=$2 key=$3 logged=$4 what=$5
  for _ in $(seq 20); do
    xdotool mousemove --window "$window" 810 105 click 1
    sleep 0.3
    xdotool mousemove --window "$window" "$x" "$y" click 1
    sleep 0.5
    xdotool key "$key"
    sleep 0.5
    grep -q "$logged" "$log" && return 0
  done
  echo "$what"
  cat "$log"
  exit 1
}
pick 425 310 k "Controls: Jump is now K" "Jump did not take K"
pick 425 370 k "Controls: Conflict: K is also bound to Jump" "the conflict was not named"
stop_game

grep -q '"Fullscreen": *1' "$data/prefs.json" || { echo "fullscreen not stored"; cat "$data/prefs.json"; exit 1; }
grep -qx 'Jump = K, GamepadB' "$data/bindings.txt" || { echo "Jump not written"; cat "$data/bindings.txt"; exit 1; }
grep -qE '^Action = K(,|$)' "$data/bindings.txt" || { echo "Action not written"; cat "$data/bindings.txt"; exit 1; }

# The next start: fullscreen from the stored setting, with no option asking for it.
start_game
expect_size "1280 720" "the start after"
stop_game
echo "settings set, kept and in force at the next start"
