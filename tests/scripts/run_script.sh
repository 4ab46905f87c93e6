#!/bin/sh
# Runs one QA script against the real program over a fresh data folder:
#   run_script.sh DEADMILES SCRIPT WORK_DIR [windowed]
# A line "# before: FILE" in the script runs FILE first over the same folder (a previous start
# of the game); it must pass. SCRIPT.expect, when present, says how the run must fail: its first
# line is "status N", every other line must appear in the output as written.
set -u
deadmiles=$1 script=$2 work=$3 mode=${4:-headless}
dir=$(dirname "$script")
name=$(basename "$script")
rm -rf "$work"
mkdir -p "$work/scripts"
data="$work/data"
# Scripts run from a copy, so files they write (dumps, screenshots) land in the work folder.
cp -R "$dir"/. "$work/scripts"
dir="$work/scripts"

run() { # run SCRIPT_NAME OUTPUT_FILE
    if [ "$mode" = windowed ]; then
        (cd "$dir" && xvfb-run -a -s "-screen 0 1280x720x24" "$deadmiles" --script "$1" --data-dir "$data" --seed 1) >"$2" 2>&1
    else
        (cd "$dir" && "$deadmiles" --headless --script "$1" --data-dir "$data" --seed 1) >"$2" 2>&1
    fi
}

for before in $(sed -n 's/^# before: *//p' "$script"); do
    if ! run "$before" "$work/before.out"; then
        cat "$work/before.out"
        echo "run_script: $before (run before $name) failed"
        exit 1
    fi
done

run "$name" "$work/out"
status=$?
cat "$work/out"
expect="$script.expect"
if [ ! -f "$expect" ]; then
    [ "$status" -eq 0 ] || { echo "run_script: $name exited with $status"; exit 1; }
    exit 0
fi
want=$(sed -n '1s/^status //p' "$expect")
[ "$status" = "$want" ] || { echo "run_script: $name exited with $status, expected $want"; exit 1; }
missing=0
tail -n +2 "$expect" | while IFS= read -r line; do
    [ -z "$line" ] && continue
    grep -qxF -- "$line" "$work/out" || { echo "run_script: missing line: $line"; exit 1; }
done || missing=1
exit $missing
