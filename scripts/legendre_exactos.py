#!/usr/bin/env python3
"""Reference values of the normalised associated Legendre functions, degrees 0-48.

Writes tests/harmonics/datos/legendre_exactos.txt. Each value is built in exact
rational arithmetic: P_n by Bonnet's recurrence on Fraction coefficients,
differentiated m times, evaluated at the exact binary value of the sample x.
Only the last steps are irrational: the factor (1 - x^2)^(m/2) and the norm
sqrt(2 pi / (2n + 1) (n + m)! / (n - m)!, halved for m > 0), taken with mpmath
at 50 digits. No sign factor (-1)^m.

Each line: n m largest-|value|-over-the-samples value(x_1) ... value(x_k).
Run from the repository root: python3 scripts/legendre_exactos.py
"""
from fractions import Fraction
from math import factorial
import mpmath

mpmath.mp.dps = 50

MUESTRAS = [-0.9999, -0.95, -0.55, 0.0, 0.3, 0.8, 0.95, 0.99, 0.9999]


def legendre_polinomios(nmax):
    p = [[Fraction(1)], [Fraction(0), Fraction(1)]]
    for k in range(2, nmax + 1):
        a, b = p[k - 1], p[k - 2]
        c = [Fraction(0)] * (k + 1)
        for i, v in enumerate(a):
            c[i + 1] += Fraction(2 * k - 1, k) * v
        for i, v in enumerate(b):
            c[i] -= Fraction(k - 1, k) * v
        p.append(c)
    return p


def derivar(c):
    return [i * c[i] for i in range(1, len(c))]


def valor(c, x):
    s = Fraction(0)
    for v in reversed(c):
        s = s * x + v
    return s


def main():
    polis = legendre_polinomios(48)
    xs = [Fraction(x) for x in MUESTRAS]  # the exact doubles the tests pass
    lineas = [
        "# Normalised associated Legendre functions P(n, m)(x) / sqrt(N(n, m)), no sign factor,",
        "# N(n, m) = 2 pi / (2n + 1) (n + m)! / (n - m)!, halved for m > 0.",
        "# Exact rational polynomial values; written by scripts/legendre_exactos.py.",
        "# n m max|value| then one value per x below",
        "x " + " ".join(repr(x) for x in MUESTRAS),
    ]
    for n in range(49):
        c = polis[n]
        for m in range(n + 1):
            if m > 0:
                c = derivar(c)
            norma = 2 * mpmath.pi / (2 * n + 1) * mpmath.mpf(factorial(n + m)) / factorial(n - m)
            if m > 0:
                norma /= 2
            vals = []
            for x in xs:
                poli = valor(c, x)
                uno = 1 - x * x
                v = mpmath.mpf(poli.numerator) / poli.denominator
                v *= mpmath.sqrt(mpmath.mpf(uno.numerator) / uno.denominator) ** m
                vals.append(v / mpmath.sqrt(norma))
            mayor = max(abs(v) for v in vals)
            lineas.append(f"{n} {m} " + " ".join(mpmath.nstr(v, 17, min_fixed=1, max_fixed=0) for v in [mayor] + vals))
    with open("tests/harmonics/datos/legendre_exactos.txt", "w") as f:
        f.write("\n".join(lineas) + "\n")


if __name__ == "__main__":
    main()
