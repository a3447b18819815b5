// Camera, rays and the intersection of each object kind. Arithmetic in
// double precision; vectors are kept in singles.
#include <algorithm>
#include <cmath>

#include "foundations/minimoscuadrados.h"
#include "foundations/utilidades.h"
#include "scenes3d/raytracer/rayos.h"
#include "scenes3d/vectordoble.h"

namespace {

using namespace vector_doble;

// Strict acceptance: nearer than everything before and in front.
bool Aceptado(double t, double cercano) { return t > 0.0 && t < cercano; }

// Cylinder and cone holes; false when the point falls in a hole. u may be set.
bool PasaPatron(const TObjetoEscena& o, const V3& p, double v, double& u) {
    const V3 a = D(o.A);
    const double angulo = ArcoTangenteCompleta(Pe(p, D(o.C)), Pe(p, D(o.B)));
    // The axial position is measured from o.P, not from T0, so the helix phase depends on where
    // the body sits along its axis.
    const double axial = Pe(p, a);
    const double largo = o.T1 - o.T0;
    auto helice = [&] {
        // The phase advances VueltasEnteras periods over the length T1 - T0, which winds the
        // stripes round the axis. The cosine threshold sets their width: FraccionFranjas 0.5 gives
        // threshold 0 and opens half of each period, 0.75 gives 0.5 and opens a third.
        const double q = (o.VueltasEnteras * (largo != 0 ? axial / largo : 0.0) + o.FraccionVueltas) * 2 * M_PI;
        return std::cos(o.FranjasEnteras * angulo - q) > 2 * o.FraccionFranjas - 1;
    };
    switch (o.TipoPatron) {
        case 1:
            // With Franjas = 4, v = 0.1 truncates to 0 and is open, v = 0.3 truncates to 1 and is
            // solid.
            return !(o.Franjas > 0 && Trunc(v * o.Franjas) % 2 == 0);
        case 2:
            // Franjas = 6 opens six slots of 30 degrees along the axis, with solid strips of the
            // same width between them.
            return !(std::cos(o.Franjas * angulo) > 0);
        case 3:
            return !helice();
        case 4:
            // Set before the hole test; with Franjas at 0 the body stays whole and still gets its
            // u.
            u = angulo / (2 * M_PI);
            return !(o.Franjas > 0 && helice());
        default:
            return true;
    }
}

}  // namespace

// The edges are inclusive: columns 0 to 639 give a width of 640 and, by integer division, a centre
// of 319.
void FijarCentroPantalla(TPantallaRayos& p, int izquierda, int derecha, int arriba, int abajo) {
    p.CentroColumna = (izquierda + derecha) / 2;
    p.Ancho = derecha - izquierda + 1;
    p.CentroFila = (arriba + abajo) / 2;
    p.Alto = abajo - arriba + 1;
}

// U and V are the half sides of the screen. W, the eye position, stands perpendicular to both at a
// distance proportional to the half diagonal: lengths 4 and 3 with escala 2 put it 10 away.
void CrearCamara(TCamaraEscena& c, const TVector3& u, const TVector3& v, double escala) {
    c.U = u;
    c.V = v;
    const V3 w = Unit(Pv(D(u), D(v)));
    c.W = S(escala * std::sqrt(Pe(D(u), D(u)) + Pe(D(v), D(v))) * w);
    c.Desplazamiento = TVector3{};
}

// Maps the pixel to about -1..1 on each axis and aims from the eye at that point of the screen.
// The direction is left unnormalised, so t = 1 lies on the screen and t counts in multiples of
// LongitudDireccion. Desplazamiento moves the target point but not the eye.
void ProyectarEnPantalla(const TContextoRayos& ctx, TRayoEscena& rayo, double fila, double columna) {
    const TPantallaRayos& p = ctx.Pantalla;
    const TCamaraEscena& c = ctx.Camara;
    rayo.Fila = fila;
    rayo.Columna = columna;
    const double h = (columna - p.CentroColumna) * 2.0 / std::max(1, p.Ancho);
    const double e = (fila - p.CentroFila) * 2.0 / std::max(1, p.Alto);
    rayo.Origen = c.W;
    const V3 d = h * D(c.U) + e * D(c.V) + D(c.Desplazamiento) - D(c.W);
    rayo.Direccion = S(d);
    rayo.LongitudDireccion = Lon(d);
    rayo.Sombra = rayo.Reflejado = rayo.Transmitido = false;
}

namespace {
// Starts a new ray near the hit at t. The shift is added to t, so its real size scales with the
// length of the parent's direction; the new direction is a unit vector, so distances along the new
// ray are true lengths.
void Secundario(const TVector3& dir, double t, double corrimiento, const TRayoEscena& rayo, TRayoEscena& sec) {
    sec.Fila = rayo.Fila;
    sec.Columna = rayo.Columna;
    sec.Origen = S(D(rayo.Origen) + (t + corrimiento) * D(rayo.Direccion));
    sec.Direccion = S(Unit(D(dir)));
    sec.LongitudDireccion = 1.0;
    sec.Sombra = sec.Reflejado = sec.Transmitido = false;
}
}  // namespace

// Shadow ray: it starts slightly before the surface so that it does not meet the same surface
// again at once. Sombra makes BuscarImpactoCercano pass over objects that cast no shadow.
void RegistrarImpactoA(const TVector3& l, double t, const TRayoEscena& rayo, TRayoEscena& sec) {
    Secundario(l, t, -1e-4, rayo, sec);
    sec.Sombra = true;
}

// Reflected ray, also started on the incoming side; Reflejado hides the objects marked Vampiro
// from it.
void RegistrarImpactoB(const TVector3& r, double t, const TRayoEscena& rayo, TRayoEscena& sec) {
    Secundario(r, t, -1e-4, rayo, sec);
    sec.Reflejado = true;
}

// Transmitted ray, started just past the surface. With razon 1 it goes straight on; otherwise
// Snell's law bends it. n must be a unit vector facing the incoming ray, as BuscarImpactoCercano
// returns it, or the sign of c is wrong.
void RegistrarImpactoC(const TVector3& punto, const TVector3& n, double razon, double t, const TRayoEscena& rayo,
                       TRayoEscena& sec) {
    Secundario(rayo.Direccion, t, 1e-4, rayo, sec);
    sec.Transmitido = true;
    if (razon == 1.0) return;
    const V3 d = D(sec.Direccion), nn = D(n);
    const double c = -Pe(d, nn);
    // k is the squared sine of the refracted angle. At 45 degrees, razon 1.5 gives 2.25 x 0.5 =
    // 1.125, so no refracted ray exists; razon 0.667 gives about 0.22.
    const double k = razon * razon * (1 - c * c);
    V3 nueva;
    if (k < 1.0) {
        nueva = razon * d + (razon * c - std::sqrt(1 - k)) * nn;
    } else {
        // Beyond the critical angle all the light is reflected.
        nueva = d + 2 * c * nn;
    }
    nueva = Unit(nueva);
    sec.Direccion = S(nueva);
    // The origin is taken again from the hit point along the final direction, because a totally
    // reflected ray must start on the incoming side, not past the surface.
    sec.Origen = S(D(punto) + 0.0001 * nueva);
}

// True when at least one limit cuts the point away. Type 1 keeps the open slab D0 < p.Vector < D1,
// type 3 uses a sphere about Vector; other types cut nothing.
bool PuntoRecortado(const TVector3& p, int cuenta, const std::array<TLimiteEscena, MaxLimitesEscena>& limites) {
    for (int i = 0; i < std::min(cuenta, MaxLimitesEscena); ++i) {
        const TLimiteEscena& l = limites[std::size_t(i)];
        if (l.Tipo == 1) {
            const double x = Pe(D(p), D(l.Vector));
            if (!(l.D0 < x && x < l.D1)) return true;
        } else if (l.Tipo == 3) {
            const V3 r = D(p) - D(l.Vector);
            const double q = Pe(r, r);
            // D1 is compared with the squared distance, so a radius of 2 needs D1 = 4. Only the
            // sign of D0 counts: positive keeps the inside, negative the outside, zero cuts
            // nothing.
            if ((l.D0 > 0 && q >= l.D1) || (l.D0 < 0 && q <= l.D1)) return true;
        }
    }
    return false;
}

namespace {
// Tries one root; on acceptance appends the hit.
bool Probar(const TObjetoEscena& o, double t, double cercano, const V3& punto, TImpactos& h, int& n) {
    if (!Aceptado(t, cercano)) return false;
    // A clipped near root is skipped rather than ending the search, so the far root can become the
    // first hit and the inside shows through the cut.
    if (o.NumLimites >= 1 && PuntoRecortado(S(punto), o.NumLimites, o.Limites)) return false;
    if (n >= 2) return false;
    // The slot is reset first; normal, U and V are left for the caller to fill.
    h[std::size_t(n)] = TImpactoEscena{};
    h[std::size_t(n)].T = t;
    h[std::size_t(n)].Punto = S(punto);
    ++n;
    return true;
}
}  // namespace

// The plane is x.P = Distancia, and P need not be a unit vector because its length cancels in t.
// With P = (0,0,1), Distancia 0, origin height 10 and a direction falling 2, t is 5.
bool IntersectarPlano(const TRayoEscena& r, const TObjetoEscena& o, TImpactos& h, int& n, double cercano) {
    n = 0;
    const V3 d = D(r.Direccion), nn = D(o.P), org = D(r.Origen);
    const double den = Pe(d, nn);
    if (den == 0.0) return false;
    const double t = (o.Distancia - Pe(org, nn)) / den;
    if (!Probar(o, t, cercano, org + t * d, h, n)) return false;
    h[0].Normal = o.P;
    return true;
}

// Solves P + a A + b B = origin + t d as three equations in a, b and t. The solver's arrays are
// filled from index 1, hence the i + 1.
bool IntersectarParalelogramo(const TRayoEscena& r, const TObjetoEscena& o, TImpactos& h, int& n, double cercano) {
    n = 0;
    const V3 d = D(r.Direccion), org = D(r.Origen);
    const V3 b = org - D(o.P);
    TMatrizNormal m{};
    TVectorNormal rhs{}, x{};
    const V3 cols[3] = {D(o.A), D(o.B), -1.0 * d};
    for (int i = 0; i < 3; ++i) {
        m[1][std::size_t(i + 1)] = cols[i].x;
        m[2][std::size_t(i + 1)] = cols[i].y;
        m[3][std::size_t(i + 1)] = cols[i].z;
    }
    rhs[1] = b.x;
    rhs[2] = b.y;
    rhs[3] = b.z;
    if (!EliminarGauss(m, rhs, 3, x)) return false;
    const double a = double(x[1]), bb = double(x[2]), t = double(x[3]);
    if (!std::isfinite(a) || !std::isfinite(bb) || !std::isfinite(t)) return false;
    if (!(o.UMin < a && a < o.UMax && o.VMin < bb && bb < o.VMax)) return false;
    const double u = (a - o.UMin) / (o.UMax - o.UMin), v = (bb - o.VMin) / (o.VMax - o.VMin);
    // Either test alone makes a hole, so solid tiles remain where both pass. With FranjasEnteras 4
    // and FraccionFranjas 0.5, u = 0.1 gives 0.4 and is solid in that direction, u = 0.2 gives 0.8
    // and is open.
    if (o.Franjas > 0 &&
        (Frac(o.FranjasEnteras * u) > o.FraccionFranjas || Frac(o.VueltasEnteras * v) > o.FraccionVueltas))
        return false;
    if (!Probar(o, t, cercano, org + t * d, h, n)) return false;
    h[0].Normal = o.C;
    h[0].U = u;
    h[0].V = v;
    return true;
}

// Returns the distance from p to the ray's line and, in s, the ray parameter of the nearest point,
// which may be negative when p lies behind the origin.
double DistanciaPuntoEje(const TRayoEscena& r, const TVector3& p, double& s) {
    // The ray's own direction, as stored: hit points computed from s then lie
    // on the surface to double precision, however far the eye is.
    const V3 d = D(r.Direccion);
    const double dd = Pe(d, d);
    const V3 w = D(p) - D(r.Origen);
    s = dd > 0 ? Pe(w, d) / dd : 0.0;
    return Lon(w - s * d);
}

bool IntersectarEsfera(const TRayoEscena& r, const TObjetoEscena& o, TImpactos& h, int& n, double cercano) {
    n = 0;
    double s = 0.0;
    const double q = DistanciaPuntoEje(r, o.P, s);
    if (q >= o.Radio) return false;
    const V3 d = D(r.Direccion), org = D(r.Origen), c = D(o.P);
    // Half the chord by Pythagoras, divided by the direction's length to turn it into ray
    // parameter: radius 5, q 3 and a direction of length 2 give 4 / 2 = 2.
    const double w = std::sqrt(o.Radio * o.Radio - q * q) / std::max(1e-300, Lon(d));
    // The near root goes first so that h[0] is the nearest accepted hit. From inside the sphere
    // the near root is negative and the far one takes that slot.
    for (double t : {s - w, s + w}) {
        const int antes = n;
        if (!Probar(o, t, cercano, org + t * d, h, n)) continue;
        TImpactoEscena& hit = h[std::size_t(antes)];
        const V3 rel = D(hit.Punto) - c;
        V3 normal = rel;
        if (o.TipoPatron == 4) {
            const double pa = Pe(rel, D(o.A)), pb = Pe(rel, D(o.B)), pc = Pe(rel, D(o.C));
            const double lon = RadianesAGrados(ArcoTangenteCompleta(pb, pa));
            // C is the polar axis: a point along C has latitude 90 and V = 1, one on the equator V
            // = 0.5.
            const double lat = RadianesAGrados(std::atan2(pc, std::hypot(pa, pb)));
            hit.U = lon / 360.0;
            hit.V = (lat + 90.0) / 180.0;
        }
        if (o.Otros.find("orange") != std::string::npos) {
            // The normal must be of unit length before the ripple is added, or the bumps would
            // fade on larger spheres. The ripple follows the hit position in the scene with a
            // period of one unit.
            normal = Unit(normal);
            const V3 p = D(hit.Punto);
            normal = normal + V3{0.3 * std::cos(2 * M_PI * p.x), 0.3 * std::cos(2 * M_PI * p.y),
                                 0.3 * std::cos(2 * M_PI * p.z)};
        }
        hit.Normal = S(normal);
    }
    return n > 0;
}

// Shortest distance between the ray's line and the axis through p along a, with s the ray
// parameter at that place. A ray nearly parallel to the axis gets LejosRayos, which the cylinder
// takes as a miss.
double DistanciaAlEje(const TRayoEscena& r, const TVector3& p, const TVector3& a, double& s) {
    const V3 d = D(r.Direccion), ax = D(a), w0 = D(r.Origen) - D(p);
    const double b = Pe(d, ax), dd = Pe(d, d), aa = Pe(ax, ax);
    const double det = dd * aa - b * b;
    s = 0.0;
    if (std::fabs(det) < 1e-6 || Lon(Pv(d, ax)) < 1e-6) return LejosRayos;
    const double wd = Pe(w0, d), wa = Pe(w0, ax);
    s = (b * wa - aa * wd) / det;
    const double ta = (dd * wa - b * wd) / det;
    return Lon(w0 + s * d - ta * ax);
}

namespace {
// The axial range and the hole pattern of cylinders and cones.
bool CuerpoEje(const TObjetoEscena& o, double t, double cercano, const V3& punto, TImpactos& h, int& n) {
    const V3 p = punto - D(o.P);
    const double l = Pe(p, D(o.A));
    if (!(o.T0 <= l && l <= o.T1)) return false;
    const double v = o.T1 != o.T0 ? (l - o.T0) / (o.T1 - o.T0) : 0.0;
    double u = 0.0;
    // A point in a hole is dropped before it takes a slot, so the far wall can be seen through it.
    if (!PasaPatron(o, p, v, u)) return false;
    if (!Aceptado(t, cercano) || n >= 2) return false;
    if (o.NumLimites >= 1 && PuntoRecortado(S(punto), o.NumLimites, o.Limites)) return false;
    TImpactoEscena& hit = h[std::size_t(n++)];
    hit = TImpactoEscena{};
    hit.T = t;
    hit.Punto = S(punto);
    hit.Axial = l;
    hit.U = u;
    hit.V = v;
    const V3 a = D(o.A);
    // For type 4 the double product is the part of p across the axis, pointing radially. For the
    // cone it is perpendicular to the line from the apex to the point.
    hit.Normal = S(o.Tipo == 4 ? Unit(Pv(a, Pv(p, a))) : Unit(Pv(p, Pv(p, a))));
    return true;
}
}  // namespace

bool IntersectarCuerpoEje(const TRayoEscena& r, const TObjetoEscena& o, TImpactos& h, int& n, double cercano) {
    n = 0;
    double s = 0.0;
    const double q = DistanciaAlEje(r, o.P, o.A, s);
    if (q >= o.Medida) return false;
    const V3 d = D(r.Direccion), org = D(r.Origen);
    const double c = Pe(d, D(o.A));
    // Only the part of the direction across the axis closes in on the wall, so the half chord is
    // divided by that part. This needs o.A to be a unit vector.
    const double w = std::sqrt(o.Medida * o.Medida - q * q) / std::sqrt(std::max(1e-300, Pe(d, d) - c * c));
    for (double t : {s - w, s + w}) CuerpoEje(o, t, cercano, org + t * d, h, n);
    return n > 0;
}

// Uses (p.A)^2 = cos^2 |p|^2 with p measured from the apex and Medida the half angle in degrees.
// The equation describes both halves of the double cone; the T0..T1 test in CuerpoEje picks the
// part that exists.
bool IntersectarCono(const TRayoEscena& r, const TObjetoEscena& o, TImpactos& h, int& n, double cercano) {
    n = 0;
    const V3 d = D(r.Direccion), org = D(r.Origen), ax = D(o.A);
    const double cg = std::cos(o.Medida * M_PI / 180.0);
    const double k = cg * cg;
    const V3 w = org - D(o.P);
    const double da = Pe(d, ax), wa = Pe(w, ax);
    const double a = da * da - k * Pe(d, d);
    const double b = 2 * wa * da - 2 * k * Pe(w, d);
    const double c = wa * wa - k * Pe(w, w);
    double raices[2];
    int nr = 0;
    // A zero leading term means the ray runs parallel to a line of the cone, which leaves a linear
    // equation with one root.
    if (a != 0.0) {
        const double disc = b * b - 4 * a * c;
        if (disc < 0) return false;
        if (disc == 0) {
            raices[nr++] = -b / (2 * a);
        } else {
            const double q = std::sqrt(disc);
            raices[0] = (-b - q) / (2 * a);
            raices[1] = (-b + q) / (2 * a);
            // A negative a reverses the two roots; they must rise so that h[0] is the nearest.
            if (raices[0] > raices[1]) std::swap(raices[0], raices[1]);
            nr = 2;
        }
    } else {
        if (b == 0) return false;
        raices[nr++] = -c / b;
    }
    for (int i = 0; i < nr; ++i) CuerpoEje(o, raices[i], cercano, org + raices[i] * d, h, n);
    return n > 0;
}

// P, A and B serve here as the columns of the matrix, not as a position and axes.
TVector3 MultiplicarMatrizVector(const TObjetoEscena& o, const TVector3& x) {
    return S(double(x.x) * D(o.P) + double(x.y) * D(o.A) + double(x.z) * D(o.B));
}

namespace {
V3 M(const TObjetoEscena& o, const V3& x) { return x.x * D(o.P) + x.y * D(o.A) + x.z * D(o.B); }
// M transposed: the rows dotted with x.
V3 Mt(const TObjetoEscena& o, const V3& x) { return {Pe(D(o.P), x), Pe(D(o.A), x), Pe(D(o.B), x)}; }
}  // namespace

// The surface is x.Mx + C.x + Constante = 0 with x measured from Desplazamiento; M the identity, C
// zero and Constante -1 give the unit sphere.
bool IntersectarCuadrica(const TRayoEscena& r, const TObjetoEscena& o, TImpactos& h, int& n, double cercano) {
    n = 0;
    const V3 d = D(r.Direccion), off = D(o.Desplazamiento), cl = D(o.C);
    const V3 org = D(r.Origen) - off;
    double a = Pe(M(o, d), d);
    double b = Pe(M(o, d), org) + Pe(M(o, org), d) + Pe(cl, d);
    double c = Pe(M(o, org), org) + Pe(cl, org) + o.Constante;
    // Changing every sign keeps the same roots and makes a positive, so that the first root below
    // is the smaller.
    if (a < 0) {
        a = -a;
        b = -b;
        c = -c;
    }
    const double disc = b * b - 4 * a * c;
    if (disc < 0 || a == 0) return false;
    const double q = std::sqrt(disc);
    for (double t : {(-b - q) / (2 * a), (q - b) / (2 * a)}) {
        if (!Aceptado(t, cercano) || n >= 2) continue;
        const V3 p = org + t * d;
        // Limits are tested in the quadric's own coordinates, before the offset is added back,
        // unlike the other kinds.
        if (o.NumLimites >= 1 && PuntoRecortado(S(p), o.NumLimites, o.Limites)) continue;
        TImpactoEscena& hit = h[std::size_t(n++)];
        hit = TImpactoEscena{};
        hit.T = t;
        hit.Punto = S(off + p);
        // The gradient of x.Mx + C.x, right for unsymmetric matrices as well.
        hit.Normal = S(Unit(M(o, p) + Mt(o, p) + cl));
    }
    return n > 0;
}

// With mantener the caller's cercano bounds the search, so only nearer objects count; without it
// the search starts from LejosRayos. On a hit cercano ends as its t. Objeto stays 0 when nothing
// is met, and the other results are then not filled.
TResultadoImpacto BuscarImpactoCercano(bool mantener, const TRayoEscena& rayo, double& cercano,
                                       const TContextoRayos& ctx) {
    if (!mantener) cercano = LejosRayos;
    TResultadoImpacto res;
    TImpactoEscena mejor;
    for (int k = 1; k <= ctx.NumObjetos; ++k) {
        const TObjetoEscena& o = ctx.Objeto(k);
        if (rayo.Sombra && !o.ProyectaSombra) continue;
        if (rayo.Reflejado && o.Vampiro) continue;
        TImpactos h;
        int n = 0;
        bool hay = false;
        switch (o.Tipo) {
            case 1: hay = IntersectarPlano(rayo, o, h, n, cercano); break;
            case 2: hay = IntersectarParalelogramo(rayo, o, h, n, cercano); break;
            case 3: hay = IntersectarEsfera(rayo, o, h, n, cercano); break;
            case 4: hay = IntersectarCuerpoEje(rayo, o, h, n, cercano); break;
            case 5: hay = IntersectarCono(rayo, o, h, n, cercano); break;
            case 6: hay = IntersectarCuadrica(rayo, o, h, n, cercano); break;
            default: break;
        }
        if (hay && n > 0) {
            res.Objeto = k;
            // Lowering cercano makes each later object beat this one strictly, so of two equal
            // hits the lower index stays.
            cercano = h[0].T;
            mejor = h[0];
        }
    }
    if (res.Objeto == 0) return res;
    V3 nn = Unit(D(mejor.Normal));
    // A normal along the ray means the surface is met from behind: Dentro records it and the
    // normal is turned to face the ray, as the refraction code expects.
    if (Pe(nn, D(rayo.Direccion)) > 0) {
        res.Dentro = true;
        nn = -1.0 * nn;
    }
    res.Normal = S(nn);
    res.Punto = mejor.Punto;
    res.U = mejor.U;
    res.V = mejor.V;
    return res;
}
