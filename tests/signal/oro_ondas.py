#!/usr/bin/env python3
"""Independent re-implementation, in plain Python, of the smoothing, the
high-pass filter, the edge trimming and the test signals of the wave-analysis
series sources. It prints the golden values that test_fuentesondas.cpp holds.
The values are computed independently from the formulas, sharing no code
with the C++: the running mean is summed afresh for every window here, and
Python's round() rounds halves to even as the program does."""
import math

def suavizar(b, n, w, p, s, f):
    b = list(b)
    for i in range(1, n + 1):
        b[i] = b[i] * s
    b[0] = b[1]; b[n + 1] = b[n]
    for _ in range(p):
        t = list(b)
        for k in range(1, n + 1):
            lo = k - (w // 2)
            vals = [t[j] for j in range(lo, lo + w) if 1 <= j <= n]
            b[k] = round(sum(vals) / len(vals))
    for i in range(1, n + 1):
        b[i] = round(b[i] * f / s)
    b[0] = b[1]; b[n + 1] = b[n]
    return b

def paso_alto(b, n, w, p, s):
    t = list(b)
    c = suavizar(b, n, w, p, s, 1.0)
    return [t[i] - c[i] if 1 <= i <= n else c[i] for i in range(len(b))]

def entrada(n):
    return [0] + [((i * 7919) % 2001) - 1000 for i in range(1, n + 1)] + [0, 0]

class Azar:
    def __init__(self, semilla): self.s = semilla
    def u(self):
        self.s = (self.s * 134775813 + 1) % 2**32
        return self.s / 2**32

def senal(H, N, a, porous, noise, noiseonly, cmplx, azar, valor):
    """Main and second sample of every g = 1..N of the daily source whose lines all hold `valor`."""
    A = 0 if noiseonly else 1000
    B = 1000 if noise else 0
    pi = math.pi
    m_out, s_out = [], []
    for g in range(1, N + 1):
        m = valor
        s = 0
        if porous:
            m = round((2 * azar.u() - 1) * m)
        x = g / N - 0.5
        y = (a + g) / N * 512
        if H > 1: m = 200 if 0.45 * N <= g <= 0.55 * N else 0
        if H > 2: m = 200 if g >= 0.5 * N else 0
        if H > 3:
            e = math.exp(-(8 * x) ** 2 / 2)
            m = round(A * e * math.cos(40 * pi * x) + (azar.u() - 0.5) * 2 * B)
            if cmplx: s = round(A * e * math.sin(40 * pi * x) + (azar.u() - 0.5) * 2 * B)
        if H > 4:
            r = 1 - abs(3 * x) if abs(x) < 0.3333 else 0
            m = round(1000 * r * math.sin(40 * pi * x))
        if H > 5:
            z = math.exp((1 - 1 / (1 - (4 * x) ** 2)) / 32) if abs(x) < 0.2495 else 0
            m = round(1000 * z * math.sin(40 * pi * x))
        if H > 6: m = round(100 * azar.u() - 50)
        if H > 7:
            f = 3 * math.sin(8 * pi * y / 512) + 100
            phi = math.remainder(2 * pi * f * y / 512, 2 * pi)
            m = round(10000 * math.cos(phi))
        if H > 8: m = round(10000 * math.cos(2 * pi * 100 * y / 512 + pi * math.sin(8 * pi * y / 512)))
        if H > 9:
            k = 1 if x <= -0.25 else (2 * x + 1.5 if x <= 0.25 else 2)
            m = round(1000 * math.sin(2 * pi * k * 20 * x))
        if H > 10:
            if porous:
                u = azar.u()
                m = round((2 * u - 1) * A * (math.cos(40 * pi * x) + math.cos(82 * pi * x)))
                s = round((2 * u - 1) * A * math.sin(200 * pi * x)) if cmplx else 0
            else:
                m = round(A * (math.cos(40 * pi * x) + math.cos(50 * pi * x) + math.cos(100 * pi * x)))
                s = round(A * (math.sin(40 * pi * x) + math.sin(50 * pi * x) + math.sin(100 * pi * x))) if cmplx else 0
        if H > 12 and (g < N / 3 or g > N / 1.5): m = 0
        if H > 13: m = round(100 * math.cos(2 * pi * g / 27.321))
        if H > 14: m = round(100 * math.cos(2 * pi * g / (g / 1000 + 27.321)))
        if H > 15: m = round(100 * (math.cos(2 * pi * g / (g / 1000 + 27.321)) + math.cos(2 * pi * g / ((N - g + 1) / 1000 + 27.321))))
        if H > 16:
            mm = 1
            for k in range(11, 17): mm *= 1 + 0.33 * math.sin((x + 0.7) / 1.4 * 2 * pi * k)
            arg = 320 * pi * abs(x) + 3 * x + mm / 2
            m = round(A * mm * math.sin(arg))
            s = round(A * mm * math.cos(arg)) if cmplx else 0
        m_out.append(m); s_out.append(s)
    return m_out, s_out

def cpp(nombre, v):
    print(f"const std::vector<int> {nombre} = {{{', '.join(str(int(x)) for x in v)}}};")

n = 50
b = entrada(n)
cpp("Suavizada7x3", suavizar(b, n, 7, 3, 30, 1.0)[1:n + 1])
cpp("Suavizada6x2", suavizar(b, n, 6, 2, 1, 2.5)[1:n + 1])
pa = paso_alto(b, n, 9, 2, 30)
cpp("PasoAlto9x2", pa[1:n + 1])
cpp("Recortada5", pa[1 + 5:n - 5 + 1])
N = 40
for H, porous in [(1.5, 0), (2.5, 0), (3.5, 0), (10.5, 0), (10.5, 1), (11.5, 0), (12.5, 0), (13.5, 0),
                  (14.5, 0), (15.5, 0), (16.5, 0)]:
    m, s = senal(H, N, 0, porous, 0, 0, 1, Azar(12345678), 50)
    nombre = f"Senal{str(H).replace('.', '_')}{'Porosa' if porous else ''}"
    cpp(nombre, m)
    cpp(nombre + "Imag", s)
m, s = senal(3.5, N, 0, 0, 1, 1, 0, Azar(12345678), 50)
cpp("SoloRuido3_5", m)
m, s = senal(7.5, N, 0, 0, 0, 0, 0, Azar(777), 50)
cpp("Chirp7_5Semilla777", m)
