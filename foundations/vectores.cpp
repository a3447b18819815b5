/*
 * Supplies stateless arithmetic on angles, directions and vectors, apart from two globals that
 * record the outcome of the latest normalisation. Sums and products are formed in long double and
 * narrowed at the end. Three-vector results pass through Guardar, whose arguments are complete
 * before the first component is written, so results can overwrite inputs. Directions go from
 * degrees to unit vectors through EsfericasACartesianas, are combined with dot and cross products,
 * and return to degrees through CartesianasAEsfericas, with Atan2Completa choosing the quadrant.
 * The searches for a perpendicular draw from the shared random generator or step through fixed
 * candidates, each with a cap on the tries.
 */
#include "foundations/vectores.h"

#include <cmath>

#include "platform/aleatorio.h"

// One flag serves the whole program, so read it straight after the call it concerns.
// InterseccionConPlano also changes it, because it ends with NormalizarVector.
bool NormaNoNula = false;
double LongitudUltimoVector4 = 0.0;

namespace {

using Real = long double;

constexpr Real kGrado = PiExtendido / 180.0L;

// Reduces to [0, periodo]; fmodl is exact, so a huge argument cannot leave a
// value that the correcting loops would chase for ever.
Real Reducir(Real x, Real periodo) {
    // fmod keeps the sign of x, so its result lies strictly between -periodo and periodo and one
    // addition is enough for a negative one. A tiny negative remainder can round up to periodo
    // itself, which the strict test below leaves alone. NaN fails both loop tests and is returned.
    x = std::fmod(x, periodo);
    while (x < 0) x += periodo;
    while (x > periodo) x -= periodo;
    return x;
}

Real Producto(const TVector3& a, const TVector3& b) {
    return Real(a.x) * b.x + Real(a.y) * b.y + Real(a.z) * b.z;
}

void Guardar(TVector3& v, Real x, Real y, Real z) {
    v.x = static_cast<float>(x);
    v.y = static_cast<float>(y);
    v.z = static_cast<float>(z);
}

// The components are finished in locals before out is written, so out may be a or b. They are
// narrowed twice, from long double to double and then to single.
void Cruz(const TVector3& a, const TVector3& b, TVector3& out) {
    double c1, c2, c3;
    ProductoVectorialComponentes(a.x, a.y, a.z, b.x, b.y, b.z, c1, c2, c3);
    Guardar(out, c1, c2, c3);
}

void Unitario(TVector3& v, double lon, double lat) { EsfericasACartesianas(v, lon, lat, 1.0); }

// Extended-precision arctangent over the whole circle (see ArcoTangenteCompleta).
Real Atan2Completa(Real y, Real x) {
    // Handles the vertical direction before dividing by x. The constant is three quarters of a
    // turn in radians.
    if (x == 0 || std::fabs(x) < 1e-14L * std::fabs(y)) {
        return y >= 0 ? PiExtendido / 2 : 4.71238898038469L;
    }
    Real t = std::atan(y / x);
    // atan covers only the right half-plane, so the signs of x and y pick the correction. For (x,
    // y) = (-1, -1) it gives pi/4, and adding pi makes 5 pi/4; for (1, -1) it gives -pi/4, and a
    // full turn makes 7 pi/4.
    if (x < 0) t += PiExtendido;
    else if (y < 0) t += DosPiExtendido;
    return t;
}

}  // namespace

// ---- Angles -----------------------------------------------------------------------

double GradosARadianes(double x) { return static_cast<double>(x * kGrado); }
double RadianesAGrados(double x) { return static_cast<double>(x / kGrado); }

namespace {

// Below this size a degree value is a multiple of at most 1/8 and its whole
// turns (a whole number times 360) are exact in double.
constexpr double LimiteResto360 = 1e15;

// fmod(x, 360) for 0 <= x < LimiteResto360, without the library remainder:
// x and k * 360 are multiples of x's last unit, so x - k * 360 is exact;
// one step more or less mends a quotient k rounded across a whole number.
double Resto360(double x) {
    // Truncation gives the whole turns: 725 yields k = 2 and a remainder of 5. Below the limit k
    // stays under 3e12, well inside long long.
    const double k = static_cast<double>(static_cast<long long>(x * (1.0 / 360.0)));
    double r = x - 360.0 * k;
    if (r < 0.0)
        r += 360.0;
    else if (r >= 360.0)
        r -= 360.0;
    return r;
}

}  // namespace

double ReducirGradosFuera(double x) {
    // The same remainder as fmod, sign of zero included.
    double r = std::fabs(x) < LimiteResto360 ? (x < 0.0 ? -Resto360(-x) : Resto360(x)) : std::fmod(x, 360.0);
    if (r < 0.0) r += 360.0;
    return r;
}

double Normalizar180(double x) {
    // A difference of two angles of the circle, the usual argument, needs no
    // long-double remainder: each branch gives what the reduction below gives.
    // Between -1/8 and 0 the sum with 360 rounds in long double, and -360,
    // -180 and 360 keep their own results there.
    if (x >= 0.0) {
        // 180 is kept while anything just above it turns negative: 270 becomes -90. The mirrored
        // branch below turns -270 into 90.
        if (x <= 180.0) return x;
        if (x < 360.0) return x - 360.0;
    } else if (x > -360.0) {
        if (x < -180.0) return x + 360.0;
        if (x > -180.0 && x <= -0.125) return x;
    }
    // -180 arrives here and comes out as +180, so the two names of the opposite point give one
    // result.
    Real r = Reducir(x, 360.0L);
    if (r > 180) r -= 360;
    return static_cast<double>(r);
}

double DiferenciaAngular180(double x) {
    double r = NormalizarGrados(x);
    // Gives the short way round: 350 - 10 = 340 becomes -20, and 10 - 350 = -340 is first reduced
    // to 20 and stays.
    if (r > 180.0) r -= 360.0;
    return r;
}

double NormalizarRadianes(double x) {
    Real r = x;
    if (std::fabs(r) < 1e15L) {
        // Taking away the nearest whole number of turns leaves about -pi to pi, and the loop below
        // lifts negatives by one turn. For x = 4 the quotient 0.64 rounds to 1, leaving -2.28,
        // which returns to 4.
        r -= DosPiExtendido * std::nearbyint(r / DosPiExtendido);
    } else {
        // With so many turns the rounded product above would lose the angle, whereas fmod's
        // remainder is exact for the stored period.
        r = std::fmod(r, DosPiExtendido);
    }
    while (r < 0) r += DosPiExtendido;
    while (r > DosPiExtendido) r -= DosPiExtendido;
    return static_cast<double>(r);
}

double ArcoTangenteCompleta(double y, double x) { return static_cast<double>(Atan2Completa(y, x)); }

double ArcoSenoRadianes(double x) {
    // A caller's |x| may exceed 1 by a rounding error; the root is kept real.
    Real c = 1.0L - Real(x) * x;
    // The root is the matching cosine and never negative, so a negative x lands in the fourth
    // quadrant: -0.5 gives 11 pi/6, not -pi/6.
    return ArcoTangenteCompleta(x, static_cast<double>(std::sqrt(c > 0 ? c : 0)));
}

double ArcoCosenoGrados(double x) {
    if (x > 1.0) x = 1.0;
    if (x < -1.0) x = -1.0;
    Real s = std::sqrt(1.0L - Real(x) * x);
    // s is not negative, so the full-circle angle stays in the upper half: x = -0.5 gives atan =
    // -60 degrees, and the half turn added for negative x makes 120.
    return static_cast<double>(Atan2Completa(s, x) / kGrado);
}

double ArcoCosenoRadianes(double x) {
    Real c = 1.0L - Real(x) * x;
    Real s = std::sqrt(c > 0 ? c : 0);
    // At x = 1 or -1 the root s is zero and the quotient is a signed infinity. Its arctangent is
    // plus or minus pi/2, which gives exactly the end values 0 and pi.
    return static_cast<double>(PiExtendido / 2 - std::atan(Real(x) / s));
}

// ---- Spherical and cartesian ------------------------------------------------------------

void EsfericasACartesianas(TVector3& v, double lon, double lat, double r) {
    Real lo = lon * kGrado, la = lat * kGrado;
    Real rc = r * std::cos(la);
    Guardar(v, rc * std::cos(lo), rc * std::sin(lo), r * std::sin(la));
}

void CartesianasAEsfericas(double& lat, double& lon, double& rh, double x, double y, double z) {
    Real h = std::sqrt(Real(x) * x + Real(y) * y);
    rh = static_cast<double>(h);
    lon = static_cast<double>(Atan2Completa(y, x) / kGrado);
    Real la = Atan2Completa(z, h) / kGrado;
    // h is never negative, so the angle is either 0 to 90 or, for negative z, 270 to 360. The
    // latter is brought below zero: z = -1 with h = 1 gives 315, hence -45. At the origin both
    // latitude and longitude come out as 90.
    if (la > 180) la -= 360;
    lat = static_cast<double>(la);
}

void CartesianasAEsfericasConRadio(double& lat, double& lon, double& rh,
                                   double x, double y, double z, double& r) {
    CartesianasAEsfericas(lat, lon, rh, x, y, z);
    r = static_cast<double>(std::sqrt(Real(x) * x + Real(y) * y + Real(z) * z));
}

// ---- Three-vectors -----------------------------------------------------------------------

TVector3& AsignarVector(TVector3& v, double x, double y, double z) {
    Guardar(v, x, y, z);
    return v;
}

void SumarVectores(const TVector3& a, const TVector3& b, TVector3& out) {
    Guardar(out, Real(a.x) + b.x, Real(a.y) + b.y, Real(a.z) + b.z);
}

void RestarVectores(const TVector3& a, const TVector3& b, TVector3& out) {
    Guardar(out, Real(b.x) - a.x, Real(b.y) - a.y, Real(b.z) - a.z);
}

void ProductoVectorialComponentes(double a1, double a2, double a3,
                                  double b1, double b2, double b3,
                                  double& c1, double& c2, double& c3) {
    Real r1 = Real(a2) * b3 - Real(a3) * b2;
    Real r2 = Real(a3) * b1 - Real(a1) * b3;
    Real r3 = Real(a1) * b2 - Real(a2) * b1;
    c1 = static_cast<double>(r1);
    c2 = static_cast<double>(r2);
    c3 = static_cast<double>(r3);
}

void ProductoVectorial(const TVector3& a, const TVector3& b, TVector3& out) { Cruz(a, b, out); }

double ProductoEscalar(const TVector3& a, const TVector3& b) { return static_cast<double>(Producto(a, b)); }

double LongitudVector(const TVector3& v) { return static_cast<double>(std::sqrt(Producto(v, v))); }

double DistanciaEntrePuntos(const TVector3& a, const TVector3& b) {
    Real dx = Real(a.x) - b.x, dy = Real(a.y) - b.y, dz = Real(a.z) - b.z;
    return static_cast<double>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

double DistanciaPonderada(const TVector3& w, const TVector3& b, const TVector3& c) {
    // The weights act on each axis before squaring, so w = (1, 1, 0) measures the distance within
    // the x-y plane.
    Real dx = w.x * (Real(b.x) - c.x), dy = w.y * (Real(b.y) - c.y), dz = w.z * (Real(b.z) - c.z);
    return static_cast<double>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

void EscalarVector(TVector3& v, double r) { Guardar(v, r * Real(v.x), r * Real(v.y), r * Real(v.z)); }

void CombinarVectores(const TVector3& v1, const TVector3& v2, TVector3& out, double r1, double r2) {
    Guardar(out, Real(r1) * v1.x + Real(r2) * v2.x, Real(r1) * v1.y + Real(r2) * v2.y,
            Real(r1) * v1.z + Real(r2) * v2.z);
}

void CombinarTresVectores(TVector3& out, const TVector3& p, const TVector3& q,
                          double r1, double r2, double r3, const TVector3& s) {
    Guardar(out, Real(r1) * p.x + Real(r2) * q.x + Real(r3) * s.x,
            Real(r1) * p.y + Real(r2) * q.y + Real(r3) * s.y,
            Real(r1) * p.z + Real(r2) * q.z + Real(r3) * s.z);
}

void ProyectarEnBase(const TVector3& u, const TVector3& v, const TVector3& w,
                     const TVector3& a, TVector3& out) {
    Guardar(out, Producto(u, a), Producto(v, a), Producto(w, a));
}

void NormalizarVector(TVector3& v) {
    // Cleared first so that a zero vector, which skips the block below, leaves it false.
    NormaNoNula = false;
    double L = static_cast<double>(std::sqrt(Producto(v, v)));
    if (L != 0.0) {
        NormaNoNula = true;
        Guardar(v, v.x / Real(L), v.y / Real(L), v.z / Real(L));
    }
}

void NormalizarVectorSimple(TVector3& v) {
    // The square of even the smallest single is representable here, so a zero length means that
    // all three components are zero.
    Real L = std::sqrt(Producto(v, v));
    if (L != 0) Guardar(v, v.x / L, v.y / L, v.z / L);
}

void NormalizarVectorConLongitud(TVector3& v, double& L) {
    Real l = std::sqrt(Producto(v, v));
    L = static_cast<double>(l);
    if (l != 0) Guardar(v, v.x / l, v.y / l, v.z / l);
}

void RotarEnEje(char eje, TVector3& v, double c, double s) {
    Real x = v.x, y = v.y, z = v.z;
    switch (eje) {
        case 'z': Guardar(v, c * x - s * y, s * x + c * y, z); break;
        case 'x': Guardar(v, x, c * y - s * z, s * y + c * z); break;
        // A positive angle turns +x toward +z here: with c = 0 and s = 1, (1, 0, 0) becomes (0, 0,
        // 1). That is opposite to the right-hand rule about +y, while the 'z' and 'x' cases follow
        // it for their axes.
        case 'y': Guardar(v, c * x - s * z, y, s * x + c * z); break;
        default: break;
    }
}

// ---- Four-vectors -----------------------------------------------------------------------

void RestarVectores4(const TVector4& a, const TVector4& b, TVector4& out) {
    out = {b.x - a.x, b.y - a.y, b.z - a.z, b.w - a.w};
}

double ProductoEscalar4(const TVector4& a, const TVector4& b) {
    return static_cast<double>(Real(a.x) * b.x + Real(a.y) * b.y + Real(a.z) * b.z + Real(a.w) * b.w);
}

void CombinarVectores4(const TVector4& v1, const TVector4& v2, TVector4& out, double r1, double r2) {
    TVector4 r;
    r.x = static_cast<double>(Real(r1) * v1.x + Real(r2) * v2.x);
    r.y = static_cast<double>(Real(r1) * v1.y + Real(r2) * v2.y);
    r.z = static_cast<double>(Real(r1) * v1.z + Real(r2) * v2.z);
    r.w = static_cast<double>(Real(r1) * v1.w + Real(r2) * v2.w);
    out = r;
}

void NormalizarVector4(TVector4& v) {
    Real L = std::sqrt(Real(v.x) * v.x + Real(v.y) * v.y + Real(v.z) * v.z + Real(v.w) * v.w);
    // Stored before the zero test, so a caller can recognise a zero vector by a length of 0.
    LongitudUltimoVector4 = static_cast<double>(L);
    if (L != 0) {
        v.x = static_cast<double>(v.x / L);
        v.y = static_cast<double>(v.y / L);
        v.z = static_cast<double>(v.z / L);
        v.w = static_cast<double>(v.w / L);
    }
}

// ---- Geometric constructions ---------------------------------------------------------------

void BuscarPerpendicular(const TVector3& v, TVector3& pista, TVector3& out) {
    TVector3 n;
    Cruz(v, pista, n);
    NormalizarVectorSimple(n);
    // A zero (or unusable) v has no perpendicular: stop rather than draw for ever.
    for (int intento = 0; !(Producto(n, n) > 0.5L) && intento < 1000; ++intento) {
        AsignarVector(pista, Random(), Random(), Random());
        Cruz(v, pista, n);
        NormalizarVectorSimple(n);
    }
    if (!(Producto(n, n) > 0.5L)) n = TVector3{};
    out = n;
}

void BasePerpendicular(TVector3& a, TVector3& b, TVector3& eje) {
    if (eje.x == 0.0f && eje.y == 0.0f && eje.z == 0.0f) eje.z = 1.0f;
    // A tiny or non-finite axis would keep the search going for ever; the cap
    // leaves the last candidate.
    for (long k = 1; k <= 100000; ++k) {
        // Vectors (1, k, k^2) for different k are never parallel, so an axis can line up with at
        // most one of them. Their growth also helps a short axis pass the length test: (0, 0,
        // 0.001) passes at k = 317.
        AsignarVector(a, 1.0, double(k), double(k) * double(k));
        Cruz(eje, a, b);
        if (Producto(b, b) > 0.1L) break;
    }
    NormalizarVectorSimple(b);
    // This order makes a, b, eje right-handed. For eje = (0, 0, 1), k = 1 gives b = (-0.707,
    // 0.707, 0) and then a = (0.707, 0.707, 0). Because b is unit and perpendicular to eje, a
    // takes the length of eje.
    Cruz(b, eje, a);
}

void CalcularBaseLocal(TVector3& polo, TVector3& nodo, TVector3& tercero, double omega, double i) {
    // The pole lies 90 degrees behind the node in longitude and i degrees from +z. With omega = 90
    // and i = 90, polo is (1, 0, 0) and nodo is (0, 1, 0).
    Real om = NormalizarGrados(omega - 90.0) * kGrado;
    Real inc = i * kGrado;
    Guardar(polo, std::sin(inc) * std::cos(om), std::sin(inc) * std::sin(om), std::cos(inc));
    Real no = omega * kGrado;
    Guardar(nodo, std::cos(no), std::sin(no), 0);
    // The operand order points tercero against the direction of motion at the node: in the example
    // above it is (0, 0, -1).
    Cruz(nodo, polo, tercero);
}

void CalcularBaseDeDosDirecciones(TVector3& a, TVector3& b, TVector3& c,
                                  double lon1, double lat1, double lon2, double lat2) {
    TVector3 d2;
    Unitario(a, lon1, lat1);
    Unitario(d2, lon2, lat2);
    Cruz(a, d2, b);
    NormalizarVectorSimple(b);
    // a and b are unit and perpendicular, so c needs no normalising; it lies in the plane of the
    // two directions, on the side of the second. Longitudes 0 and 90 on the equator give b = +z
    // and c = +y. Two identical directions leave b and c zero.
    Cruz(b, a, c);
}

void CoordenadasEnBase(const TVector3& ejeZ, const TVector3& ejeX, const TVector3& ejeY,
                       double lon, double lat, double& lonSal, double& latSal) {
    TVector3 d;
    Unitario(d, lon, lat);
    double rh;
    // ejeZ acts as the pole of the new latitudes and ejeX as the zero of longitude. The callee
    // takes latitude before longitude, the reverse of this function's own outputs.
    CartesianasAEsfericas(latSal, lonSal, rh, static_cast<double>(Producto(d, ejeX)),
                          static_cast<double>(Producto(d, ejeY)), static_cast<double>(Producto(d, ejeZ)));
}

void PuntosMasCercanos(const TVector3& p1, const TVector3& d1, const TVector3& p2, const TVector3& d2,
                       TVector3& enLinea1, TVector3& enLinea2, double& distancia) {
    Real a = Producto(d1, d1), b = Producto(d2, d2), c = Producto(d1, d2);
    TVector3 w;
    RestarVectores(p1, p2, w);
    Real e = Producto(d1, w), f = Producto(d2, w);
    // D is minus the squared length of d1 x d2, so it approaches zero as the lines become
    // parallel. For unit directions the limit below corresponds to an angle of about 3e-5 radians.
    Real D = c * c - a * b;
    TVector3 q1 = p1, q2 = p2, u1 = d1, u2 = d2;  // inputs may alias the outputs
    if (std::fabs(D) < 1e-9L) {
        enLinea2 = q2;
        // A zero d1 has no direction to move along: its foot is p1 itself.
        Real s = a > 0 ? e / std::sqrt(a) : 0;
        CombinarVectores(q1, u1, enLinea1, 1.0, static_cast<double>(s));
    } else {
        // Solves the two conditions that the joining segment be perpendicular to both lines. For
        // p1 = 0, d1 = (1, 0, 0), p2 = (3, 0, 2), d2 = (0, 1, 0): e = 3, f = 0, D = -1, so the
        // parameters are 3 and 0 and the distance is 2.
        CombinarVectores(q1, u1, enLinea1, 1.0, static_cast<double>((c * f - b * e) / D));
        CombinarVectores(q2, u2, enLinea2, 1.0, static_cast<double>((a * f - c * e) / D));
    }
    distancia = DistanciaEntrePuntos(enLinea1, enLinea2);
}

void InterseccionConPlano(const TVector3& a, const TVector3& b, const TVector3& n, TVector3& out) {
    Real ka = Producto(a, n), kb = Producto(b, n);
    if (std::fabs(kb - ka) < 1e-9L) {
        // This path does not normalise and leaves NormaNoNula as it was.
        out = b;
        return;
    }
    // q is the weight of a that cancels the component along n: ka = -1 and kb = 3 give q = 3/4,
    // and 3/4 * -1 + 1/4 * 3 = 0. When both ends lie on one side, q falls outside 0 to 1 and the
    // point is on the line beyond the segment.
    Real q = kb / (kb - ka);
    Guardar(out, q * a.x + (1 - q) * b.x, q * a.y + (1 - q) * b.y, q * a.z + (1 - q) * b.z);
    NormalizarVector(out);
}

double AnguloEnPlano(const TVector3& u, const TVector3& v, const TVector3& w) {
    return static_cast<double>(Atan2Completa(Producto(v, w), Producto(u, w)) / kGrado);
}

void GirarVector(const TVector3& u, const TVector3& v, const TVector3& w, TVector3& x, double c, double s) {
    // Splits x into frame coordinates, turns the first two and rebuilds the vector; the part along
    // w is untouched. The frame must be orthonormal or the rebuilt vector is distorted. With c = 0
    // and s = 1, u becomes v.
    Real xu = Producto(x, u), xv = Producto(x, v), xw = Producto(x, w);
    Real a = static_cast<float>(c * xu - s * xv);
    Real b = static_cast<float>(s * xu + c * xv);
    Guardar(x, a * u.x + b * v.x + xw * w.x, a * u.y + b * v.y + xw * w.y, a * u.z + b * v.z + xw * w.z);
}

void CirculoMaximo(int n, TPuntosCirculo& out, double lat, double lon) {
    // The arrays hold indices 1 to 96, so a larger n would write past them. With n at or below
    // zero the random draws still happen and only the point loop is skipped.
    if (n > MaxPuntosCirculo) n = MaxPuntosCirculo;
    if (n < 0) n = 0;
    TVector3 polo, q, e1, e2;
    Unitario(polo, lon, lat);
    // A random start: the pole is a unit vector, so a usable q comes within a
    // few draws; the cap only stops a non-finite pole from spinning for ever.
    for (int intento = 0; intento < 10000; ++intento) {
        double r1 = Random(), r2 = Random();
        Unitario(q, r2 * 360.0, (r1 - 1.0) * 180.0);
        Cruz(polo, q, e1);
        // polo and q are unit vectors, so this is the squared sine of their angle: q must be more
        // than about 18 degrees from the pole and from its opposite.
        if (Producto(e1, e1) > 0.1L) break;
    }
    NormalizarVectorSimple(e1);
    Cruz(polo, e1, e2);
    NormalizarVectorSimple(e2);
    for (int k = 1; k <= n; ++k) {
        // The last step is a full turn, so the starting direction e1 is stored at index n: n = 4
        // gives 90, 180, 270 and 360 degrees. Points advance counter-clockwise seen from the pole.
        Real ang = DosPiExtendido * k / n;
        TVector3 p;
        CombinarVectores(e1, e2, p, static_cast<double>(std::cos(ang)), static_cast<double>(std::sin(ang)));
        double la, lo, rh;
        CartesianasAEsfericas(la, lo, rh, p.x, p.y, p.z);
        out.Latitudes[k] = static_cast<float>(la);
        out.Longitudes[k] = static_cast<float>(lo);
    }
    // Entries above n keep whatever they held before, so readers must stop at Cuenta.
    out.Cuenta = n;
}
