#!/bin/sh
# The sound of the busiest fight, recorded: level_city played by the aim camera's self-aim for
# SECONDS under Xvfb with SDL's disk audio driver (Release build, 44.1 kHz 16-bit stereo), three
# times from fresh data folders: the whole mix, the music alone (effects volume 0), and the
# bullets' impacts alone, in a body and in a head (a copy of the content in which every other
# sound is silence). Prints
# for each the peak, the clipped samples, the level, the seconds without sound after the load
# and the sharp onsets (a 10 ms window 12 dB over the one before).
#   bench/recorded_fight.sh [DEADMILES] [SECONDS] [SEED]   (defaults: Release build, 35, 3)
set -u
deadmiles=${1:-build/release/app/deadmiles}
seconds=${2:-35}
seed=${3:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/fight.txt" <<EOF
until log "[scene]</color> Loaded: map"
set pref ControlsHelpSeen 1
load level_city
until log "[game] StartGame"
set field /AimCamera PlayerAimCamera.AutoAim true
seconds $seconds
quit
EOF

# The impacts' content: the same folder with every sound but the two impacts silenced.
cp -r "$root/content" "$work/impacts"
python3 - "$work/impacts/Sounds" <<'PY'
import os, sys, wave
for dirpath, _, files in os.walk(sys.argv[1]):
    for f in files:
        path = os.path.join(dirpath, f)
        if not f.endswith(".wav") or dirpath.endswith("Zombies") and f in ("impact.wav", "headshot.wav"):
            continue
        with wave.open(path) as w:
            params, frames = w.getparams(), w.getnframes()
        silence = b"\x80" if params.sampwidth == 1 else b"\x00"
        with wave.open(path, "wb") as w:
            w.setparams(params)
            w.writeframes(silence * (frames * params.sampwidth * params.nchannels))
PY

record() { # NAME PREF CONTENT
    data="$work/data_$1"
    "$deadmiles" --headless --data-dir "$data" --script "$root/tests/scripts/setup/progress_map.txt" >/dev/null 2>&1
    if [ -n "$2" ]; then
        printf 'until log "[scene]</color> Loaded: map"\nset pref %s 0\n' "$2" >"$work/pref.txt"
        "$deadmiles" --headless --data-dir "$data" --script "$work/pref.txt" >/dev/null 2>&1
    fi
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$1.raw" xvfb-run -a -s "-screen 0 1280x720x24" \
        "$deadmiles" --width 1280 --height 720 --seed "$seed" --data-dir "$data" --content "$3" \
        --script "$work/fight.txt" >"$work/$1.out" 2>&1 || echo "$1: the run failed (see its output)"
}
record mix "" "$root/content"
record music EffectsVolume "$root/content"
record impacts "" "$work/impacts"

python3 - "$work" <<'PY'
import math, os, struct, sys
work = sys.argv[1]
db = lambda x: 20 * math.log10(max(x, 1) / 32767)
print("| recording | length s | peak dBFS | clipped samples | RMS dBFS | silent seconds after the load | onsets |")
print("|---|---:|---:|---:|---:|---:|---:|")
for name in ("mix", "music", "impacts"):
    path = os.path.join(work, name + ".raw")
    if not os.path.exists(path):
        print("| %s | no recording |" % name)
        continue
    data = open(path, "rb").read()
    n = len(data) // 2
    s = struct.unpack("<%dh" % n, data[:n * 2])
    second = 44100 * 2
    peak = max(abs(v) for v in s) if n else 0
    clipped = sum(1 for v in s if v >= 32767 or v <= -32768)
    rms = math.sqrt(sum(v * v for v in s) / n) if n else 0
    levels = [math.sqrt(sum(v * v for v in s[i:i + second]) / second) for i in range(0, n - second + 1, second)]
    silent = sum(1 for r in levels[3:] if db(r) < -60)
    w = 882  # 10 ms of stereo samples
    peaks = [max(abs(v) for v in s[i:i + w]) for i in range(0, n - w, w)]
    onsets = sum(1 for a, b in zip(peaks, peaks[1:]) if b > 1000 and b > 4 * max(a, 1))
    print("| %s | %.1f | %.1f | %d | %.1f | %d | %d |" % (name, n / second, db(peak), clipped, db(rms), silent, onsets))
PY
