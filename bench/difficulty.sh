#!/usr/bin/env bash
# How hard the game is for people: the bot plays DAYS days from an empty data dir at each skill,
# over SEEDS seeds, and the table says for each day the share of its plays that were won, and for
# each skill the day a run first lost (the median over the seeds; "-" when none lost).
#   bench/difficulty.sh [--seeds N] [--days D] [--jobs J] [--aim-help on|off] [--skills "novice ..."]
#                       [--game PATH] [--write]
# --aim-help off stores the option off first, as a player who switched it off. --write replaces
# the table for that aim help in bench/README.md. Uses the Release build (build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/release/app/deadmiles seeds=20 days=10 jobs=4 write=0 help=on skills="novice average expert"
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds) seeds=$2; shift 2 ;;
    --days) days=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --write) write=1; shift ;;
    --aim-help) help=$2; shift 2 ;;
    --skills) skills=$2; shift 2 ;;
    --game) game=$2; shift 2 ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) echo "difficulty: unknown option '$1'" >&2; exit 2 ;;
  esac
done
[ -x "$game" ] || { echo "difficulty: build Release first (cmake --preset release; cmake --build --preset release)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() { # skill seed
  local dir="$work/$1-$2"
  mkdir -p "$dir/data"
  if [ "$help" = off ]; then
    echo "set pref AimHelp 0" | "$game" --headless --script - --data-dir "$dir/data" >/dev/null 2>&1 || true
  fi
  timeout 900 "$game" --headless --autoplay "$days" --skill "$1" --seed "$2" --data-dir "$dir/data" \
    > "$dir/out" 2>/dev/null || true
}
export -f run
export game days work help
for skill in $skills; do
  for seed in $(seq 1 "$seeds"); do echo "$skill $seed"; done
done | xargs -P "$jobs" -n 2 bash -c 'run "$0" "$1"'

table=$(python3 - "$work" "$seeds" "$days" <<'PY'
import os, re, sys, statistics
work, seeds, days = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
line = re.compile(r"^autoplay: day (\d+) level \S+ result (won|lost)")
rows = []
for skill in ("novice", "average", "expert"):
    won = [0] * (days + 1); played = [0] * (days + 1); first_loss = []; stuck = 0
    if not os.path.isdir(os.path.join(work, f"{skill}-1")): continue
    for seed in range(1, seeds + 1):
        path = os.path.join(work, f"{skill}-{seed}", "out")
        text = open(path).read() if os.path.exists(path) else ""
        lost_at = None
        for l in text.splitlines():
            m = line.match(l)
            if not m: continue
            d = int(m.group(1))
            if d > days: continue
            played[d] += 1
            if m.group(2) == "won": won[d] += 1
            elif lost_at is None: lost_at = d
        if "stuck" in text: stuck += 1
        if lost_at is not None: first_loss.append(lost_at)
    cells = [f"{won[d]}/{played[d]}" if played[d] else "-" for d in range(1, days + 1)]
    fl = f"{statistics.median(first_loss):g} ({len(first_loss)} of {seeds} lost)" if first_loss else "-"
    rows.append(f"| {skill} | " + " | ".join(cells) + f" | {fl} | {stuck} |")
head = "| skill | " + " | ".join(f"day {d}" for d in range(1, days + 1)) + " | first losing day (median) | stuck |"
sep = "|" + "---|" * (days + 3)
print("\n".join([head, sep] + rows))
PY
)
echo "$table"
if [ "$write" = 1 ]; then
  python3 - bench/README.md "$table" "$seeds" "$days" "$help" <<'PY'
import sys, datetime
path, table, seeds, days, help = sys.argv[1:6]
start, end = f"<!-- difficulty table, aim help {help} -->", f"<!-- /difficulty table, aim help {help} -->"
text = open(path).read()
block = (f"{start}\nAim help {help}. Wins of the plays of each day (a lost day is played again), {seeds} seeds, "
         f"days 1-{days}, measured {datetime.date.today().isoformat()}:\n\n{table}\n{end}")
if start in text:
    a = text.index(start); b = text.index(end) + len(end)
    text = text[:a] + block + text[b:]
else:
    text += "\n## Difficulty by skill (`bench/difficulty.sh`)\n\n" + block + "\n"
open(path, "w").write(text)
PY
fi
