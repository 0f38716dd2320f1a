# Sourced by the window tests: starts an Xvfb display of its own (the server picks a free
# number, so tests running side by side never share one) and sets DISPLAY, `display` and
# `xvfb` (its process id). Waits until the display answers.
display_file=$(mktemp)
Xvfb -displayfd 1 -screen 0 1280x720x24 -nolisten tcp >"$display_file" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  sleep 0.1
done
display=:$(head -n 1 "$display_file")
rm -f "$display_file"
export DISPLAY=$display
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# Sets `window` to the game's window once it shows (the game's output is in "$log").
wait_for_window() {
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Orbel$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && return 0
    sleep 0.1
  done
  echo "no window appeared"
  cat "$log"
  exit 1
}

# Waits up to 30 s for the game to log PATTERN; fails with MESSAGE and the log otherwise.
wait_for_log() {
  for _ in $(seq 300); do
    grep -q "$1" "$log" && return 0
    sleep 0.1
  done
  echo "$2"
  cat "$log"
  exit 1
}

# Ends the game started as "$pid": it must still be running, then it is closed and must have
# logged no error.
stop_game() {
  kill -0 "$pid" || { echo "the game stopped"; cat "$log"; exit 1; }
  xdotool key --window "$window" alt+F4 >/dev/null 2>&1 || true
  sleep 0.5
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if grep -E '\[error\]' "$log"; then
    echo "errors in the log"
    exit 1
  fi
}
