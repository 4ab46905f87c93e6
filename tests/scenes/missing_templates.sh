#!/bin/sh
# A copy of the content with a chunk template and the loot pile template taken out: the random
# level still loads and plays, its character walks to the end point, and each missing template
# is named by one error line:
#   missing_templates.sh DEADMILES CONTENT_DIR WORK_DIR
set -u
deadmiles=$1 content=$2 work=$3
here=$(dirname "$0")
rm -rf "$work"
mkdir -p "$work"
cp -R "$content" "$work/content"
rm "$work/content/Parts/3x3/3x3_trash.json" "$work/content/Items/Piles/LootPile.json"
"$deadmiles" --headless --content "$work/content" --data-dir "$work/data" --seed 1 \
    --script "$here/missing_templates.txt" >"$work/out" 2>&1
status=$?
cat "$work/out"
[ "$status" -eq 0 ] || { echo "missing_templates: the script exited with $status"; exit 1; }
errors=$(awk '$3 == "error"' "$work/data/deadmiles.log")
echo "$errors"
bad=0
for want in "no chunk template 'Parts/3x3/3x3_trash'" "missing template 'Items/Piles/LootPile'"; do
    n=$(printf '%s\n' "$errors" | grep -cF "$want")
    [ "$n" -eq 1 ] || { echo "missing_templates: $n error lines name $want, expected 1"; bad=1; }
done
total=$(printf '%s\n' "$errors" | grep -c .)
[ "$total" -eq 2 ] || { echo "missing_templates: $total error lines, expected 2"; bad=1; }
exit $bad
