// Sine, cosine and arctangent for the theories' inner loops, inline (the
// library's calls were a third of a chart's time), within a unit or two in the
// last place of the library's values. Sine and cosine reduce by multiples of
// pi/2 in two parts (85 bits of pi/2) and take the classic minimax
// polynomials on [-pi/4, pi/4]; arguments beyond 1e5 radians and non-finite
// ones go to the library. The arctangent reduces to |t| < 7/16 around 0, 1/2,
// 1, 3/2 or infinity and takes the classic odd polynomial. Radians.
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

// Arctangents of 1/2, 1, 3/2 and infinity, each as a sum of two doubles.
inline constexpr double AtanAlto[4] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                                       9.82793723247329054082e-01, 1.57079632679489655800e+00};
inline constexpr double AtanBajo[4] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                                       1.39033110312309984516e-17, 6.12323399573676603587e-17};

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

[[gnu::always_inline]] inline double ArcoTangenteRapida(double x) {
    using namespace trig_rapida;
    const double a = std::fabs(x);
    if (!(a < 0x1p66)) return a >= 0x1p66 ? std::copysign(AtanAlto[3] + AtanBajo[3], x) : x + x;
    if (a < 0x1p-27) return x;
    int id;
    double t;
    if (a < 0.4375) {
        id = -1;
        t = x;
    } else if (a < 0.6875) {
        id = 0;
        t = (2.0 * a - 1.0) / (2.0 + a);
    } else if (a < 1.1875) {
        id = 1;
        t = (a - 1.0) / (a + 1.0);
    } else if (a < 2.4375) {
        id = 2;
        t = (a - 1.5) / (1.0 + 1.5 * a);
    } else {
        id = 3;
        t = -1.0 / a;
    }
    const double z = t * t, w = z * z;
    const double s1 = z * (3.33333333333329318027e-01 +
                           w * (1.42857142725034663711e-01 +
                                w * (9.09088713343650656196e-02 +
                                     w * (6.66107313738753120669e-02 +
                                          w * (4.97687799461593236017e-02 + w * 1.62858201153657823623e-02)))));
    const double s2 = w * (-1.99999999998764832476e-01 +
                           w * (-1.11111104054623557880e-01 +
                                w * (-7.69187620504482999495e-02 +
                                     w * (-5.83357013379057348645e-02 + w * -3.65315727442169155270e-02))));
    if (id < 0) return t - t * (s1 + s2);
    const double r = AtanAlto[id] - ((t * (s1 + s2) - AtanBajo[id]) - t);
    return x < 0 ? -r : r;
}

// The full-circle arctangent of y / x, -pi..pi; a zero x goes to the library.
[[gnu::always_inline]] inline double ArcoTangente2Rapida(double y, double x) {
    if (x > 0) return ArcoTangenteRapida(y / x);
    if (x < 0) return ArcoTangenteRapida(y / x) + std::copysign(0x1.921FB54442D18p+1, y);
    return std::atan2(y, x);
}
