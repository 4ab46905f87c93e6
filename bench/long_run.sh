#!/bin/sh
# A long run of the autoplay bot: for each seed a fresh data folder plays DAYS days (Release
# build), and one seed plays twice to show that a seed gives the same lines. Prints a Markdown
# table: exit status, day lines and levels won, wall time, peak memory, distinct level scenes,
# chunk lines per level load and the loads without any, the group refills logged, and the level
# loads that placed big zombies (with how many in all).
#   bench/long_run.sh [DEADMILES] [DAYS] [SEEDS...]     (defaults: Release build, 40, seeds 1 2 3)
set -u
deadmiles=${1:-build/release/app/deadmiles}
days=${2:-40}
shift 2 2>/dev/null || shift $#
seeds=${*:-1 2 3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "| seed | exit | day lines | won | wall s | peak MB | scenes | chunks per load (min/median/max) | loads without chunks | refills | loads with big zombies (zombies) |"
echo "|-----:|-----:|----------:|----:|-------:|--------:|-------:|:--------------------------------:|---------------------:|--------:|:--------------------------------:|"
for seed in $seeds; do
    start=$(date +%s.%N)
    "$deadmiles" --headless --autoplay "$days" --data-dir "$work/$seed" --seed "$seed" --stats >"$work/$seed.out" 2>/dev/null
    status=$?
    end=$(date +%s.%N)
    python3 - "$seed" "$status" "$start" "$end" "$work/$seed" "$work/$seed.out" <<'PY'
import os, re, sys
seed, status, start, end, data, out = sys.argv[1:]
text = open(out, errors="replace").read()
days = re.findall(r"^autoplay: day \d+ level (\S+) result (\w+)", text, re.M)
rss = re.search(r"peak_rss_mb=([\d.]+)", text)
lines = []
for name in ["deadmiles.log.3", "deadmiles.log.2", "deadmiles.log.1", "deadmiles.log"]:
    path = os.path.join(data, name)
    if os.path.exists(path): lines += open(path, errors="replace").read().splitlines()
loads, count = [], 0
for line in lines:
    if "[level] chunk:" in line: count += 1
    m = re.search(r"\[scene\]</color> Loaded: (\S+)", line)
    if m:
        if m.group(1).startswith("level_"): loads.append(count)
        count = 0
big = [l.split("big zombies at ", 1)[1].count(",") + 1 for l in lines if "big zombies at " in l]
loads.sort()
chunks = f"{loads[0]}/{loads[len(loads) // 2]}/{loads[-1]}" if loads else "-"
print(f"| {seed} | {status} | {len(days)} | {sum(r == 'won' for _, r in days)} | {float(end) - float(start):.0f} | "
      f"{rss.group(1) if rss else '-'} | {len({s for s, _ in days})} | {chunks} | {sum(c == 0 for c in loads)} | "
      f"{sum('[level] chunks: every' in l for l in lines)} | {len(big)} ({sum(big)}) |")
PY
done
first=$(echo $seeds | cut -d' ' -f1)
"$deadmiles" --headless --autoplay "$days" --data-dir "$work/again" --seed "$first" >"$work/again.out" 2>/dev/null
if [ "$(grep '^autoplay: ' "$work/$first.out")" = "$(grep '^autoplay: ' "$work/again.out")" ]; then
    echo; echo "seed $first played twice: the same lines"
else
    echo; echo "seed $first played twice: the lines DIFFER"
fi
