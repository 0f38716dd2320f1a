#!/usr/bin/env bash
# With --mouse-as-touch, the mouse is a finger on the on-screen controls of a real X window:
# a drag in the middle turns the view, a drag on the joystick walks, a click on ACTION takes
# the notebook ahead (its quiz opens). Each is read from what X shows: the notebook in front
# of the player (its dark blue cover) moves sideways, grows, then the quiz's keypad appears.
# Usage: mouse_as_touch_xvfb.sh ORBEL DATA_DIR
set -euo pipefail
orbel=$1
data=$2
here=$(cd "$(dirname "$0")" && pwd)
log=$(mktemp)
shot=$(mktemp --suffix=.png)
trap 'rm -f "$log" "$shot"; kill "$pid" 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT

. "$(dirname "$0")/start_xvfb.sh"

rm -rf "$data"
ALSOFT_DRIVERS=null "$orbel" --scene Sandbox --mouse-as-touch --width 640 --height 360 \
  --data-dir "$data" >"$log" 2>&1 &
pid=$!
wait_for_window
wait_for_log "Navigation mesh baked" "the sandbox was not built"
xdotool windowfocus "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y: the window on the screen
sleep 1

cover=27,35,50
keypad=62,80,109
# "share x y" of a colour in what the window shows ("none" when absent).
look() { python3 "$here/xgrab.py" "$window" "$shot" "$1" | cut -d' ' -f3-; }
# A left-button drag from (x, y) by (dx, dy) window pixels, in steps, held at the end.
drag() {
  xdotool mousemove $((X + $1)) $((Y + $2)) mousedown 1
  sleep 0.1
  for i in 1 2 3 4 5; do
    xdotool mousemove $((X + $1 + $3 * i / 5)) $((Y + $2 + $4 * i / 5))
    sleep 0.05
  done
  sleep "$5"
  xdotool mouseup 1
  sleep 0.3
}
fail() { echo "$1"; cat "$log"; exit 1; }
# Polls for a condition on "share x y" of a colour; a loaded machine draws slowly.
wait_for() {
  local colour=$1 test=$2 what=$3 seen=""
  for _ in $(seq 20); do
    seen=$(look "$colour")
    python3 -c "import sys; s = sys.argv[1].split(); sys.exit(0 if $test else 1)" "$seen" && return 0
    sleep 0.25
  done
  fail "$what (saw share x y = $seen)"
}

start=$(look $cover)
read -r share0 x0 _ <<<"$start"
[ "$share0" != none ] || fail "no notebook ahead at the start"

drag 320 120 120 0 0.2
wait_for $cover "s[0] == 'none' or float(s[1]) < $x0 - 0.1" "a drag in the middle did not turn the view"
drag 320 120 -120 0 0.2
wait_for $cover "s[0] != 'none' and abs(float(s[1]) - $x0) < 0.05" "a drag back did not turn the view back"

drag 85 235 0 -60 0.6
wait_for $cover "s[0] != 'none' and float(s[0]) > 1.3 * $share0" "a drag on the joystick did not walk"

xdotool mousemove $((X + 595)) $((Y + 315)) click 1
wait_for $keypad "s[0] != 'none' and float(s[0]) > 0.05" "a click on ACTION did not open the quiz"

kill -0 "$pid" || fail "the game stopped"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if grep -E '\[error\]' "$log"; then
  echo "errors in the log"
  exit 1
fi
echo "the mouse drove the swipe zone, the joystick and the ACTION button"
