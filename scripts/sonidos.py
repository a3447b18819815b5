#!/usr/bin/env python3
"""Writes the two sound files shipped in data/trabajo/ for the sound element:
"mynameis.WAV", the template whose header the harmonic sound and the magnetic
chorus copy (one second of a 440 Hz tone at 22050 samples per second, 16-bit
mono, with the 48-byte header: a 20-byte format chunk and the data chunk at
byte 40), and "vocal2.fur", a vowel spectrum of 18 harmonics of 143 Hz with
two broad peaks near 700 Hz and 1200 Hz (lines "harmonic amplitude phase").
Both are made by the project; run the script to rebuild them."""
import math, os, struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "trabajo")

rate, n = 22050, 22050
samples = []
for i in range(n):
    fade = min(1.0, i / 441.0, (n - 1 - i) / 441.0)  # 20 ms in and out
    samples.append(int(round(8000 * fade * math.sin(2 * math.pi * 440 * i / rate))))
data = struct.pack("<%dh" % n, *samples)
header = (b"RIFF" + struct.pack("<I", len(data) + 40) + b"WAVE" + b"fmt " + struct.pack("<I", 20) +
          struct.pack("<HHIIHH", 1, 1, rate, rate * 2, 2, 16) + b"\0\0\0\0" + b"data" + struct.pack("<I", len(data)))
assert len(header) == 48
with open(os.path.join(here, "mynameis.WAV"), "wb") as f:
    f.write(header + data)

lines = []
for k in range(1, 19):
    hz = 143.0 * k
    a = 40 * math.exp(-((hz - 700) / 250) ** 2) + 25 * math.exp(-((hz - 1200) / 300) ** 2) + 6 / k
    lines.append("%d %.2f %.1f" % (k, a, (37 * k * k) % 360))
with open(os.path.join(here, "vocal2.fur"), "w", newline="\r\n") as f:
    f.write("\n".join(lines) + "\n")
