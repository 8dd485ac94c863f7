#!/usr/bin/env python3
"""Writes the table's sounds (our own, synthesised) into resources/sounds as small WAV files."""
import math
import os
import random
import struct
import wave

RATE = 11025
OUT = os.path.join(os.path.dirname(__file__), "..", "resources", "sounds")


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(RATE)
        w.writeframes(bytes(max(0, min(255, int(128 + 127 * s))) for s in samples))


def card(seed):
    # A short filtered noise burst: a card put down on cloth.
    rnd = random.Random(seed)
    n = int(RATE * (0.06 + 0.01 * (seed % 3)))
    out, last = [], 0.0
    for i in range(n):
        last = 0.55 * last + 0.45 * rnd.uniform(-1, 1)
        out.append(0.8 * last * math.exp(-i / (n / 4)))
    return out


def trick():
    rnd = random.Random(99)
    n = int(RATE * 0.25)
    out, last = [], 0.0
    for i in range(n):
        last = 0.8 * last + 0.2 * rnd.uniform(-1, 1)
        out.append(1.6 * last * math.exp(-i / (n / 3)))
    return out


def deal():
    out = []
    for k in range(6):
        out += card(10 + k) + [0.0] * int(RATE * 0.03)
    return out


def music():
    # Eight bars of soft seventh chords, looped by the player.
    chords = [(220.0, 261.6, 329.6, 392.0), (196.0, 246.9, 293.7, 349.2),
              (174.6, 220.0, 261.6, 329.6), (164.8, 207.7, 246.9, 293.7)]
    out = []
    beat = int(RATE * 1.0)
    for bar in range(8):
        freqs = chords[bar % 4]
        for i in range(beat):
            t = i / RATE
            env = min(1.0, i / 400) * (0.6 + 0.4 * math.exp(-t * 2))
            out.append(0.12 * env * sum(math.sin(2 * math.pi * f * t) for f in freqs))
    return out


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for i in range(1, 8):
        write("CARTE%d" % i, card(i))
    write("PLI", trick())
    write("DISTRI", deal())
    write("AcidJazz", music())
