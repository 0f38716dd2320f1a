#!/usr/bin/env bash
# Runs window tests that need a real X display (their keys come from xdotool, as a player's
# do) on an Xvfb display of their own. Usage: x11_gtest_xvfb.sh TEST_BINARY GTEST_FILTER
set -euo pipefail
tests=$1
filter=$2
. "$(dirname "$0")/start_xvfb.sh"
out=$(mktemp)
trap 'rm -f "$out"; kill "$xvfb" 2>/dev/null || true' EXIT
status=0
ORBEL_XVFB_DISPLAY=$display "$tests" --gtest_filter="$filter" >"$out" 2>&1 || status=$?
cat "$out"
# A test that skips itself here was meant to run: that is a failure of the set-up.
if grep -q '^\[  SKIPPED \]' "$out"; then
  echo "skipped on the display made for it"
  exit 1
fi
# A filter that matches nothing runs nothing, and passes nothing either.
if ! grep -q '^\[  PASSED  \] [1-9]' "$out" && [ "$status" -eq 0 ]; then
  status=1
fi
exit "$status"
