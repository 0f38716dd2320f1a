#!/usr/bin/env bash
# A map saved by Tiled itself loads without a rebuild: both schools are opened and written
# again by Tiled's own exporter (as saving them in the editor does), then played from there.
# Usage: tiled_resave.sh ORBEL ASSETS WORK_DIR
set -euo pipefail
orbel=$1
assets=$2
work=$3
rm -rf "$work"
mkdir -p "$work/maps"
export QT_QPA_PLATFORM=offscreen
for map in school sandbox; do
  tiled --export-map json "$assets/maps/$map.tmj" "$work/maps/$map.tmj" 2>/dev/null
  [ -s "$work/maps/$map.tmj" ] || { echo "Tiled did not write $map.tmj"; exit 1; }
done
for scene in School Sandbox; do
  out=$("$orbel" --headless --assets "$work" --data-dir "$work/data" --scene "$scene" --frames 2 2>&1)
  grep -q 'Navigation mesh baked' <<<"$out" || { echo "$scene was not built:"; echo "$out"; exit 1; }
done
echo "both maps load as Tiled saves them"
