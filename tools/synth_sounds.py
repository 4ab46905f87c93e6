#!/usr/bin/env python3
"""Writes the game's sound effects and ambient loops under content/Sounds/.

Every sound is made here from oscillators, filtered noise and envelopes: no recordings.
The output is mono 16-bit PCM at 22050 Hz; music and long loops are mono 8-bit at 11025 Hz
(MUSIC_RATE), which keeps half a minute of music under 400 KB. Each sound draws its noise from its own
generator seeded by its name, so a run writes the same bytes every time and changing one
sound leaves the others alone.

    python3 tools/synth_sounds.py            # rewrites content/Sounds/
    python3 tools/synth_sounds.py --out DIR  # writes somewhere else (the tests compare)

Loops (names ending in "_loop") end where they start: their periodic parts have whole
periods in the clip, and their noise is cross-faded over the seam.

Standard library only: math, random, struct, wave, zlib.
"""

import argparse
import math
import os
import random
import struct
import wave
import zlib

RATE = 22050
PEAK = 0.89  # about -1 dB below full scale: no clipping after resampling in the mixer
TAU = 2.0 * math.pi


# ---------------------------------------------------------------- building blocks

def n_samples(seconds):
    return int(round(seconds * RATE))


def rng_for(name):
    return random.Random(zlib.crc32(name.encode("utf-8")))


def white(rng, n):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def lowpass(x, cutoff):
    """One-pole low-pass; cutoff in Hz (a list gives a cutoff per sample)."""
    out, y = [], 0.0
    per_sample = isinstance(cutoff, list)
    a = 1.0 - math.exp(-TAU * (cutoff if not per_sample else 1.0) / RATE)
    for i, v in enumerate(x):
        if per_sample:
            a = 1.0 - math.exp(-TAU * max(cutoff[i], 1.0) / RATE)
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [v - l for v, l in zip(x, low)]


def bandpass(x, centre, q=2.0):
    """Biquad band-pass (constant peak gain); centre in Hz, or a list per sample."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    per_sample = isinstance(centre, list)
    coeffs = None
    for i, v in enumerate(x):
        if per_sample or coeffs is None:
            f = centre[i] if per_sample else centre
            w = TAU * min(max(f, 20.0), RATE * 0.45) / RATE
            alpha = math.sin(w) / (2.0 * q)
            a0 = 1.0 + alpha
            coeffs = (alpha / a0, -alpha / a0, -2.0 * math.cos(w) / a0, (1.0 - alpha) / a0)
        b0, b2, a1, a2 = coeffs
        y = b0 * v + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out.append(y)
    return out


def env(n, attack, decay, hold=0.0, curve=4.0):
    """Rises over attack seconds, holds, then falls exponentially over decay seconds."""
    a, h = n_samples(attack), n_samples(hold)
    out = []
    for i in range(n):
        if i < a:
            out.append(i / max(a, 1))
        elif i < a + h:
            out.append(1.0)
        else:
            t = (i - a - h) / max(n_samples(decay), 1)
            out.append(math.exp(-curve * t) * max(0.0, 1.0 - t * 0.15) if t < 6.0 else 0.0)
    return out


def tone(n, freq, shape="sine", phase=0.0):
    """An oscillator; freq in Hz or a list per sample (a glide)."""
    out, p = [], phase
    per_sample = isinstance(freq, list)
    for i in range(n):
        f = freq[i] if per_sample else freq
        if shape == "sine":
            out.append(math.sin(TAU * p))
        elif shape == "saw":
            out.append(2.0 * (p - math.floor(p + 0.5)))
        elif shape == "square":
            out.append(1.0 if (p % 1.0) < 0.5 else -1.0)
        elif shape == "triangle":
            out.append(4.0 * abs((p % 1.0) - 0.5) - 1.0)
        p += f / RATE
    return out


def glide(n, start, end, curve=1.0):
    return [start + (end - start) * ((i / max(n - 1, 1)) ** curve) for i in range(n)]


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def mix(*parts):
    """Sums (signal, gain) pairs; shorter signals are padded with silence."""
    n = max(len(s) for s, _ in parts)
    out = [0.0] * n
    for s, g in parts:
        for i, v in enumerate(s):
            out[i] += v * g
    return out


def delay(x, seconds, total=None):
    pad = [0.0] * n_samples(seconds)
    out = pad + x
    if total is not None:
        out = (out + [0.0] * n_samples(total))[: n_samples(total)]
    return out


def fade_edges(x, fade_in=0.002, fade_out=0.01):
    """Short ramps at both ends so a one-shot never starts or stops with a click."""
    n = len(x)
    fi, fo = n_samples(fade_in), n_samples(fade_out)
    out = list(x)
    for i in range(min(fi, n)):
        out[i] *= i / fi
    for i in range(min(fo, n)):
        out[n - 1 - i] *= i / fo
    return out


def loop_seam(x, length, fade):
    """x holds length + fade samples; the extra tail is cross-faded over the head, so that
    the last sample runs on into the first."""
    f = n_samples(fade)
    out = list(x[:length])
    for i in range(f):
        w = i / f
        out[i] = x[i] * w + x[length + i] * (1.0 - w)
    return out


def normalise(x, level=1.0):
    peak = max(abs(v) for v in x) or 1.0
    g = PEAK * level / peak
    return [v * g for v in x]


def crackle(rng, n, rate_per_second, length=0.004, brightness=3000.0):
    """Sparse clicks (fire, rummaging): short decaying noise grains at random times."""
    out = [0.0] * n
    grain = n_samples(length)
    count = int(n / RATE * rate_per_second)
    for _ in range(count):
        at = rng.randrange(0, max(n - grain, 1))
        amp = rng.uniform(0.2, 1.0)
        for j in range(grain):
            out[at + j] += amp * rng.uniform(-1.0, 1.0) * math.exp(-6.0 * j / grain)
    return highpass(out, brightness * 0.3)


# ---------------------------------------------------------------- weapons

def gunshot(rng, seconds, body_hz, crack_cut, tail):
    n = n_samples(seconds)
    noise = white(rng, n)
    crack = mul(lowpass(noise, crack_cut), env(n, 0.0005, 0.03, curve=5.0))
    boom = mul(tone(n, glide(n, body_hz * 2.2, body_hz, 0.3)), env(n, 0.001, 0.08, curve=4.0))
    rumble = mul(lowpass(noise, 700.0), env(n, 0.002, tail, curve=3.0))
    return fade_edges(mix((crack, 1.0), (boom, 0.8), (rumble, 0.6)))


def rifle_shot(rng):
    return normalise(gunshot(rng, 0.32, 95.0, 6000.0, 0.22))


def handgun_shot(rng):
    return normalise(gunshot(rng, 0.38, 130.0, 8500.0, 0.28), 0.95)


def flamethrower_loop(rng):
    length, fade = n_samples(1.2), 0.3
    n = length + n_samples(fade)
    roar = lowpass(bandpass(white(rng, n), 500.0, 0.6), 1800.0)
    hiss = highpass(white(rng, n), 3500.0)
    # Flutter at 5 Hz: six whole cycles in the clip, so it lines up at the seam.
    flutter = [0.75 + 0.25 * math.sin(TAU * 5.0 * i / RATE) for i in range(n)]
    pops = crackle(rng, n, 30, 0.006, 2500.0)
    x = mix((mul(roar, flutter), 1.0), (hiss, 0.15), (pops, 0.5))
    return normalise(loop_seam(x, length, fade), 0.8)


def click(rng, seconds, freq, decay):
    n = n_samples(seconds)
    body = mul(tone(n, freq, "square"), env(n, 0.0002, decay, curve=6.0))
    tick = mul(highpass(white(rng, n), 2000.0), env(n, 0.0001, decay * 0.4, curve=8.0))
    return mix((lowpass(body, 4000.0), 0.5), (tick, 1.0))


def reload(rng):
    total = 0.75
    out = click(rng, 0.08, 900.0, 0.02)
    slide_n = n_samples(0.18)
    slide = mul(bandpass(white(rng, slide_n), glide(slide_n, 1500.0, 3500.0), 3.0), env(slide_n, 0.04, 0.12, 0.02))
    parts = [(delay(out, 0.0, total), 0.9), (delay(slide, 0.22, total), 0.6),
             (delay(click(rng, 0.12, 600.0, 0.04), 0.55, total), 1.0)]
    return normalise(fade_edges(mix(*parts)), 0.8)


def empty_click(rng):
    return normalise(fade_edges(click(rng, 0.07, 1800.0, 0.012), 0.0005, 0.005), 0.7)


# ---------------------------------------------------------------- zombies

def groan(rng, seconds, f0, drop, vowel):
    n = n_samples(seconds)
    wobble = [1.0 + 0.03 * math.sin(TAU * 5.5 * i / RATE + rng.uniform(0, 0.1)) for i in range(n)]
    pitch = [f * w for f, w in zip(glide(n, f0, f0 * drop, 0.7), wobble)]
    voice = tone(n, pitch, "saw")
    # Rasp: the voice amplitude shakes with noise.
    rasp = lowpass(white(rng, n), 60.0)
    voice = [v * (0.7 + 3.0 * r) for v, r in zip(voice, rasp)]
    formants = mix((bandpass(voice, vowel[0], 4.0), 1.0), (bandpass(voice, vowel[1], 5.0), 0.6),
                   (bandpass(voice, vowel[2], 6.0), 0.25))
    breath = bandpass(white(rng, n), vowel[1], 1.5)
    shape = env(n, 0.12, seconds * 0.55, seconds * 0.25, curve=3.0)
    return normalise(fade_edges(mul(mix((formants, 1.0), (breath, 0.25)), shape), 0.01, 0.05), 0.85)


def groan_1(rng):
    return groan(rng, 1.3, 92.0, 0.8, (450.0, 900.0, 2400.0))


def groan_2(rng):
    return groan(rng, 1.0, 120.0, 0.7, (650.0, 1100.0, 2600.0))


def groan_3(rng):
    return groan(rng, 1.5, 78.0, 1.1, (380.0, 750.0, 2200.0))


def bite(rng):
    total = 0.4
    parts = []
    for k, at in enumerate((0.0, 0.09, 0.16)):
        m = n_samples(0.12)
        crunch = mul(bandpass(white(rng, m), 1800.0 - 300.0 * k, 1.2), env(m, 0.001, 0.05, curve=5.0))
        parts.append((delay(crunch, at, total), 1.0 - 0.2 * k))
    n = n_samples(total)
    snap = mul(tone(n, glide(n, 300.0, 120.0)), env(n, 0.001, 0.06))
    parts.append((snap, 0.5))
    return normalise(fade_edges(mix(*parts)), 0.9)


def zombie_death(rng):
    total = 1.1
    voice = groan(rng, 0.8, 110.0, 0.45, (500.0, 950.0, 2300.0))
    n = n_samples(0.35)
    thud = mul(lowpass(white(rng, n), 250.0), env(n, 0.002, 0.15, curve=4.0))
    thud = mix((thud, 1.0), (mul(tone(n, glide(n, 90.0, 45.0)), env(n, 0.002, 0.2)), 0.8))
    x = mix((delay(voice, 0.0, total), 0.9), (delay(thud, 0.72, total), 1.0))
    return normalise(fade_edges(x), 0.9)


def headshot(rng):
    total = 0.6
    n = n_samples(0.18)
    splat = mul(lowpass(white(rng, n), 2200.0), env(n, 0.001, 0.08, curve=4.0))
    m = n_samples(0.5)
    ding = mix((tone(m, 1318.5), 0.6), (tone(m, 1975.5), 0.3), (tone(m, 2637.0), 0.15))
    ding = mul(ding, env(m, 0.003, 0.35, curve=3.0))
    x = mix((delay(splat, 0.0, total), 1.0), (delay(ding, 0.05, total), 0.7))
    return normalise(fade_edges(x), 0.85)


def hit(rng):
    # A round meeting flesh: a short wet thud under a dry tick, so it reads over the gunfire.
    total = 0.16
    n = n_samples(total)
    thud = mul(lowpass(white(rng, n), 420.0), env(n, 0.001, 0.05, curve=5.0))
    knock = mul(tone(n, glide(n, 170.0, 70.0)), env(n, 0.001, 0.07))
    tick = mul(highpass(white(rng, n), 3500.0), env(n, 0.0005, 0.012, curve=6.0))
    return normalise(fade_edges(mix((thud, 1.0), (knock, 0.8), (tick, 0.35))), 0.9)


# ---------------------------------------------------------------- items and interface

def chime(notes, step, ring, total):
    parts = []
    for k, f in enumerate(notes):
        m = n_samples(ring)
        note = mul(mix((tone(m, f), 1.0), (tone(m, f * 2.0), 0.25)), env(m, 0.003, ring * 0.6, curve=4.0))
        parts.append((delay(note, k * step, total), 1.0))
    return fade_edges(mix(*parts))


def pickup(rng):
    return normalise(chime((784.0, 1175.0), 0.07, 0.25, 0.35), 0.75)


def search_loop(rng):
    length, fade = n_samples(1.6), 0.2
    n = length + n_samples(fade)
    rustle = mul(bandpass(white(rng, n), 2400.0, 0.8), lowpass([abs(v) for v in white(rng, n)], 6.0))
    ticks = crackle(rng, n, 14, 0.012, 1500.0)
    x = mix((rustle, 0.6), (ticks, 1.0))
    return normalise(loop_seam(x, length, fade), 0.6)


def ui_tap(rng):
    n = n_samples(0.07)
    blip = mul(tone(n, glide(n, 1400.0, 900.0)), env(n, 0.001, 0.025, curve=5.0))
    return normalise(fade_edges(blip, 0.0005, 0.005), 0.6)


def grenade_throw(rng):
    n = n_samples(0.45)
    centre = [600.0 + 1800.0 * math.sin(math.pi * i / n) for i in range(n)]
    whoosh = mul(bandpass(white(rng, n), centre, 1.5), [math.sin(math.pi * i / n) ** 2 for i in range(n)])
    pin = click(rng, 0.05, 2500.0, 0.01)
    return normalise(fade_edges(mix((whoosh, 1.0), (pin, 0.5))), 0.8)


def explosion(rng):
    n = n_samples(1.8)
    noise = white(rng, n)
    blast = mul(lowpass(noise, glide(n, 3000.0, 150.0, 0.4)), env(n, 0.003, 0.7, curve=3.5))
    boom = mul(tone(n, glide(n, 70.0, 32.0, 0.5)), env(n, 0.004, 0.9, curve=3.0))
    debris = mul(crackle(rng, n, 60, 0.01, 2000.0), env(n, 0.05, 0.9, 0.1, curve=3.0))
    return normalise(fade_edges(mix((blast, 1.0), (boom, 1.2), (debris, 0.3))), 1.0)


# ---------------------------------------------------------------- the bike

def engine_note(n, rpm_hz, rng, roughness=0.3):
    """A single-cylinder thump train: a pulse per firing, rounded by a low-pass."""
    pulses = tone(n, rpm_hz, "saw")
    pulses = [max(0.0, v) ** 3 for v in pulses]
    grit = lowpass(white(rng, n), 900.0)
    body = lowpass([p * (1.0 + roughness * g * 4.0) for p, g in zip(pulses, grit)], 700.0)
    return highpass(body, 30.0)


def bike_engine(rng):
    """The bike at the end of the road: the starter, a catch and a rev."""
    total = 2.2
    crank_n = n_samples(0.55)
    crank = mul(engine_note(crank_n, 9.0, rng, 0.6), env(crank_n, 0.02, 0.3, 0.25))
    run_n = n_samples(1.7)
    rpm = [28.0 + 30.0 * math.sin(math.pi * min(1.0, i / (run_n * 0.6))) ** 2 for i in range(run_n)]
    run = mul(engine_note(run_n, rpm, rng), env(run_n, 0.05, 0.8, 0.7, curve=2.5))
    return normalise(fade_edges(mix((delay(crank, 0.0, total), 0.7), (delay(run, 0.5, total), 1.0))), 0.9)


def map_ride_loop(rng):
    """Riding between locations: a steady engine with whole firing cycles in the clip."""
    length, fade = n_samples(1.0), 0.25
    n = length + n_samples(fade)
    motor = engine_note(n, 36.0, rng, 0.25)
    wind = lowpass(highpass(white(rng, n), 300.0), 1200.0)
    x = loop_seam(mix((motor, 1.0), (wind, 0.15)), length, fade)
    return normalise(x, 0.7)


# ---------------------------------------------------------------- ambience, one per fog

def wind(rng, n, cutoff, gust_hz):
    gust = [0.6 + 0.4 * math.sin(TAU * gust_hz * i / RATE) for i in range(n)]
    return mul(lowpass(bandpass(white(rng, n), cutoff, 0.7), cutoff * 1.5), gust)


# ---------------------------------------------------------------- impacts, hurt and music

def impact(rng):
    # A bullet into a body: a dull thump with a wet slap on top, short enough for a burst.
    n = n_samples(0.14)
    thump = mul(tone(n, glide(n, 140.0, 60.0)), env(n, 0.002, 0.06))
    slap = mul(bandpass(white(rng, n), 1400.0, 1.2), env(n, 0.001, 0.03))
    return fade_edges(normalise(mix((thump, 1.0), (slap, 0.8)), PEAK))


def hurt(rng):
    # The survivor bitten: a short pained grunt, higher and shorter than a zombie's groan.
    g = groan(rng, 0.32, 190.0, 0.7, (700.0, 1200.0, 2600.0))
    hit = mul(lowpass(white(rng, len(g)), 900.0), env(len(g), 0.001, 0.05))
    return fade_edges(normalise(mix((g, 1.0), (hit, 0.6)), PEAK))


MUSIC_RATE = 11025
MUSIC_SECONDS = 32.0  # eight bars of 4 s: the loop is exact, no seam to hide


def note_hz(name):
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]] + (1 if "#" in name else -1 if "b" in name[1:] else 0)
    octave = int(name[-1])
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


def music(rng, chords, bpm, pad_gain, bass_gain, arp_gain, pulse_gain=0.0, layers=()):
    """Chords of three notes, one per bar of four beats; a soft pad, a bass on the beats, an
    arpeggio of eighths, and an optional low pulse. Every note's period sits in whole samples
    of its own start, and the piece is a whole number of bars, so the clip loops exactly."""
    rate = MUSIC_RATE
    n = int(MUSIC_SECONDS * rate)
    out = [0.0] * n
    beat = 60.0 / bpm
    bar = 4 * beat
    bars = int(round(MUSIC_SECONDS / bar))

    def add(at_s, dur_s, freq, gain, attack, release, shape="sine"):
        start = int(at_s * rate)
        m = min(int(dur_s * rate), n - start)
        w = TAU * freq / rate
        a, r = max(1, int(attack * rate)), max(1, int(release * rate))
        for j in range(m):
            e = min(1.0, j / a) * min(1.0, (m - j) / r)
            ph = w * j
            v = math.sin(ph) if shape == "sine" else (math.sin(ph) + 0.35 * math.sin(2 * ph) + 0.18 * math.sin(3 * ph))
            out[start + j] += gain * e * v

    for b in range(bars):
        notes = chords[b % len(chords)]
        t0 = b * bar
        for k, name in enumerate(notes):
            # The pad: the chord held over the bar, slightly detuned pairs for width.
            f = note_hz(name)
            add(t0, bar, f, pad_gain, 0.6, 0.8, "warm")
            add(t0, bar, f * 1.003, pad_gain * 0.6, 0.9, 0.8)
        root = note_hz(notes[0]) / 2.0
        for q in range(4):
            add(t0 + q * beat, beat * 0.9, root, bass_gain, 0.01, 0.25, "warm")
        for e8 in range(8):
            name = notes[(e8 * 2 + (e8 // 4)) % len(notes)]
            add(t0 + e8 * beat / 2, beat * 0.45, note_hz(name) * 2.0, arp_gain * (1.0 if e8 % 2 == 0 else 0.7),
                0.005, 0.2)
        if pulse_gain:
            for e16 in range(16):
                add(t0 + e16 * beat / 4, beat * 0.2, root / 2.0, pulse_gain * (1.0 if e16 % 4 == 0 else 0.5),
                    0.003, 0.08)
    for make, gain in layers:
        layer = make(n)
        for i in range(n):
            out[i] += gain * layer[i]
    return normalise(out, 0.7)


def music_layer_noise(rng, cutoff, gust_hz):
    # A wind bed at the music's rate: whole gusts in the piece, so it loops too.
    def make(n):
        x = [rng.uniform(-1.0, 1.0) for _ in range(n)]
        y, a, out = 0.0, 1.0 - math.exp(-TAU * cutoff / MUSIC_RATE), []
        for i, v in enumerate(x):
            y += a * (v - y)
            out.append(y * (0.6 + 0.4 * math.sin(TAU * gust_hz * i / MUSIC_RATE)))
        # Cross-fade the last half second over the first: the noise has no period of its own.
        fade = MUSIC_RATE // 2
        for j in range(fade):
            t = j / fade
            out[j] = out[j] * t + out[n - fade + j] * (1.0 - t)
        return out
    return make


def music_map(rng):
    # Between the days: slow and open, A minor, with a wind bed under it.
    return music(rng, [("A3", "C4", "E4"), ("F3", "A3", "C4"), ("C4", "E4", "G4"), ("G3", "B3", "D4")], 60,
                 0.10, 0.10, 0.06, layers=[(music_layer_noise(rng, 400.0, 0.125), 0.15)])


def music_results(rng):
    # A day survived: the same key, brighter and warmer.
    return music(rng, [("C4", "E4", "G4"), ("G3", "B3", "D4"), ("A3", "C4", "E4"), ("F3", "A3", "C4")], 60,
                 0.11, 0.09, 0.08)


def level_music(chords, bpm, pulse, layers):
    def make(rng):
        return music(rng, chords, bpm, 0.08, 0.10, 0.035, pulse, [(f(rng), g) for f, g in layers])
    return make


def map_wind_loop(rng):
    # The map's ambience: a breeze with one gust in its 8 s.
    return [v * 0.55 for v in music_layer_noise(rng, 500.0, 0.125)(int(8.0 * MUSIC_RATE))]


# The level's moods, one per fog: a tense minor drone with the fog's own weather under it.
FOG_MUSIC = {
    "green": level_music([("D3", "F3", "A3"), ("Bb2", "D3", "F3"), ("C3", "E3", "G3"), ("A2", "C#3", "E3")], 90, 0.05,
                         [(lambda rng: music_layer_noise(rng, 500.0, 0.25), 0.25)]),
    "blue": level_music([("E3", "G3", "B3"), ("C3", "E3", "G3"), ("D3", "F#3", "A3"), ("B2", "D3", "F#3")], 80, 0.04,
                        [(lambda rng: music_layer_noise(rng, 1100.0, 0.5), 0.2)]),
    "dark": level_music([("A2", "C3", "E3"), ("A2", "C3", "F3"), ("G2", "Bb2", "D3"), ("A2", "C3", "E3")], 70, 0.07,
                        [(lambda rng: music_layer_noise(rng, 250.0, 0.25), 0.3)]),
    "red": level_music([("C3", "Eb3", "G3"), ("Ab2", "C3", "Eb3"), ("Bb2", "D3", "F3"), ("G2", "B2", "D3")], 120, 0.09,
                       [(lambda rng: music_layer_noise(rng, 350.0, 0.5), 0.3)]),
}


# ---------------------------------------------------------------- the list

SOUNDS = {
    "Weapons/rifle_shot": rifle_shot,
    "Weapons/handgun_shot": handgun_shot,
    "Weapons/flamethrower_loop": flamethrower_loop,
    "Weapons/reload": reload,
    "Weapons/empty_click": empty_click,
    "Weapons/grenade_throw": grenade_throw,
    "Weapons/explosion": explosion,
    "Zombies/groan_1": groan_1,
    "Zombies/groan_2": groan_2,
    "Zombies/groan_3": groan_3,
    "Zombies/bite": bite,
    "Zombies/death": zombie_death,
    "Zombies/headshot": headshot,
    "Zombies/hit": hit,
    "Items/pickup": pickup,
    "Items/search_loop": search_loop,
    "UI/tap": ui_tap,
    "Bike/engine": bike_engine,
    "Bike/map_ride_loop": map_ride_loop,
    "Zombies/impact": impact,
    "Player/hurt": hurt,
}

# Long loops at MUSIC_RATE, 8-bit: the level's music per fog, the map's and the results'.
LONG = {
    "Ambient/green_loop": FOG_MUSIC["green"],
    "Ambient/blue_loop": FOG_MUSIC["blue"],
    "Ambient/dark_loop": FOG_MUSIC["dark"],
    "Ambient/red_loop": FOG_MUSIC["red"],
    "Music/map_loop": music_map,
    "Music/results_loop": music_results,
    "Ambient/map_wind_loop": map_wind_loop,
}


def write_wav8(path, samples, rate):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = bytes(max(1, min(255, int(round(128.0 + v * 127.0)))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(rate)
        w.writeframes(frames)


def write_wav(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767.0))))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "content", "Sounds"))
    args = parser.parse_args()
    total = 0
    for name, make in SOUNDS.items():
        samples = make(rng_for(name))
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, samples)
        total += os.path.getsize(path)
        print(f"{name}: {len(samples) / RATE:.2f} s")
    for name, make in LONG.items():
        samples = make(rng_for(name))
        path = os.path.join(args.out, name + ".wav")
        write_wav8(path, samples, MUSIC_RATE)
        total += os.path.getsize(path)
        print(f"{name}: {len(samples) / MUSIC_RATE:.2f} s")
    print(f"{len(SOUNDS) + len(LONG)} sounds, {total / 1024:.0f} KiB")


if __name__ == "__main__":
    main()
