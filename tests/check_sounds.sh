#!/bin/sh
# The synthesiser writes the same bytes as the sounds in the repository: a change to the tool
# comes with its sounds, and a run on another machine makes no stray diff.
#   check_sounds.sh SOURCE_DIR WORK_DIR
set -eu
src=$1
out=$2/sounds
rm -rf "$out"
python3 "$src/tools/synth_sounds.py" --out "$out" >/dev/null
if ! diff -r -q "$out" "$src/content/Sounds"; then
  echo "content/Sounds differs from what tools/synth_sounds.py writes: run it and commit the sounds" >&2
  exit 1
fi
