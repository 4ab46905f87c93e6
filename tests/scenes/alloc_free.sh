#!/bin/sh
# Plays one scene for 30 s of game time (headless, or windowed under a virtual display) and
# fails when any frame after the first second allocates, naming the frames and where they
# allocated:
#   alloc_free.sh DEADMILES SCENE WORK_DIR [windowed]
set -u
deadmiles=$1 scene=$2 work=$3 mode=${4:-headless}
frames=1860 # 31 s of 1/60 s frames: the warm-up second and 30 more
rm -rf "$work"
mkdir -p "$work"
# An earlier start read the controls card, so a level plays from its first frame.
printf 'set pref ControlsHelpSeen 1\nquit\n' | "$deadmiles" --headless --script - --data-dir "$work/data" --seed 1 \
    >"$work/prepare" 2>&1 || { cat "$work/prepare"; echo "alloc_free: could not prepare the data folder"; exit 1; }
if [ "$mode" = windowed ]; then
    xvfb-run -a -s "-screen 0 1280x720x24" "$deadmiles" --width 640 --height 360 --screenshot "$work/last.png" \
        --scene "$scene" --frames "$frames" --data-dir "$work/data" --seed 1 --stats --log-level warning \
        >"$work/out" 2>"$work/err"
else
    "$deadmiles" --headless --scene "$scene" --frames "$frames" --data-dir "$work/data" --seed 1 --stats \
        --log-level warning >"$work/out" 2>"$work/err"
fi
status=$?
[ "$status" -eq 0 ] || { tail -20 "$work/out" "$work/err"; echo "alloc_free: $scene exited with $status"; exit 1; }
line=$(grep '^stats:' "$work/out")
[ -n "$line" ] || { tail -5 "$work/out"; echo "alloc_free: $scene printed no stats line"; exit 1; }
field() { echo "$line" | tr ' ' '\n' | sed -n "s/^$1=//p"; }
count=$(field alloc_frames)
if [ "$count" != 0 ]; then
    # The call stacks of the first allocating frames, with C++ names where the build kept them.
    if command -v c++filt >/dev/null 2>&1; then c++filt <"$work/err" | grep -A12 '^alloc:'; else grep -A12 '^alloc:' "$work/err"; fi
    echo "alloc_free: $scene ($mode): $count frames after the first second allocated, the most $(field allocs_max_frame) in frame $(field allocs_max_frame_at)"
    exit 1
fi
echo "alloc_free: $scene ($mode) ran $frames frames, none allocating after the first second"
