#!/usr/bin/python3
"""Writes the drum roll that plays while the reels turn, a Standard MIDI File.

Format 1, 192 ticks per quarter note, two tracks: the tempo track (an accelerando drawn as a
fine tempo curve) and the drums on channel 10 (General MIDI percussion). The roll builds
from snare eighths over triplets to sixteenths, runs down the toms and lands on a crash
cymbal with the bass drum, getting faster and louder all the way (velocities and an
expression swell). The game plays it once, and may raise its tempo while the reels brake.

The file has a fixed size that the game's resource table knows; the resolution of the
tempo curve and of the expression swell is chosen so that the file comes out at that size.
"""
import argparse

PPQ = 192
BEAT = PPQ
BAR = 4 * BEAT
CHANNEL = 9  # channel 10
SIZE = 7489
SECONDS = 17.7

# General MIDI percussion keys.
KICK, SNARE, CRASH = 36, 38, 49
TOMS = [50, 48, 47, 41]  # high, high-mid, low-mid, low floor

TEMPO_FROM, TEMPO_TO = 90.0, 118.0  # beats per minute over the build
BUILD_END = 6 * BAR  # the crash lands here


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def track_chunk(events):
    """events: (tick, order, status, data bytes); written with running status."""
    out = bytearray()
    last_tick = 0
    running = None
    for tick, _, status, data in sorted(events, key=lambda e: (e[0], e[1])):
        out += vlq(tick - last_tick)
        last_tick = tick
        if status < 0xF0 and status == running:
            out += data
        else:
            out.append(status)
            out += data
            running = status if status < 0xF0 else None
    return b"MTrk" + len(out).to_bytes(4, "big") + bytes(out)


def meta(kind, payload):
    return bytes([kind]) + vlq(len(payload)) + payload


def bpm_at(tick):
    """The accelerando: tempo rising linearly with the beats up to the crash, then held."""
    x = min(1.0, tick / BUILD_END)
    return TEMPO_FROM + (TEMPO_TO - TEMPO_FROM) * x


def tempo_track(points, end_tick):
    ev = [(0, 0, 0xFF, meta(0x03, b"TROMBIX drum roll")),
          (0, 1, 0xFF, meta(0x02, b"(c) TROMBIX")),
          (0, 2, 0xFF, meta(0x58, bytes([4, 2, 24, 8]))),  # 4/4
          (0, 3, 0xFF, meta(0x59, bytes([0, 0])))]         # C major
    for i in range(points):
        tick = round(i * BUILD_END / (points - 1))
        us = round(60_000_000 / bpm_at(tick))
        ev.append((tick, 10, 0xFF, meta(0x51, us.to_bytes(3, "big"))))
    ev.append((end_tick, 99, 0xFF, meta(0x2F, b"")))
    return track_chunk(ev), ev


def notes():
    """(tick, key, velocity, length in ticks) of the 74 strokes."""
    out = []

    def ramp(a, b, i, n):
        return round(a + (b - a) * i / max(1, n - 1))

    # Bars 1-2: snare eighths, soft.
    for i in range(16):
        out.append((i * BEAT // 2, SNARE, ramp(74, 86, i, 16), 48))
    # Bars 3-4: eighth triplets.
    for i in range(24):
        out.append((2 * BAR + i * BEAT // 3, SNARE, ramp(86, 98, i, 24), 32))
    # Bar 5: sixteenths.
    for i in range(16):
        out.append((4 * BAR + i * BEAT // 4, SNARE, ramp(98, 112, i, 16), 24))
    # Bar 6: down the toms in sixteenths.
    for i in range(16):
        out.append((5 * BAR + i * BEAT // 4, TOMS[i // 4], ramp(96, 112, i, 16), 36))
    return out


def drum_track(swell_points, end_tick):
    ev = [(0, 0, 0xFF, meta(0x03, b"Drums")),
          (0, 1, 0xF0, vlq(5) + bytes([0x7E, 0x7F, 0x09, 0x01, 0xF7])),  # General MIDI on
          (0, 2, 0xC0 | CHANNEL, bytes([0])),                         # standard kit
          (0, 3, 0xB0 | CHANNEL, bytes([7, 110])),                    # volume
          (0, 4, 0xB0 | CHANNEL, bytes([10, 64])),                    # centre
          (0, 5, 0xB0 | CHANNEL, bytes([91, 40]))]                    # a little room
    # The expression swell from 100 to full over the snare part.
    swell_end = 5 * BAR
    for i in range(swell_points):
        tick = round(i * swell_end / (swell_points - 1))
        value = round(100 + (127 - 100) * i / (swell_points - 1))
        ev.append((tick, 6, 0xB0 | CHANNEL, bytes([11, value])))
    strokes = notes()
    strokes.append((BUILD_END, KICK, 127, BEAT))
    strokes.append((BUILD_END, CRASH, 127, end_tick - BUILD_END))
    for tick, key, vel, length in strokes:
        ev.append((tick, 8, 0x90 | CHANNEL, bytes([key, vel])))
        ev.append((tick + length, 7, 0x80 | CHANNEL, bytes([key, 64])))
    ev.append((end_tick, 99, 0xFF, meta(0x2F, b"")))
    return track_chunk(ev), len(strokes)


def seconds(end_tick):
    """Playing time up to end_tick under the tempo curve."""
    total = 0.0
    for tick in range(end_tick):
        total += 60.0 / bpm_at(tick) / PPQ
    return total


def build(tempo_points, swell_points, end_tick):
    header = b"MThd" + (6).to_bytes(4, "big") + (1).to_bytes(2, "big") + (2).to_bytes(2, "big") \
        + PPQ.to_bytes(2, "big")
    t0, _ = tempo_track(tempo_points, end_tick)
    t1, count = drum_track(swell_points, end_tick)
    assert count == 74
    return header + t0 + t1


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    # The crash rings until the roll has lasted its time.
    end_tick = BUILD_END
    while seconds(end_tick) < SECONDS:
        end_tick += 1
    # The finest curves that fit the size.
    best = None
    for swell in range(28, 9, -1):
        for tempo in range(1200, 100, -1):
            data = build(tempo, swell, end_tick)
            if len(data) == SIZE:
                best = (tempo, swell, data)
                break
            if len(data) < SIZE:
                break
        if best:
            break
    assert best, "no curve resolution gives the file size"
    tempo, swell, data = best
    with open(args.out, "wb") as f:
        f.write(data)
    print(f"rll.mid  {len(data)} bytes  {seconds(end_tick):.2f} s  {tempo} tempo points, "
          f"{swell} expression steps")


if __name__ == "__main__":
    main()
