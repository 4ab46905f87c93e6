#!/bin/sh
# Renders a scene under a virtual display and checks the pictures:
#   render_smoke.sh DEADMILES RENDER_CHECK CONTENT_DIR OUT_DIR [plain|fog]
# plain: the arena is drawn with the ground and the agents where they stand (a
# content folder without the arena falls back to the small render test scene);
# fog: each fog feature moves the picture towards its own colour.
set -eu
deadmiles=$1 check=$2 content=$3 out=$4 mode=${5:-plain}
scene=render_test frames=30
# The arena's agents start south of its camera's view and walk into it within 4 s.
[ -f "$content/scenes/arena.scene.json" ] && scene=arena frames=240
mkdir -p "$out"
shoot() { # shoot FILE [flags...]
    file=$1
    shift
    xvfb-run -a -s "-screen 0 1280x720x24" "$deadmiles" --content "$content" --data-dir "$out/data" \
        --seed 1 --scene "$scene" --frames "$frames" --screenshot "$file" --log-level warning "$@"
    [ -f "$file" ] || { echo "no screenshot $file"; exit 1; }
}
shoot "$out/plain.png"
if [ "$mode" = plain ]; then
    exec "$check" --content "$content" --scene "$scene" --frames "$frames" --image "$out/plain.png"
fi
for fog in Green Blue Dark Red; do
    shoot "$out/fog_$fog.png" --fog "$fog"
    "$check" --image "$out/fog_$fog.png" --base "$out/plain.png" --fog "$fog"
done
