#!/bin/sh
# The window opens at the size the preferences hold, unless the flags give one, and at
# 1280x720 when the stored value is not a size:
#   window_size.sh DEADMILES CONTENT_DIR OUT_DIR
set -eu
deadmiles=$1 content=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
store() { # store VALUE: as a run of the game would have stored it
    printf 'set pref WindowSize "%s"\n' "$1" |
        "$deadmiles" --headless --content "$content" --data-dir "$out/data" --scene render_test --script - >/dev/null 2>&1
}
size_of() { # size_of PNG: "WIDTHxHEIGHT" from the header
    w=$(od -An -tu1 -j16 -N4 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
    h=$(od -An -tu1 -j20 -N4 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
    echo "${w}x${h}"
}
opens() { # opens EXPECTED [flags...]
    want=$1
    shift
    xvfb-run -a -s "-screen 0 1280x720x24" "$deadmiles" --content "$content" --data-dir "$out/data" \
        --scene render_test --frames 2 --screenshot "$out/shot.png" "$@" >"$out/run.log" 2>&1
    got=$(size_of "$out/shot.png")
    [ "$got" = "$want" ] || { echo "expected a ${want} window ($*), got ${got}"; cat "$out/run.log"; exit 1; }
}
opens 1280x720
store 800x600
opens 800x600
opens 640x480 --width 640 --height 480
store "3000x2000"
opens 1280x720 # no larger than the screen
store "800 by 600"
opens 1280x720
grep -q "the stored window size '800 by 600' is not a size" "$out/run.log" || { echo "no warning line"; exit 1; }
echo "window_size: ok"
