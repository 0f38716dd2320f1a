#!/bin/sh
# Runs the browser tests of the web build in Debian's headless chromium, installing the pinned
# test packages first when they are missing or stale.
#
#   tests/web/run.sh [BUILD_DIR] [--only NAME,NAME] [--shots DIR] [--query KEY=VALUE]
#       plays the game in BUILD_DIR (default build-web at the repository root)
#   tests/web/run.sh --harness
#       checks the tests themselves: their PNG reader and server, and every case against the
#       stand-in page in fixtures/, as it is and with the fault each case must catch
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -d "$here/node_modules/puppeteer-core" ] ||
  [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi
if [ "${1:-}" = "--harness" ]; then
  node --test "$here/lib/"
  exec node "$here/selftest.js"
fi
exec node "$here/run.js" "$@"
