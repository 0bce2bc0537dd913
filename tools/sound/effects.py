#!/usr/bin/python3
"""Synthesises the machine's sound effects as mono PCM WAVE files.

Each effect has a fixed sample rate, sample size and length (the game and its tests know the
resource sizes), so every generator renders exactly the number of samples it is given. All
randomness comes from fixed seeds: a run always writes the same bytes.
"""
import argparse
import math
import os
import struct

import numpy as np

# name: (sample rate, bits per sample, file size in bytes)
EFFECTS = {
    "bell": (11025, 16, 546),
    "blib": (22050, 16, 6728),
    "bump": (22050, 16, 14826),
    "butt": (11025, 8, 956),
    "ee": (11025, 16, 4816),
    "ende": (22050, 16, 39388),
    "fail": (11025, 16, 6376),
    "gew": (44101, 16, 162868),
    "jo": (11025, 16, 4138),
    "klk": (22050, 8, 4636),
    "rei": (22050, 16, 40188),
    "start": (22050, 16, 23572),
    "stern": (11025, 16, 21772),
    "tas": (11025, 16, 554),
    "typ": (11025, 16, 10222),
    "ziel": (11025, 16, 9664),
    "zur": (11025, 16, 1846),
}
HEADER = 44


def note(name):
    """Frequency of a note such as "C5" or "Eb4" (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    n = steps[name[0]]
    rest = name[1:]
    if rest.startswith("b"):
        n -= 1
        rest = rest[1:]
    elif rest.startswith("#"):
        n += 1
        rest = rest[1:]
    return 440.0 * 2.0 ** ((n + 12 * (int(rest) - 4)) / 12.0)


class Track:
    """A buffer of n samples at a rate, into which sounds are mixed at given times."""

    def __init__(self, rate, n):
        self.rate = rate
        self.buf = np.zeros(n)

    def t(self, dur):
        return np.arange(int(round(dur * self.rate))) / self.rate

    def add(self, start, sound):
        i = int(round(start * self.rate))
        if i >= len(self.buf):
            return
        # Every piece ends on a short taper: a sound cut off at full level would click.
        sound = np.array(sound, dtype=float)
        k = min(len(sound) // 4, int(0.005 * self.rate))
        if k > 1:
            sound[-k:] *= np.cos(np.linspace(0, np.pi / 2, k)) ** 2
        sound = sound[: len(self.buf) - i]
        self.buf[i:i + len(sound)] += sound

    @property
    def nyquist(self):
        return self.rate / 2.0


def attack(t, seconds):
    """A raised-cosine rise over the first seconds, so no onset clicks."""
    a = np.ones_like(t)
    if seconds > 0:
        m = t < seconds
        a[m] = 0.5 - 0.5 * np.cos(np.pi * t[m] / seconds)
    return a


def partials(tr, t, f0, parts, phase_mod=None):
    """Sum of sine partials (ratio, amplitude, decay time) over f0; partials above the
    Nyquist frequency are left out so nothing aliases."""
    out = np.zeros_like(t)
    for ratio, amp, tau in parts:
        f = f0 * ratio
        if f >= tr.nyquist * 0.95:
            continue
        ph = 2 * np.pi * f * t
        if phase_mod is not None:
            ph = ph + ratio * phase_mod
        out += amp * np.sin(ph) * np.exp(-t / tau)
    return out


def bell_tone(tr, dur, f0, tau, bright=1.0):
    """A struck metal bar: a fundamental and the inharmonic partials of a bell."""
    t = tr.t(dur)
    parts = [(1.0, 1.0, tau), (2.0, 0.35 * bright, tau * 0.6), (2.76, 0.25 * bright, tau * 0.4),
             (5.4, 0.1 * bright, tau * 0.25)]
    return partials(tr, t, f0, parts) * attack(t, 0.0015)


def mallet_tone(tr, dur, f0, tau):
    """A vibraphone-like bar: fundamental, the fourth partial, a slow tremolo."""
    t = tr.t(dur)
    s = partials(tr, t, f0, [(1.0, 1.0, tau), (4.0, 0.2, tau * 0.3), (10.0, 0.04, tau * 0.1)])
    return s * attack(t, 0.002) * (1.0 - 0.15 * (1 - np.cos(2 * np.pi * 6.0 * t)) / 2)


def brass_tone(tr, dur, f0, vibrato=0.0, release=0.04):
    """A bright horn note: many harmonics that open up during the attack."""
    t = tr.t(dur)
    vib = vibrato * np.sin(2 * np.pi * 5.5 * t) * np.clip((t - 0.15) / 0.2, 0, 1)
    phase_mod = 2 * np.pi * f0 * np.cumsum(vib) / tr.rate
    out = np.zeros_like(t)
    opening = np.clip(t / 0.05, 0, 1)
    for k in range(1, 16):
        f = f0 * k
        if f >= tr.nyquist * 0.9:
            break
        amp = k ** -1.5 * (opening ** (0.5 * (k - 1)) if k > 1 else 1.0)
        out += amp * np.sin(2 * np.pi * f * t + k * phase_mod)
    env = attack(t, 0.02) * (0.85 + 0.15 * np.exp(-t / 0.08))
    if release > 0:
        n_rel = min(len(t), int(release * tr.rate))
        env[len(t) - n_rel:] *= np.cos(np.linspace(0, np.pi / 2, n_rel))
    return out * env


def square_tone(tr, dur, f0, tau, vibrato=0.0):
    """A soft square wave (odd harmonics, band-limited), the old arcade timbre."""
    t = tr.t(dur)
    vib = vibrato * np.sin(2 * np.pi * 6.0 * t) * np.clip((t - 0.08) / 0.1, 0, 1)
    phase_mod = 2 * np.pi * f0 * np.cumsum(vib) / tr.rate
    out = np.zeros_like(t)
    for k in range(1, 14, 2):
        if f0 * k >= tr.nyquist * 0.9:
            break
        out += np.sin(2 * np.pi * f0 * k * t + k * phase_mod) / k ** 1.3
    return out * np.exp(-t / tau) * attack(t, 0.004)


def glide_sine(tr, dur, f_start, f_end, glide, harmonics=((1, 1.0),)):
    """A tone whose pitch moves exponentially from f_start to f_end in about glide seconds."""
    t = tr.t(dur)
    f = f_end + (f_start - f_end) * np.exp(-t / glide)
    phase = 2 * np.pi * np.cumsum(f) / tr.rate
    out = np.zeros_like(t)
    for k, a in harmonics:
        out += a * np.sin(k * phase)
    return out, t


def biquad(x, b, a):
    """Direct-form I filter with normalised coefficients a[0] == 1."""
    y = np.zeros_like(x)
    x1 = x2 = y1 = y2 = 0.0
    b0, b1, b2 = b
    _, a1, a2 = a
    for i, xi in enumerate(x):
        yi = b0 * xi + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, xi
        y2, y1 = y1, yi
        y[i] = yi
    return y


def bandpass_coeffs(rate, f, q):
    w = 2 * np.pi * f / rate
    alpha = np.sin(w) / (2 * q)
    a0 = 1 + alpha
    return (alpha / a0, 0.0, -alpha / a0), (1.0, -2 * np.cos(w) / a0, (1 - alpha) / a0)


def lowpass_coeffs(rate, f, q=0.707):
    w = 2 * np.pi * f / rate
    alpha = np.sin(w) / (2 * q)
    c = np.cos(w)
    a0 = 1 + alpha
    return ((1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0), (1.0, -2 * c / a0, (1 - alpha) / a0)


def sweep_bandpass(x, rate, freqs, q):
    """A band-pass whose centre follows freqs sample by sample."""
    y = np.zeros_like(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, xi in enumerate(x):
        (b0, b1, b2), (_, a1, a2) = bandpass_coeffs(rate, freqs[i], q)
        yi = b0 * xi + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, xi
        y2, y1 = y1, yi
        y[i] = yi
    return y


def noise_burst(tr, rng, dur, tau, f=None, q=1.0, low=None):
    t = tr.t(dur)
    x = rng.standard_normal(len(t))
    if f is not None:
        x = biquad(x, *bandpass_coeffs(tr.rate, f, q))
    if low is not None:
        x = biquad(x, *lowpass_coeffs(tr.rate, low))
    return x * np.exp(-t / tau) * attack(t, 0.0005)


# --- the effects -------------------------------------------------------------------------

def fx_bell(tr, rng):
    # A bright little "ting" as a fruit is lifted from the palette.
    tr.add(0, bell_tone(tr, 0.03, note("A6"), 0.009))


def fx_blib(tr, rng):
    # A friendly button blip: a tone that flicks up a fifth.
    s, t = glide_sine(tr, 0.16, note("E5"), note("B5"), 0.012, ((1, 1.0), (2, 0.25), (3, 0.08)))
    tr.add(0, s * attack(t, 0.003) * np.exp(-t / 0.05))


def fx_bump(tr, rng):
    # A soft heavy thud: a falling low sine with a muffled knock on top.
    s, t = glide_sine(tr, 0.34, 150.0, 42.0, 0.05, ((1, 1.0), (2, 0.15)))
    tr.add(0, s * attack(t, 0.002) * np.exp(-t / 0.09))
    tr.add(0, 0.5 * noise_burst(tr, rng, 0.06, 0.012, low=700.0))
    tr.add(0, 0.25 * partials(tr, tr.t(0.2), 95.0, [(1.0, 1.0, 0.05), (1.6, 0.4, 0.03)]))


def fx_butt(tr, rng):
    # A short wooden "tock" of a pressed button.
    t = tr.t(0.083)
    tr.add(0, partials(tr, t, 1150.0, [(1.0, 1.0, 0.011), (0.52, 0.6, 0.02), (2.3, 0.25, 0.005)])
           * attack(t, 0.0008))
    tr.add(0, 0.25 * noise_burst(tr, rng, 0.006, 0.0015, f=2500.0, q=0.8))


def fx_ee(tr, rng):
    # A cheerful quick rising major arpeggio, the laughing face.
    for i, n in enumerate(["C6", "E6", "G6"]):
        tr.add(0.062 * i, (0.8 + 0.1 * i) * mallet_tone(tr, 0.22, note(n), 0.07 + 0.04 * i))


def fx_ende(tr, rng):
    # Time is up: a falling minor jingle that settles on a low note with a slow vibrato.
    for i, n in enumerate(["G5", "Eb5", "C5"]):
        tr.add(0.16 * i, 0.7 * square_tone(tr, 0.3, note(n), 0.12))
    tr.add(0.48, 0.8 * square_tone(tr, 0.42, note("G4"), 0.22, vibrato=0.006))
    tr.add(0.48, 0.35 * square_tone(tr, 0.42, note("C4"), 0.25))


def fx_fail(tr, rng):
    # The sad "wah-wah": two falling notes, the second sagging further.
    s1, t1 = glide_sine(tr, 0.13, note("E4"), note("E4") * 0.97, 0.1,
                        ((1, 1.0), (2, 0.45), (3, 0.3), (4, 0.15), (5, 0.08)))
    tr.add(0, s1 * attack(t1, 0.01) * np.cos(np.linspace(0, np.pi / 2, len(t1))) ** 0.5)
    s2, t2 = glide_sine(tr, 0.155, note("Eb4"), note("C4"), 0.12,
                        ((1, 1.0), (2, 0.45), (3, 0.3), (4, 0.15), (5, 0.08)))
    tr.add(0.132, s2 * attack(t2, 0.012) * np.exp(-t2 / 0.12))


def fx_gew(tr, rng):
    # The goal: a bright brass fanfare, "ta-ta-ta-taaa, ta-taaaa", ending on a full chord.
    steps = [("G4", 0.0, 0.12), ("C5", 0.13, 0.12), ("E5", 0.26, 0.12), ("G5", 0.39, 0.34),
             ("E5", 0.76, 0.12)]
    for n, start, dur in steps:
        tr.add(start, 0.9 * brass_tone(tr, dur, note(n)))
    final = 1.846 - 0.89
    for n, a in [("C5", 0.35), ("E5", 0.3), ("G5", 0.45), ("C6", 0.25)]:
        tr.add(0.89, a * brass_tone(tr, final, note(n), vibrato=0.004, release=0.35))
    # A sparkle of bells over the final chord.
    for i, n in enumerate(["C7", "E7", "G7", "C8"]):
        tr.add(0.9 + 0.07 * i, 0.12 * bell_tone(tr, 0.6, note(n), 0.2, bright=0.5))


def fx_jo(tr, rng):
    # A two-note chime as an amount is shown.
    tr.add(0, 0.8 * bell_tone(tr, 0.19, note("B5"), 0.07))
    tr.add(0.055, bell_tone(tr, 0.14, note("E6"), 0.06))


def fx_klk(tr, rng):
    # A key of a typewriter: a sharp click, and the softer one of the key coming back.
    for start, a in [(0.0, 1.0), (0.095, 0.35)]:
        t = tr.t(0.05)
        tr.add(start, a * 0.6 * noise_burst(tr, rng, 0.05, 0.0012, f=3500.0, q=1.2))
        tr.add(start, a * partials(tr, t, 3200.0, [(1.0, 0.6, 0.003), (0.14, 0.5, 0.012)])
               * attack(t, 0.0003))


def fx_rei(tr, rng):
    # Coins rattling into the tray: a stream of small metallic clinks.
    t_on = 0.0
    i = 0
    while t_on < 0.82:
        f0 = rng.uniform(2600.0, 4200.0)
        tau = rng.uniform(0.015, 0.04)
        level = rng.uniform(0.45, 1.0) * min(1.0, 0.5 + t_on * 4) * (1.0 if t_on < 0.6 else 0.7)
        t = tr.t(0.12)
        clink = partials(tr, t, f0, [(1.0, 1.0, tau), (1.47, 0.6, tau * 0.7), (2.09, 0.35, tau * 0.5),
                                     (0.53, 0.25, tau * 1.2)]) * attack(t, 0.0004)
        tr.add(t_on, level * clink)
        t_on += rng.uniform(0.018, 0.038)
        i += 1
    # The bed of the rolling coins under the clinks.
    t = tr.t(0.91)
    bed = rng.standard_normal(len(t))
    bed = biquad(bed, *bandpass_coeffs(tr.rate, 5000.0, 1.5))
    tr.add(0, 0.08 * bed * attack(t, 0.05) * np.clip((0.9 - t) / 0.3, 0, 1))


def fx_start(tr, rng):
    # Ready to play: a bright rising arpeggio ringing out on the top chord.
    for i, n in enumerate(["C5", "E5", "G5"]):
        tr.add(0.065 * i, 0.55 * mallet_tone(tr, 0.25, note(n), 0.1))
    for n, a in [("C6", 0.55), ("E6", 0.3), ("G6", 0.22)]:
        tr.add(0.195, a * mallet_tone(tr, 0.34, note(n), 0.16))


def fx_stern(tr, rng):
    # A growing star: twinkles that climb as it grows, over a soft rising shimmer.
    scale = ["C6", "D6", "E6", "G6", "A6", "C7", "D7", "E7", "G7", "A7"]
    count = 26
    for i in range(count):
        start = 0.02 + 0.82 * i / count + rng.uniform(0, 0.02)
        top = min(len(scale), 3 + (i * len(scale)) // count + 2)
        n = scale[rng.integers(max(0, top - 5), top)]
        level = 0.35 + 0.5 * math.sin(math.pi * min(1.0, (i + 1) / count))
        tr.add(start, level * bell_tone(tr, 0.16, note(n), 0.05, bright=0.4))
    s, t = glide_sine(tr, 0.985, 800.0, 2400.0, 0.5)
    tr.add(0, 0.06 * s * np.sin(np.pi * np.clip(t / 0.985, 0, 1)) ** 2)


def fx_tas(tr, rng):
    # The tiniest tick as a fruit settles back into its cell.
    t = tr.t(0.023)
    tr.add(0, 0.6 * partials(tr, t, 2200.0, [(1.0, 1.0, 0.004), (1.9, 0.3, 0.002)]) * attack(t, 0.0005))
    tr.add(0, 0.1 * noise_burst(tr, rng, 0.004, 0.0008, f=3000.0, q=1.0))


def fx_typ(tr, rng):
    # The lever: a ratchet clicking as it goes down, then the heavy clunk at the bottom.
    for i in range(6):
        start = 0.035 * i * (1 - 0.04 * i)
        t = tr.t(0.03)
        tr.add(start, (0.3 + 0.04 * i) * noise_burst(tr, rng, 0.03, 0.002, f=2200.0, q=2.0))
        tr.add(start, (0.2 + 0.03 * i) * partials(tr, t, 1800.0, [(1.0, 1.0, 0.004)]) * attack(t, 0.0004))
    clunk_at = 0.215
    s, t = glide_sine(tr, 0.25, 170.0, 62.0, 0.04, ((1, 1.0), (2, 0.2)))
    tr.add(clunk_at, s * attack(t, 0.002) * np.exp(-t / 0.07))
    tr.add(clunk_at, 0.4 * partials(tr, t, 380.0, [(1.0, 1.0, 0.025), (2.7, 0.4, 0.012)]) * attack(t, 0.001))
    tr.add(clunk_at, 0.5 * noise_burst(tr, rng, 0.03, 0.004, low=1500.0))
    # The spring of the lever humming a moment.
    t = tr.t(0.2)
    tr.add(clunk_at + 0.02, 0.08 * np.sin(2 * np.pi * 240.0 * t) * np.exp(-t / 0.07) * attack(t, 0.01))


def fx_ziel(tr, rng):
    # A fruit lands on its field: a rising two-note "ding-dong".
    tr.add(0, 0.7 * bell_tone(tr, 0.44, note("G5"), 0.12))
    tr.add(0.09, 0.8 * bell_tone(tr, 0.35, note("D6"), 0.12))


def fx_zur(tr, rng):
    # A soft whoosh of the fruit starting to glide home.
    n = len(tr.buf)
    t = np.arange(n) / tr.rate
    freqs = 2800.0 * (900.0 / 2800.0) ** (t / t[-1])
    x = sweep_bandpass(rng.standard_normal(n), tr.rate, freqs, 2.5)
    tr.add(0, x * np.sin(np.pi * t / t[-1]) ** 1.5)


# --- output ------------------------------------------------------------------------------

def finish(buf, rate, peak):
    """Scales to the wanted peak and fades both ends to silence."""
    m = np.max(np.abs(buf))
    if m > 0:
        buf = buf * (peak / m)
    fade_in = max(2, int(0.001 * rate))
    fade_out = max(2, min(len(buf) // 4, int(0.006 * rate)))
    buf[:fade_in] *= np.linspace(0, 1, fade_in)
    buf[-fade_out:] *= np.cos(np.linspace(0, np.pi / 2, fade_out)) ** 2
    return buf


def wave_bytes(buf, rate, bits):
    if bits == 16:
        data = np.clip(np.round(buf * 32767), -32767, 32767).astype("<i2").tobytes()
    else:
        data = np.clip(np.round(buf * 127) + 128, 1, 255).astype(np.uint8).tobytes()
    block = bits // 8
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * block, block, bits)
    header += b"data" + struct.pack("<I", len(data))
    return header + data


# Peak levels: the little ticks stay small, the big moments use the headroom.
PEAKS = {"tas": 0.5, "bell": 0.6, "butt": 0.7, "klk": 0.6, "zur": 0.5, "stern": 0.7}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for seed, (name, (rate, bits, size)) in enumerate(EFFECTS.items()):
        n = (size - HEADER) // (bits // 8)
        tr = Track(rate, n)
        globals()["fx_" + name](tr, np.random.default_rng(1000 + seed))
        buf = finish(tr.buf, rate, PEAKS.get(name, 0.85))
        data = wave_bytes(buf, rate, bits)
        assert len(data) == size, (name, len(data), size)
        with open(os.path.join(args.out, name + ".wav"), "wb") as f:
            f.write(data)
        print(f"{name}.wav  {rate} Hz {bits} bit  {n / rate:.3f} s  {size} bytes")


if __name__ == "__main__":
    main()
