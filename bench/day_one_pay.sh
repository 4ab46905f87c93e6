#!/bin/sh
# The first day's pay: what the results screens total against what the store holds. For seeds
# 1..N (default 20) the autoplay bot plays day one from a fresh data folder (its first try lost
# on purpose, then retried until won). Each results screen logs its TOTAL and the change of the
# stored money over that level; after the day, the "Money" the database holds must be the sum
# of the TOTALs shown (a fresh install starts at 0). Prints a Markdown table.
#   bench/day_one_pay.sh [DEADMILES] [N]
set -u
deadmiles=${1:-build/release/app/deadmiles}
n=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "| seed | TOTAL of each results screen | paid over each level | sum of TOTALs | Money in the store | equal |"
echo "|-----:|------------------------------|----------------------|--------------:|-------------------:|:-----:|"
seed=1
while [ "$seed" -le "$n" ]; do
    rm -rf "$work/data"
    "$deadmiles" --headless --autoplay 1 --data-dir "$work/data" --seed "$seed" >/dev/null 2>&1
    python3 - "$seed" "$work/data" <<'PY'
import re, sqlite3, sys
seed, data = sys.argv[1], sys.argv[2]
shown = re.findall(r"\[ui\] results: \w+ total (-?\d+), paid (-?\d+)", open(data + "/deadmiles.log").read())
totals = [int(t) for t, _ in shown]
paid = [int(p) for _, p in shown]
row = sqlite3.connect(data + "/deadmiles.db").execute("select value from prefs where key='Money'").fetchone()
stored = int(row[0]) if row else 0
same = "yes" if totals == paid and sum(totals) == stored else "NO"
print(f"| {seed} | {', '.join(map(str, totals))} | {', '.join(map(str, paid))} | {sum(totals)} | {stored} | {same} |")
PY
    seed=$((seed + 1))
done
