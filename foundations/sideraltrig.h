// Sine and cosine for the theories' inner loops, inline (the library's call
// was a quarter of a chart's time): the reduction by multiples of pi/2 in two
// parts (85 bits of pi/2) and the classic minimax polynomials on [-pi/4, pi/4],
// within a unit or two in the last place of the library's values. Arguments
// beyond 1e5 radians and non-finite ones go to the library. Radians.
#pragma once

#include <cmath>

namespace trig_rapida {

inline constexpr double DosSobrePi = 0x1.45F306DC9C883p-1;
// pi/2 = MedioPi1 + MedioPi1Cola to 85 bits; MedioPi1 has 33 significant bits,
// so n * MedioPi1 is exact for the n of arguments below 1e5.
inline constexpr double MedioPi1 = 0x1.921FB544p+0;
inline constexpr double MedioPi1Cola = 0x1.0B4611A626331p-34;

// sin r and cos r for |r| <= pi/4.
[[gnu::always_inline]] inline void Nucleo(double r, double& s, double& c) {
    const double z = r * r;
    const double v = z * r;
    const double ps = 8.33333333332248946124e-03 +
                      z * (-1.98412698298579493134e-04 +
                           z * (2.75573137070700676789e-06 +
                                z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)));
    s = r + v * (-1.66666666666666324348e-01 + z * ps);
    const double pc =
        z * (4.16666666666666019037e-02 +
             z * (-1.38888888888741095749e-03 +
                  z * (2.48015872894767294178e-05 +
                       z * (-2.75573143513906633035e-07 +
                            z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
    const double hz = 0.5 * z;
    const double w = 1.0 - hz;
    c = w + (((1.0 - w) - hz) + z * pc);
}

}  // namespace trig_rapida

// sin x and cos x together; inlined, so that a sine and a cosine of one
// argument share their work.
[[gnu::always_inline]] inline void SenoCoseno(double x, double& s, double& c) {
    using namespace trig_rapida;
    if (!(std::fabs(x) <= 1e5)) {
        s = std::sin(x);
        c = std::cos(x);
        return;
    }
    // The nearest whole number by the 1.5 * 2^52 shift: exact below 2^51 in
    // the default rounding, and no call.
    const double n = (x * DosSobrePi + 0x1.8p52) - 0x1.8p52;
    const double r = (x - n * MedioPi1) - n * MedioPi1Cola;
    double sr, cr;
    Nucleo(r, sr, cr);
    switch (static_cast<long>(n) & 3) {
    case 0: s = sr; c = cr; break;
    case 1: s = cr; c = -sr; break;
    case 2: s = -sr; c = -cr; break;
    default: s = -cr; c = sr; break;
    }
}

[[gnu::always_inline]] inline double SenoRapido(double x) {
    double s, c;
    SenoCoseno(x, s, c);
    return s;
}

[[gnu::always_inline]] inline double CosenoRapido(double x) {
    double s, c;
    SenoCoseno(x, s, c);
    return c;
}
