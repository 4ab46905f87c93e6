#!/bin/sh
# Loads one scene headless and plays it for a few hundred frames; fails when the run fails or
# writes any error line:
#   scene_smoke.sh DEADMILES SCENE WORK_DIR [CONTENT_DIR [FRAMES]]
# With CONTENT_DIR the run reads that resource folder instead of the game's own.
set -u
deadmiles=$1 scene=$2 work=$3 content=${4:-} frames=${5:-400}
rm -rf "$work"
mkdir -p "$work"
if [ -n "$content" ]; then
    "$deadmiles" --headless --scene "$scene" --frames "$frames" --data-dir "$work/data" --seed 1 --content "$content" >"$work/out" 2>&1
else
    "$deadmiles" --headless --scene "$scene" --frames "$frames" --data-dir "$work/data" --seed 1 >"$work/out" 2>&1
fi
status=$?
# The log file in the data folder names each line's level: "DATE TIME LEVEL TEXT".
errors=$(awk '$3 == "error"' "$work/data/deadmiles.log" 2>/dev/null)
[ "$status" -eq 0 ] || { tail -20 "$work/out"; echo "scene_smoke: $scene exited with $status"; exit 1; }
grep -q "stopped after $frames frames in scene" "$work/out" || { tail -5 "$work/out"; echo "scene_smoke: $scene did not run $frames frames"; exit 1; }
[ -z "$errors" ] || { echo "$errors"; echo "scene_smoke: $scene wrote error lines"; exit 1; }
echo "scene_smoke: $scene ran $frames frames without an error line"
