#!/bin/sh
# Runs scenes windowed under a virtual display and checks the allocation figures of --stats:
#   alloc_stats.sh DEADMILES CONTENT_DIR OUT_DIR
# The arena's steady state allocates in no frame. The sandbox's one-off work (its projectile
# pool filling, its inventory save) shows as a few bursts named by their largest frame, never
# as an allocation in frame after frame.
set -eu
deadmiles=$1 content=$2 out=$3
mkdir -p "$out"
run() { # run SCENE FRAMES: prints the stats line
    xvfb-run -a -s "-screen 0 1280x720x24" "$deadmiles" --content "$content" --data-dir "$out/data_$1" \
        --seed 1 --scene "$1" --frames "$2" --stats --log-level warning 2>"$out/$1.log" | grep '^stats:'
}
field() { echo "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"; }
fail() {
    echo "$1"
    exit 1
}

arena=$(run arena 600)
echo "arena: $arena"
[ "$(field "$arena" alloc_frames)" = 0 ] || fail "the arena allocates in its steady state"

sandbox=$(run sandbox 600)
echo "sandbox: $sandbox"
frames=$(field "$sandbox" alloc_frames)
most=$(field "$sandbox" allocs_max_frame)
at=$(field "$sandbox" allocs_max_frame_at)
[ -n "$frames" ] && [ -n "$most" ] && [ -n "$at" ] || fail "the stats line has no allocation figures"
# A few frames of one-off work; an allocation in every frame would count in the hundreds.
[ "$frames" -le 20 ] || fail "the sandbox allocates in $frames frames after its first second: more than its bursts"
if [ "$frames" -gt 0 ]; then
    [ "$most" -gt 0 ] && [ "$at" -gt 0 ] || fail "a burst is counted but not named"
fi
