#!/bin/sh
# Plays a level scene windowed under a virtual display and checks its draw calls per frame
# (the scene and the HUD) against the budget, with zombies on screen, so a crowd that drew
# per member or per body part would show:
#   draw_calls.sh DEADMILES CONTENT_DIR OUT_DIR SCENE
set -eu
deadmiles=$1 content=$2 out=$3 scene=$4
budget=60
mkdir -p "$out"
# As a player who has read the controls card: the first showing holds the level still.
line=$(printf 'set pref ControlsHelpSeen 1\nframes 300\n' |
    xvfb-run -a -s "-screen 0 1280x720x24" "$deadmiles" --content "$content" --data-dir "$out/data_$scene" \
    --seed 1 --scene "$scene" --script - --stats --log-level warning 2>"$out/$scene.log" | grep '^stats:')
echo "$scene: $line"
field() { echo "$line" | tr ' ' '\n' | sed -n "s/^$1=//p"; }
calls=$(field draw_calls) zombies=$(field live_zombies)
[ -n "$calls" ] || { echo "no draw_calls on the stats line"; exit 1; }
[ "${zombies:-0}" -gt 0 ] || { echo "no live zombies after 300 frames: nothing shows the crowd's cost"; exit 1; }
[ "$calls" -le "$budget" ] || { echo "$scene draws $calls calls a frame, over the budget of $budget"; exit 1; }
