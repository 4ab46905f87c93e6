#!/bin/sh
# A windowed run that a QA script (or the autoplay) ends still writes its --screenshot:
#   script_screenshot.sh DEADMILES CONTENT_DIR OUT_DIR
set -eu
deadmiles=$1 content=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
printf 'frames 20\n' > "$out/script.txt"
xvfb-run -a -s "-screen 0 640x360x24" "$deadmiles" --content "$content" --data-dir "$out/data" --seed 1 \
    --width 640 --height 360 --script "$out/script.txt" --screenshot "$out/end.png" --log-level warning
[ -s "$out/end.png" ] || { echo "no screenshot after the script ended"; exit 1; }
