#!/usr/bin/env bash
# The picture fills a real X window at every size it takes: F11 (with no window manager, as
# under Xvfb, the game covers the display itself), F11 again, a resize, and a start with
# --fullscreen left with F11. What is read is
# what X shows: the item bar's selected slot (yellow) must sit at the bottom middle of the
# window, where the canvas puts it, and not where a picture larger than the window would.
# Usage: window_size_xvfb.sh ORBEL DATA_DIR
set -euo pipefail
orbel=$1
data=$2
here=$(cd "$(dirname "$0")" && pwd)
log=$(mktemp)
shot=$(mktemp --suffix=.png)
trap 'rm -f "$log" "$shot"; kill "$pid" 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT

. "$(dirname "$0")/start_xvfb.sh"

# Starts the sandbox in a 640 x 360 window (plus any options given), once it is built.
start_game() {
  rm -rf "$data"
  ALSOFT_DRIVERS=null "$orbel" --scene Sandbox --width 640 --height 360 --data-dir "$data" "$@" \
    >"$log" 2>&1 &
  pid=$!
  wait_for_window
  wait_for_log "Navigation mesh baked" "the sandbox was not built"
  xdotool windowfocus "$window"
}

# Polls (a loaded machine resizes and redraws slowly) until the window is W x H and shows the
# selected slot near (0.41, 0.91) of its size, as the 1280 x 720 canvas lays it out.
expect_filled() {
  local want=$1 what=$2 seen=""
  for _ in $(seq 40); do
    seen=$(python3 "$here/xgrab.py" "$window" "$shot" 255,217,51 || true)
    if python3 - "$want" "$seen" <<'PY'
import sys
want = sys.argv[1].split("x")
seen = sys.argv[2].split()
ok = (len(seen) == 5 and seen[:2] == want and abs(float(seen[3]) - 0.406) < 0.03
      and abs(float(seen[4]) - 0.91) < 0.03)
sys.exit(0 if ok else 1)
PY
    then
      return 0
    fi
    sleep 0.25
  done
  echo "$what: wanted a ${want} window with the selected slot at (0.41, 0.91)," \
    "saw 'width height share x y' = $seen"
  cat "$log"
  exit 1
}

start_game
expect_filled 640x360 "at the start"
xdotool key --window "$window" F11
expect_filled 1280x720 "after F11"
xdotool key --window "$window" F11
expect_filled 640x360 "after F11 again"
xdotool windowsize "$window" 960 540
expect_filled 960x540 "after resizing the window"

stop_game

start_game --fullscreen
expect_filled 1280x720 "at a start with --fullscreen"
xdotool key --window "$window" F11
expect_filled 640x360 "after F11 from a --fullscreen start"
stop_game
echo "the picture filled the window at every size"
