"""Sound effects and tunes: 22050 Hz, 8-bit unsigned mono RIFF waves."""

import math
import struct

RATE = 22050


class Noise:
    """A small deterministic generator, so every build writes the same bytes."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0xFFFFFFFF
        return ((self.state >> 16) & 0x7FFF) / 16383.5 - 1.0


def wave_bytes(samples):
    """Floats in -1..1 to a RIFF image."""
    data = bytes(max(0, min(255, int(round(128 + 127 * s)))) for s in samples)
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"data" + struct.pack("<I", len(data)) + data
    if len(data) & 1:
        body += b"\0"
    return b"RIFF" + struct.pack("<I", len(body)) + body


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def envelope(n, attack, decay):
    out = []
    a = max(1, int(RATE * attack))
    for i in range(n):
        e = i / a if i < a else math.exp(-(i - a) / (RATE * decay))
        out.append(e)
    return out


def burst(seconds, seed, attack, decay, low=0.0):
    """Filtered noise under an envelope: shots, booms, clicks."""
    n = int(RATE * seconds)
    noise = Noise(seed)
    env = envelope(n, attack, decay)
    out, y = [], 0.0
    for i in range(n):
        y = low * y + (1 - low) * noise.next()
        out.append(y * env[i])
    peak = max(abs(s) for s in out) or 1.0
    return [s / peak * 0.9 for s in out]


def tone(freq, seconds, volume=0.6, kind="square"):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        phase = (i * freq / RATE) % 1.0
        if kind == "square":
            v = 1.0 if phase < 0.5 else -1.0
        elif kind == "triangle":
            v = 4 * phase - 1 if phase < 0.5 else 3 - 4 * phase
        else:
            v = math.sin(2 * math.pi * phase)
        fade = min(1.0, i / 200, (n - i) / 400)
        out.append(v * volume * fade)
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    out = [0.0] * n
    for t in tracks:
        for i, s in enumerate(t):
            out[i] += s
    return [max(-1.0, min(1.0, s)) for s in out]


def repeat(pattern, times, gap):
    out = []
    for _ in range(times):
        out += pattern + silence(gap)
    return out


def drum(seed):
    hit = mix(burst(0.12, seed, 0.002, 0.03, 0.85), tone(90, 0.12, 0.5, "sine"))
    return hit


# Notes by name, equal temperament.
NOTES = {n: 440.0 * 2 ** ((i - 9) / 12) for i, n in
         enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def note(name, octave):
    return NOTES[name] * 2 ** (octave - 4)


def bugle(calls, step=0.16, kind="triangle"):
    out = []
    for name, octave, beats in calls:
        out += tone(note(name, octave), step * beats, 0.55, kind) + silence(0.02)
    return out


EFFECTS = {
    "click.wav": lambda: burst(0.04, 1, 0.001, 0.006, 0.3),
    "select.wav": lambda: tone(880, 0.06, 0.5) + tone(1320, 0.06, 0.5),
    "error.wav": lambda: tone(180, 0.18, 0.6) + silence(0.05) + tone(140, 0.25, 0.6),
    "musket.wav": lambda: burst(0.45, 7, 0.001, 0.07, 0.55),
    "volley.wav": lambda: mix(*[silence(0.03 * k) + burst(0.4, 11 + k, 0.001, 0.08, 0.5)
                                for k in range(5)]),
    "cannon.wav": lambda: burst(1.1, 23, 0.002, 0.25, 0.93),
    "boom.wav": lambda: burst(0.8, 29, 0.01, 0.2, 0.96),
    "gunboat.wav": lambda: mix(burst(1.2, 31, 0.002, 0.3, 0.95), tone(55, 1.2, 0.3, "sine")),
    "drums.wav": lambda: repeat(drum(41), 4, 0.18) + repeat(drum(43), 2, 0.07),
    "march.wav": lambda: repeat(mix(drum(47), burst(0.12, 48, 0.001, 0.02, 0.2)), 6, 0.25),
    "gallop.wav": lambda: repeat(burst(0.05, 53, 0.001, 0.01, 0.7) + silence(0.06) +
                                 burst(0.05, 54, 0.001, 0.01, 0.7), 6, 0.17),
    "wheels.wav": lambda: mix(repeat(burst(0.08, 59, 0.005, 0.03, 0.9), 8, 0.1),
                              tone(70, 1.44, 0.15, "triangle")),
    "bugle.wav": lambda: bugle([("G", 4, 1), ("C", 5, 1), ("E", 5, 1), ("G", 5, 3)]),
    "charge.wav": lambda: bugle([("G", 4, 1), ("G", 4, 1), ("C", 5, 1), ("E", 5, 1), ("G", 5, 1),
                                 ("E", 5, 1), ("G", 5, 4)], 0.11),
    "recall.wav": lambda: bugle([("G", 5, 2), ("E", 5, 2), ("C", 5, 2), ("G", 4, 4)]),
    "taps.wav": lambda: bugle([("G", 4, 1), ("G", 4, 1), ("C", 5, 5)], 0.3, "sine"),
    "reveille.wav": lambda: bugle([("G", 4, 1), ("C", 5, 1), ("E", 5, 1), ("C", 5, 1),
                                   ("E", 5, 1), ("G", 5, 2)], 0.12),
    "dig.wav": lambda: repeat(burst(0.09, 61, 0.004, 0.03, 0.4), 5, 0.2),
    "rest.wav": lambda: repeat(drum(67), 2, 0.6),
    "splash.wav": lambda: burst(0.7, 71, 0.02, 0.2, 0.8),
}


# Tunes: a melody over a bass line, each built from a seed and a scale.
SCALES = {
    "major": ["C", "D", "E", "F", "G", "A", "B"],
    "minor": ["A", "B", "C", "D", "E", "F", "G"],
}


def tune(seed, seconds, scale="major", tempo=0.22, root=4):
    noise = Noise(seed)
    notes = SCALES[scale]
    melody, bass = [], []
    total = int(RATE * seconds)
    degree = 0
    while len(melody) < total:
        step = int((noise.next() + 1) * 2.5) - 2
        degree = max(0, min(9, degree + step))
        name = notes[degree % 7]
        octave = root + degree // 7
        beats = 2 if noise.next() > 0.5 else 1
        melody += tone(note(name, octave), tempo * beats, 0.35, "triangle")
    beat = 0
    while len(bass) < total:
        name = notes[(0, 4, 5, 3)[(beat // 4) % 4]]
        bass += tone(note(name, root - 2), tempo * 2, 0.25, "square")
        beat += 2
    out = mix(melody[:total], bass[:total])
    fade = int(RATE * 0.5)
    for i in range(fade):
        out[total - 1 - i] *= i / fade
    return out
