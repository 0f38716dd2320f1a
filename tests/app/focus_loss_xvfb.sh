#!/usr/bin/env bash
# Leaving the window pauses the game, through real X focus changes: the keyboard focus is taken
# from the game's window (as another program taking it would), and the pause menu's shade must
# darken what X shows (the item bar's yellow slot goes dim). The game stays paused when the
# focus comes back, until Escape resumes it.
# Usage: focus_loss_xvfb.sh ORBEL DATA_DIR
set -euo pipefail
orbel=$1
data=$2
here=$(cd "$(dirname "$0")" && pwd)
log=$(mktemp)
shot=$(mktemp --suffix=.png)
trap 'rm -f "$log" "$shot"; kill "$pid" 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT

. "$(dirname "$0")/start_xvfb.sh"

rm -rf "$data"
ALSOFT_DRIVERS=null "$orbel" --scene Sandbox --width 640 --height 360 --data-dir "$data" \
  >"$log" 2>&1 &
pid=$!
wait_for_window
wait_for_log "Navigation mesh baked" "the sandbox was not built"
xdotool windowfocus "$window"

# Polls until the selected slot's bright yellow is on screen ("shown") or not ("dimmed").
expect_slot() {
  local want=$1 what=$2 seen=""
  for _ in $(seq 40); do
    seen=$(python3 "$here/xgrab.py" "$window" "$shot" 255,217,51 | tail -1 || true)
    # xgrab prints "W H share x y", or "W H none" when no pixel has the colour.
    if [ "$want" = shown ] && [ "${seen##* }" != none ]; then return 0; fi
    if [ "$want" = dimmed ] && [ "${seen##* }" = none ]; then return 0; fi
    sleep 0.25
  done
  echo "$what: wanted the slot $want, saw '$seen'"
  cat "$log"
  exit 1
}

expect_slot shown "playing"
# The focus to nobody: the window hears it go, as when another window takes it.
python3 - <<'PY'
import ctypes, ctypes.util
x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
d = x.XOpenDisplay(None)
x.XSetInputFocus(ctypes.c_void_p(d), ctypes.c_ulong(0), 0, ctypes.c_ulong(0))
x.XSync(ctypes.c_void_p(d), 0)
x.XCloseDisplay(ctypes.c_void_p(d))
PY
expect_slot dimmed "after the focus went"
xdotool windowfocus "$window"
sleep 1
expect_slot dimmed "with the focus back, still paused"
xdotool key --window "$window" Escape
expect_slot shown "after Escape"
stop_game
echo "the game paused when the window lost the focus"
