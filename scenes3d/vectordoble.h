// Three-vectors of doubles for the scene arithmetic: the ray tracer and the
// elastic nets compute in double precision and store in the singles of
// TVector3, converting at both ends with D and S.
#pragma once

#include <cmath>

#include "foundations/vectores.h"

namespace vector_doble {

struct V3 {
    double x = 0, y = 0, z = 0;
};

inline V3 D(const TVector3& v) { return {v.x, v.y, v.z}; }
inline TVector3 S(const V3& v) { return TVector3{float(v.x), float(v.y), float(v.z)}; }
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(double k, V3 a) { return {k * a.x, k * a.y, k * a.z}; }
inline V3& operator+=(V3& a, V3 b) { return a = a + b; }
inline V3& operator-=(V3& a, V3 b) { return a = a - b; }
// Scalar and vector products, length and the unit vector (a zero vector stays zero).
inline double Pe(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 Pv(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Lon(V3 a) { return std::sqrt(Pe(a, a)); }
inline V3 Unit(V3 a) {
    const double l = Lon(a);
    return l > 0 ? (1.0 / l) * a : a;
}

}  // namespace vector_doble
