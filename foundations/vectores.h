// Shared small mathematics: angle conversion and reduction, a full-circle
// arctangent and the inverse functions built on it, spherical <-> cartesian
// conversion, arithmetic on three-vectors of singles and four-vectors of
// doubles, and a few geometric constructions.
//
// Angles are degrees unless the routine's name says radians. Longitudes run
// counter-clockwise from +x in the x-y plane; latitudes from that plane toward +z.
// Vector arithmetic runs in extended precision (long double); each TVector3
// component is rounded to single only when stored. Results go into a
// caller-supplied vector, which may be one of the inputs. Nothing allocates.
#pragma once

#include <cstdint>

// pi and 2 pi in full extended precision.
inline constexpr long double PiExtendido = 3.14159265358979323846264338327950288L;
inline constexpr long double DosPiExtendido = 2.0L * PiExtendido;

struct TVector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct TVector4 {
    double x = 0.0, y = 0.0, z = 0.0, w = 0.0;
};

// Output of CirculoMaximo: both arrays are indexed from 1 (element 0 unused).
struct TPuntosCirculo {
    std::int32_t Cuenta = 0;
    float Latitudes[97] = {};   // degrees
    float Longitudes[97] = {};  // degrees
};
inline constexpr int MaxPuntosCirculo = 96;

// Set by every NormalizarVector call: true when the vector's length was not zero.
extern bool NormaNoNula;
// Set by every NormalizarVector4 call to the length it found.
extern double LongitudUltimoVector4;

// ---- Angle conversion and reduction ----------------------------------------

double GradosARadianes(double x);
double RadianesAGrados(double x);
// NormalizarGrados for an angle outside [0, 360).
double ReducirGradosFuera(double x);
// Degrees reduced to [0, 360] (-1e-20 comes out as 360: the sum rounds to 360).
// The chart engine reduces every angle it stores; most arrive within the
// circle, so that test is inline.
inline double NormalizarGrados(double x) { return x >= 0.0 && x < 360.0 ? x : ReducirGradosFuera(x); }
// Same reduction as NormalizarGrados, under the name the orbit routines use.
inline double Normalizar360(double x) { return NormalizarGrados(x); }
// Degrees reduced to (-180, 180].
double Normalizar180(double x);
// NormalizarGrados(x), less 360 when above 180: (-180, 180].
double DiferenciaAngular180(double x);
// Radians reduced to [0, 2 pi].
double NormalizarRadianes(double x);

// ---- Inverse functions -------------------------------------------------------

// Angle of the point (x, y) in radians, in [0, 2 pi]. x == 0 or
// |x| < 1e-14 |y| gives pi/2 for y >= 0 and 3 pi/2 for y < 0, so (0, 0) is pi/2.
double ArcoTangenteCompleta(double y, double x);
// arcsin in radians: [0, pi/2] for x >= 0, [3 pi/2, 2 pi) for x < 0.
// Callers pass |x| <= 1; a value a rounding error beyond 1 gives pi/2 (3 pi/2).
double ArcoSenoRadianes(double x);
// arccos in degrees, [0, 180]; x is clamped to [-1, 1] first.
double ArcoCosenoGrados(double x);
// arccos in radians, (0, pi) for |x| < 1 (0 and pi at the ends).
double ArcoCosenoRadianes(double x);

// ---- Spherical and cartesian coordinates -----------------------------------------

// v = (r cos lat cos lon, r cos lat sin lon, r sin lat); lon, lat in degrees.
void EsfericasACartesianas(TVector3& v, double lon, double lat, double r);
// rh = sqrt(x^2 + y^2); lon in [0, 360], lat in [-90, 90], degrees.
void CartesianasAEsfericas(double& lat, double& lon, double& rh, double x, double y, double z);
// As CartesianasAEsfericas, and r = sqrt(x^2 + y^2 + z^2).
void CartesianasAEsfericasConRadio(double& lat, double& lon, double& rh,
                                   double x, double y, double z, double& r);

// ---- Three-vector arithmetic ---------------------------------------------------

TVector3& AsignarVector(TVector3& v, double x, double y, double z);
void SumarVectores(const TVector3& a, const TVector3& b, TVector3& out);     // a + b
void RestarVectores(const TVector3& a, const TVector3& b, TVector3& out);    // b - a
// c = a x b on six doubles.
void ProductoVectorialComponentes(double a1, double a2, double a3,
                                  double b1, double b2, double b3,
                                  double& c1, double& c2, double& c3);
void ProductoVectorial(const TVector3& a, const TVector3& b, TVector3& out); // a x b
double ProductoEscalar(const TVector3& a, const TVector3& b);
double LongitudVector(const TVector3& v);
double DistanciaEntrePuntos(const TVector3& a, const TVector3& b);          // |a - b|
// Length of the component-wise product of w with (b - c).
double DistanciaPonderada(const TVector3& w, const TVector3& b, const TVector3& c);
void EscalarVector(TVector3& v, double r);                                   // v = r v
// out = r1 v1 + r2 v2.
void CombinarVectores(const TVector3& v1, const TVector3& v2, TVector3& out, double r1, double r2);
// out = r1 p + r2 q + r3 s.
void CombinarTresVectores(TVector3& out, const TVector3& p, const TVector3& q,
                          double r1, double r2, double r3, const TVector3& s);
// out = (u.a, v.a, w.a): coordinates of a in the basis u, v, w.
void ProyectarEnBase(const TVector3& u, const TVector3& v, const TVector3& w,
                     const TVector3& a, TVector3& out);
// Divides v by its length; sets NormaNoNula (false and v unchanged for a zero vector).
void NormalizarVector(TVector3& v);
// Divides v by its length when that is not zero; no flag.
void NormalizarVectorSimple(TVector3& v);
// L = |v|; v divided by L when L is not zero.
void NormalizarVectorConLongitud(TVector3& v, double& L);
// Rotates v in place by the angle (cosine c, sine s) about axis 'x', 'y' or 'z';
// any other letter leaves v unchanged.
void RotarEnEje(char eje, TVector3& v, double c, double s);

// ---- Four-vector arithmetic ------------------------------------------------------

void RestarVectores4(const TVector4& a, const TVector4& b, TVector4& out);   // b - a
double ProductoEscalar4(const TVector4& a, const TVector4& b);
void CombinarVectores4(const TVector4& v1, const TVector4& v2, TVector4& out, double r1, double r2);
// Divides v by its length when not zero; the length goes to LongitudUltimoVector4.
void NormalizarVector4(TVector4& v);

// ---- Geometric constructions ---------------------------------------------------------

// out = unit vector perpendicular to v and pista. While v x pista is zero,
// pista is replaced by random vectors (shared generator). A zero v has no
// perpendicular: out is then the zero vector.
void BuscarPerpendicular(const TVector3& v, TVector3& pista, TVector3& out);
// a, b perpendicular to eje (b unit; a unit when eje is). A zero eje gets z = 1 in place.
void BasePerpendicular(TVector3& a, TVector3& b, TVector3& eje);
// Frame of the plane with ascending node at longitude omega and inclination i
// (degrees): polo its pole, nodo toward the node, tercero = nodo x polo.
void CalcularBaseLocal(TVector3& polo, TVector3& nodo, TVector3& tercero, double omega, double i);
// a = unit vector at (lat1, lon1); b = a x (unit vector at (lat2, lon2)), unit; c = b x a.
void CalcularBaseDeDosDirecciones(TVector3& a, TVector3& b, TVector3& c,
                                  double lon1, double lat1, double lon2, double lat2);
// The direction (lat, lon) expressed in the frame (ejeZ, ejeX, ejeY), degrees out.
void CoordenadasEnBase(const TVector3& ejeZ, const TVector3& ejeX, const TVector3& ejeY,
                       double lon, double lat, double& lonSal, double& latSal);
// Closest points of the lines p1 + s d1 and p2 + t d2 and their distance.
void PuntosMasCercanos(const TVector3& p1, const TVector3& d1, const TVector3& p2, const TVector3& d2,
                       TVector3& enLinea1, TVector3& enLinea2, double& distancia);
// Direction (normalised) of the point where the segment a-b meets the plane
// through the origin with normal n; a segment parallel to the plane gives b unchanged.
void InterseccionConPlano(const TVector3& a, const TVector3& b, const TVector3& n, TVector3& out);
// Angle of w in the u-v plane, degrees in [0, 360].
double AnguloEnPlano(const TVector3& u, const TVector3& v, const TVector3& w);
// Rotates x in place within the orthonormal frame u, v, w by the angle
// (cosine c, sine s) in the u-v plane.
void GirarVector(const TVector3& u, const TVector3& v, const TVector3& w, TVector3& x, double c, double s);
// The great circle whose pole is at (lat, lon) degrees, as n points (at most 96;
// none for n <= 0) from a random start (shared generator).
void CirculoMaximo(int n, TPuntosCirculo& out, double lat, double lon);
