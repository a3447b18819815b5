#!/usr/bin/env python3
"""Draws the picture "eye128.tga" shipped in data/trabajo/: a stylised eye
(skin, almond-shaped white, banded iris, pupil with a highlight, lashes) of
128 x 128 pixels, written as an uncompressed 24-bit TGA with the bottom-left
origin a common image program writes. Made by the project for the element
"kinoFur"; run it to rebuild the file."""
import math, os, struct

N = 128
def pixel(x, y):
    # y counts up from the bottom of the picture.
    cx, cy = 63.5, 63.5
    dx, dy = x - cx, y - cy
    piel = (236, 196, 164)
    # Almond: two arcs meeting at the corners of the eye.
    semiancho = 54.0
    if abs(dx) < semiancho:
        alto = 34.0 * math.cos(math.pi * dx / (2 * semiancho)) ** 1.2
    else:
        alto = -1
    r = math.hypot(dx, dy)
    if alto > 0 and abs(dy) <= alto:
        if r < 9:
            if math.hypot(dx + 4, dy - 4) < 3.5:
                return (255, 255, 255)
            return (12, 10, 14)
        if r < 27:
            a = math.atan2(dy, dx)
            banda = 0.5 + 0.5 * math.cos(18 * a + r / 3)
            k = (r - 9) / 18
            return (int(40 + 60 * k + 30 * banda), int(110 + 50 * banda - 30 * k), int(90 + 40 * k))
        if r < 29:
            return (40, 60, 50)
        sombra = 1 - 0.25 * max(0.0, dy / alto)
        return tuple(int(c * sombra) for c in (246, 244, 238))
    if alto > 0 and alto < dy <= alto + 2.5:
        return (70, 40, 30)  # upper lid line
    if alto > 0 and dy > alto + 2.5 and dy < alto + 12 and (int(dx + 200) % 7) < 2 and abs(dx) < 46:
        return (50, 30, 25)  # lashes
    if 38 < dy < 46 and abs(dx) < 48 and abs(dy - 42 - 0.002 * dx * dx) < 3:
        return (120, 80, 60)  # brow
    return piel

cabecera = struct.pack('<BBBHHBHHHHBB', 0, 0, 2, 0, 0, 0, 0, 0, N, N, 24, 0)
datos = bytearray()
for y in range(N):
    for x in range(N):
        r, g, b = pixel(x, y)
        datos += bytes((b, g, r))
destino = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'data', 'trabajo', 'eye128.tga')
with open(destino, 'wb') as f:
    f.write(cabecera + datos)
