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
