/*
 * Paints a scene of astrological scale bars, either cylinders seen in perspective or flat rings,
 * one pixel at a time. GenerarEspiral asks for a type, and ConstruirEscena turns it into bars with
 * planet bands in the shared EscenaEspiral. ColorEspiral then aims a ray through a pixel, stores
 * where it meets each bar, and colours the nearest accepted hit with hue, degree ticks and glyphs.
 * The scene must be built before pixels are asked for, and the picture size comes from
 * RegistroPatron. Rays and hits are kept in the scene itself, so two pixels cannot be worked out
 * at the same time.
 */
#include "experiments/espiral.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "experiments/archivosexp.h"
#include "experiments/patrones.h"
#include "experiments/semillas.h"
#include "foundations/colores.h"
#include "foundations/mapaglifos.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"

TEscenaEspiral EscenaEspiral;
// Supplies the canvas on which glyphs are drawn. While it is empty, or when it returns null, the
// scene is still painted, but without sign or planet ink.
std::function<std::unique_ptr<LienzoImagen>(int ancho, int alto)> FabricaMapaGlifo;

namespace {

constexpr double Pi = 3.14159265358979323846;
// Glyph bitmap sizes in pixels. GlifoSigno spreads a 30 degree sector over AnchoSigno columns and
// the band's height over AltoSigno rows.
constexpr int AnchoSigno = 140, AltoSigno = 100, LadoPlaneta = 90;

// Keeps the sign of x: Frac(-0.25) is -0.25, so an angle that may be negative has to be wrapped
// some other way.
double Frac(double x) { return x - std::trunc(x); }

TVector3 Vec(double x, double y, double z) {
    TVector3 v;
    AsignarVector(v, x, y, z);
    return v;
}

// a - b.
TVector3 Menos(const TVector3& a, const TVector3& b) {
    TVector3 r;
    RestarVectores(b, a, r);
    return r;
}

// u turned about the unit axis a by `grados`.
TVector3 GirarAlrededor(const TVector3& u, const TVector3& a, double grados) {
    const double c = std::cos(grados * Pi / 180), s = std::sin(grados * Pi / 180);
    TVector3 axu;
    ProductoVectorial(a, u, axu);
    // The part of u along the axis, which the turn must leave alone. The formula holds for an axis
    // of unit length.
    const double k = ProductoEscalar(a, u) * (1 - c);
    return Vec(u.x * c + axu.x * s + a.x * k, u.y * c + axu.y * s + a.y * k, u.z * c + axu.z * s + a.z * k);
}

// The set-up of one type: eye, flags, scale, plane factors.
struct TTipoEspiral {
    double OjoZ = 5;
    bool Plano = false, Sombreado = false, MedioSombreado = false;
    // Turns a flat ring needs to run through the whole scale when the bar's L is 1: with S = 4 a
    // full turn covers 90 scale degrees.
    double S = 1;
    // Full width and height of the image plane at z = 0, in scene units; larger values make the
    // scene look smaller.
    double kx = 2.2, ky = 2.2;
};

// The image plane of types "2" and "5" is wide enough for the whole scene:
// their bars ran past the picture's edges (type "5" draws the rings of "6").
TTipoEspiral TipoDe(char tipo) {
    switch (tipo) {
    case '0': return {5, true, true, true, 1, 2.2, 2.2};
    case '1': return {10, false, false, false, 1, 2.1, 2.1};
    case '2': return {5, false, false, false, 1, 1.2, 1.2};
    case '3': return {5, false, false, false, 1, 2.4, 2.4};
    case '4': return {5, true, true, false, 1, 2.5, 2.5};
    case '5': return {5, true, true, false, 1, 2.4, 2.4};
    case '6': return {5, true, true, false, 2, 2.4, 2.4};
    case '7': return {5, true, true, false, 4, 2.2, 2.95};
    case '8': return {5, true, true, false, 4, 2.21, 3.9};
    case '9': return {5, true, true, false, 1, 2.2, 2.2};
    case 'a': return {5, true, true, false, 1, 2.05, 2.05};
    case 'b': return {5, false, true, false, 1, 2.05, 2.05};
    default: return {10, false, false, false, 1, 1.0, 1.1};
    }
}

void Escribir(int n) {
    char titulo[32];
    std::snprintf(titulo, sizeof titulo, "Barra #%d", n);
    EscribirBarra(titulo, EscenaEspiral.Barras[n]);
}

// A planet band beside the scale band of bar n (axial range [amin, amax]):
// the zone runs just past amax, its angular extent equal to the band width.
// `ancho` is in degrees of the ring's turn: a flat ring whose scale runs
// slower than its turn (S / L above 1) takes it in scale degrees as that
// many fewer, or its glyph is drawn stretched along the ring into a smear.
void BandaJunto(int n, int glifo, double centro, double ancho) {
    const TBarra& b = EscenaEspiral.Barras[n];
    // With S = 4 and L = 1, a width of 24 becomes 6 scale degrees, which still cover 24 degrees of
    // the ring. Plano and S must therefore be set before bands are added.
    if (EscenaEspiral.Plano && EscenaEspiral.S > 0) ancho *= b.L / EscenaEspiral.S;
    const double baja = b.AMax + 0.01, alta = b.AMax + 0.16;
    // The last argument makes the zone's height count as `ancho` degrees, so the dot at the band's
    // centre comes out round in the band's own proportions.
    AnadirBanda(n, glifo, centro, ancho, (baja + alta) / 2, baja, alta, ancho);
}

// The five segments of a loop type: one fifth of a turn each.
std::array<double, 15> SegmentoSolido(int i, double radio) {
    // The base is moved 0.1 off the axis. The half turn added to its direction cancels the 180
    // degree phase, so each fifth is pushed outwards through its own middle and the loop opens up.
    return {1, (i - 1) / 5.0, i / 5.0, 1, 0, 3, radio, 0, 0.5, -0.5, 0.1, (i - 0.5) / 5 + 0.5, 180, 0, 0};
}

// A flat ring segment: one fifth of a turn, its radius growing with i.
std::array<double, 15> SegmentoPlano(int i, double L) {
    // In flat scenes the axial range is a distance from the centre. Each step of 0.09 holds a ring
    // of 0.08 and a gap of 0.01: the first covers 0.22 to 0.30, the fifth 0.58 to 0.66.
    const double amin = 0.22 + 0.09 * (i - 1);
    return {L, (i - 1) / 5.0, i / 5.0, 1, 0, 3, 0.85, amin, amin + 0.08, -0.5, 0, 0, 180, 1, 0};
}

// The scale angle in the middle of segment i (flat loop types).
double CentroSegmento(int i, double L, double S) { return Frac(L * (i - 0.5) / 5 / S) * 360; }

}  // namespace

// ---- Scene building ------------------------------------------------------------------------

namespace {

// The bar's frame before its phase turn: across the axis, one side facing the eye.
void MarcoSinGirar(const TBarra& b, TVector3& U0, TVector3& V0) {
    TVector3 d = EscenaEspiral.Ojo;
    NormalizarVectorSimple(d);
    TVector3 W;
    // An axis within about 8 degrees of the line of sight would give a cross product close to zero
    // and an unstable frame, so another vector is built from the axis. It need not be
    // perpendicular, because the next product drops its part along the axis.
    if (std::fabs(ProductoEscalar(b.A, d)) <= 0.99)
        ProductoVectorial(b.A, d, W);
    else
        W = Vec(b.A.y, -b.A.z, b.A.x);
    NormalizarVectorSimple(W);
    ProductoVectorial(b.A, W, U0);
    NormalizarVectorSimple(U0);
    ProductoVectorial(b.A, U0, V0);
    NormalizarVectorSimple(V0);
}

}  // namespace

// Needs a unit axis and the phase already in the bar, and reads the scene's eye. Moving the eye
// later leaves U and V as they were.
void BaseDeBarra(TBarra& b) {
    TVector3 U0, V0;
    MarcoSinGirar(b, U0, V0);
    b.U = GirarAlrededor(U0, b.A, b.Fase);
    b.V = GirarAlrededor(V0, b.A, b.Fase);
    NormalizarVectorSimple(b.U);
    NormalizarVectorSimple(b.V);
}

// Order of the values: L, first and last turn, axis x, y, z, radius, axial range, base offset
// along the axis, base offset away from it, the turn of that second offset, phase in degrees,
// marks-inside flag, mirrored-signs flag. Bars are numbered from 1, and a number out of range is
// ignored.
void AnadirBarra(int n, const std::array<double, 15>& v) {
    if (n < 1 || n > MaxBarras) return;
    TBarra& b = EscenaEspiral.Barras[n];
    b = TBarra{};
    b.L = v[0];
    b.TMin = v[1];
    b.TMax = v[2];
    b.A = Vec(v[3], v[4], v[5]);
    NormalizarVectorSimple(b.A);
    b.Radio = v[6];
    b.AMin = v[7];
    b.AMax = v[8];
    b.Fase = v[12];
    b.MarcaInterior = std::fabs(v[13]) > 0.1;
    b.GlifosEspejo = std::fabs(v[14]) > 0.1;
    BaseDeBarra(b);
    // The base point: along the axis, then off it at a turn of the unturned frame.
    TVector3 U0, V0;
    MarcoSinGirar(b, U0, V0);
    const double giro = 2 * Pi * v[11];
    TVector3 colocacion;
    CombinarVectores(U0, V0, colocacion, v[10] * std::cos(giro), v[10] * std::sin(giro));
    b.B = Vec(v[9] * b.A.x + colocacion.x, v[9] * b.A.y + colocacion.y, v[9] * b.A.z + colocacion.z);
    b.NumBandas = 0;
    b.FilaDisco = -1;
    // An empty zone, its top below its bottom, and a negative squared radius: until AnadirBanda
    // runs, no point can fall in a band or a dot.
    b.ZonaBaja = b.AMax;
    b.ZonaAlta = b.AMax - 0.01;
    b.EscalaAngular = 1e6;
    b.RadioDisco = 0;
    b.RadioDisco2 = -1;
}

// Dot row, zone and angular scale belong to the bar, not to the band, so the last call sets them
// for all its bands. `extension` is the number of degrees that the zone's height stands for.
void AnadirBanda(int n, int glifo, double centro, double ancho, double fila, double baja, double alta,
                 double extension) {
    if (n < 1 || n > MaxBarras) return;
    TBarra& b = EscenaEspiral.Barras[n];
    // Once the table is full, a further band replaces the last one.
    if (b.NumBandas < MaxBandas) ++b.NumBandas;
    TBandaPlaneta& k = b.Bandas[b.NumBandas - 1];
    k.Glifo = glifo;
    k.Centro = NormalizarGrados(centro);
    k.Ancho = ancho;
    // Wrapped so that a band may straddle zero: centre 10 and width 30 start at 355.
    k.Inicio = NormalizarGrados(centro - ancho / 2);
    b.FilaDisco = fila;
    b.ZonaBaja = baja;
    b.ZonaAlta = alta;
    b.EscalaAngular = alta - baja > 0 ? extension / (alta - baja) : 1e6;
    b.RadioDisco = 0.3111;
    b.RadioDisco2 = 0.3111 * 0.3111;
}

// Appends the bar's frame to the text as pairs of rows: each axis is followed by the cross product
// of the other two, which should match it. The last column is the squared length, about 1 for a
// unit vector.
void EscribirBarra(const std::string& titulo, const TBarra& b) {
    std::string& t = EscenaEspiral.Rosca;
    auto linea = [&](const char* nombre, const TVector3& v) {
        char s[96];
        std::snprintf(s, sizeof s, "%-6s%8.4f%8.4f%8.4f%9.3f\r\n", nombre, double(v.x), double(v.y), double(v.z),
                      ProductoEscalar(v, v));
        t += s;
    };
    auto cruz = [](const TVector3& a, const TVector3& c) {
        TVector3 r;
        ProductoVectorial(a, c, r);
        return r;
    };
    t += "\r\n" + titulo + "\r\n\r\n";
    linea("BSE", b.B);
    t += "\r\n";
    linea("AXE", b.A);
    linea("UxV", cruz(b.U, b.V));
    t += "\r\n";
    linea("UXE", b.U);
    linea("VxA", cruz(b.V, b.A));
    t += "\r\n";
    linea("VXE", b.V);
    linea("AxU", cruz(b.A, b.U));
}

// Eye, flat flag and S are stored before any bar is added, since BaseDeBarra reads the eye and
// BandaJunto the other two. The text is cleared because EscribirBarra only appends.
void ConstruirEscena(char tipo) {
    auto& e = EscenaEspiral;
    const TTipoEspiral c = TipoDe(tipo);
    e.Tipo = tipo;
    e.Rosca.clear();
    e.Ojo = Vec(0, 0, c.OjoZ);
    e.Plano = c.Plano;
    e.Sombreado = c.Sombreado;
    e.MedioSombreado = c.MedioSombreado;
    e.S = c.S;
    int n = 0;
    switch (tipo) {
    case '0':
        // Two concentric rings. The outer one has mirrored signs and carries the planets, glyphs 2
        // to 5, a quarter turn apart.
        AnadirBarra(++n, {1, 0, 1, 1, 0, 3, 0.85, 0.36, 0.46, -0.5, 0, 0, 180, 1, 0});
        AnadirBarra(++n, {1, 0, 1, 1, 0, 3, 0.85, 0.62, 0.72, -0.5, 0, 0, 180, 1, 1});
        for (int k = 0; k < 4; ++k) BandaJunto(n, k + 2, 45 + 90 * k, 24);
        Escribir(n);
        break;
    case '1':
    case '3':
    case '4': {
        const double radio = tipo == '1' ? 0.9 : 0.85;
        if (tipo == '1')
            AnadirBarra(++n, {1, 0, 1, 1, 0, 3, 0.85, -0.45, -0.05, -0.5, 0, 0, 180, 1, 0});
        else
            AnadirBarra(++n, {1, 0, 1, 1, 0, 3, tipo == '4' ? 0.85 : 0.6, 0.62, 0.74, -0.5, 0, 0, 180, 1, 0});
        // Here n is still the whole-turn bar, so these four bands go beside it; the loop below
        // adds the five segments, of which the middle one gets no planet.
        if (tipo != '1')
            for (int k = 0; k < 4; ++k) BandaJunto(n, k + 2, 30 + 90 * k, 30);
        for (int i = 1; i <= 5; ++i) {
            AnadirBarra(++n, tipo == '4' ? SegmentoPlano(i, 1) : SegmentoSolido(i, radio));
            if (tipo != '1' && i != 3) BandaJunto(n, i + 1, (i - 0.5) * 72, 30);
            Escribir(n);
        }
        break;
    }
    case '2':
        // Phase plus the segment's middle is 180 for each i: 144 + 36 for the first, 72 + 108 for
        // the second. The bases lie 0.3 apart along the axis and the bars are 0.22 high, so they
        // do not touch.
        for (int i = 1; i <= 5; ++i) {
            // Each fifth turned to the same side, the five one behind the other.
            AnadirBarra(++n, {1, (i - 1) / 5.0, i / 5.0, 1, 0, 3, 0.8, 0, 0.22, 0.1 - 0.3 * (i - 1), 0.75, 0,
                              144 - 72.0 * (i - 1), 1, 0});
            Escribir(n);
        }
        break;
    case '5':
    case '6':
    case '7':
    case '8':
        for (int i = 1; i <= 5; ++i) {
            // Type "8" shrinks the scale by a fifth from one segment to the next.
            const double L = tipo == '8' ? std::pow(0.8, i - 1) : 1.0;
            AnadirBarra(++n, SegmentoPlano(i, L));
            // L and S enter the centre so that the planet stays over the middle of its segment
            // when the scale runs slower than the turn.
            if (i != 3) BandaJunto(n, i + 1, CentroSegmento(i, L, c.S), 24);
            Escribir(n);
        }
        break;
    case '9':
        AnadirBarra(++n, {1, 0, 1, 1, 0, 3, 0.85, 0.2, 0.3, -0.5, 0, 0, 180, 1, 0});
        BandaJunto(n, 2, 60, 30);
        BandaJunto(n, 3, 240, 30);
        AnadirBarra(++n, {1, 0, 1, 1, 0, 3, 0.85, 0.52, 0.62, -0.5, 0, 0, 180, 1, 1});
        BandaJunto(n, 4, 120, 30);
        BandaJunto(n, 5, 300, 30);
        Escribir(n);
        break;
    case 'a':
    case 'b': {
        const bool plano = tipo == 'a';
        // Flat: three concentric rings; solid: three bands side by side on one tube.
        for (int j = 0; j < 3; ++j) {
            const double amin = plano ? 0.18 + 0.2 * j : 0.02 + 0.3 * j;
            AnadirBarra(++n, {1, 0, 1, 1, 0, 3, 0.8, amin, amin + (plano ? 0.09 : 0.12), plano ? -0.5 : -0.8, 0, 0,
                              180, 1, 0});
            if (j > 0) {
                BandaJunto(n, 2 * j + 1, 90 + 45 * j, 30);
                BandaJunto(n, 2 * j + 2, 270 + 45 * j, 30);
            }
        }
        Escribir(n);
        break;
    }
    default:
        AnadirBarra(++n, {1, 0, 1, 1, 0, 3, 0.85, 0, 0.5, -0.5, 0, 0, 180, 1, 0});
        break;
    }
    e.NumBarras = n;
}

void GenerarEspiral() {
    auto& e = EscenaEspiral;
    // Cleared so that the next pixel makes the glyphs again through PrepararGlifos.
    e.GlifosHechos = e.GlifosUsables = false;
    e.S = 1;
    e.Plano = e.Sombreado = e.MedioSombreado = false;
    char letra = '0';
    ElegirOpcion(';', "Tipo de Espiral", "a;b;1;2;3;4;5;6;7;8;9;0;", letra);
    ConstruirEscena(letra);
    experimentos::GuardarEn(experimentos::CarpetaBajoTrabajo(""), "rosca.zil", e.Rosca);
}

// ---- Rays and hits -------------------------------------------------------------------------

void VentanaEspiral(char tipo, double& kx, double& ky) {
    const TTipoEspiral c = TipoDe(tipo);
    kx = c.kx;
    ky = c.ky;
}

void RayoDePixel(double x, double y) {
    auto& e = EscenaEspiral;
    const auto& r = RegistroPatron;
    const TTipoEspiral c = TipoDe(e.Tipo);
    const double W = std::max(r.W, 1), H = std::max(r.H, 1);
    // Pixel to image plane: in a picture 400 wide with kx = 2.2, x = 300 gives 100 * 2.2 / 400 =
    // 0.55. The lower limit of 1 on the divisors prevents a division by zero.
    e.P = Vec((x - r.W / 2) * c.kx / W, (y - r.H / 2) * c.ky / H, 0);
    if (e.Tipo == '1') e.P.x -= 0.075f;
    e.D = Menos(e.P, e.Ojo);
    NormalizarVectorSimple(e.D);
}

// `a` is the axial place and `g` the angle in degrees, scale degrees for a flat ring. `enGlifo`
// reports ink; `borde` reports the disc around a planet.
void GlifoEnBanda(const TBarra& b, double a, double g, bool& enGlifo, bool& borde) {
    enGlifo = borde = false;
    if (b.NumBandas == 0) return;
    for (int k = 0; k < b.NumBandas; ++k) {
        // The axial distance is turned into degrees so that both distances share one unit. These
        // dots are tested before the zone, and a hit counts as ink.
        const double da = (a - b.FilaDisco) * b.EscalaAngular;
        const double dg = DiferenciaAngular180(g - b.Bandas[k].Centro);
        if (da * da + dg * dg <= b.RadioDisco2) {
            enGlifo = true;
            return;
        }
    }
    const double largo = b.ZonaAlta - b.ZonaBaja;
    if (a < b.ZonaBaja || a > b.ZonaAlta || largo <= 0) return;
    for (int k = 0; k < b.NumBandas; ++k) {
        const TBandaPlaneta& p = b.Bandas[k];
        // Measured forward from the band's start and wrapped, so a band across zero needs no
        // special case. The first band containing the angle decides; later ones are not looked at.
        const double dentro = NormalizarGrados(g - p.Inicio);
        if (dentro >= p.Ancho) continue;
        bool caja, disco;
        const bool tinta = GlifoPlaneta(p.Glifo, (a - b.ZonaBaja) / largo, dentro / p.Ancho, caja, disco);
        if (tinta) enGlifo = true;
        borde = disco;
        return;
    }
}

// Fills both hits of the bar, near and far, for the ray set by RayoDePixel. The cylinder has no
// ends here; ValidarImpacto applies the limits of length and turn afterwards.
void IntersectarBarra(TBarra& b) {
    auto& e = EscenaEspiral;
    TImpactoBarra& f = b.Impactos[0];
    TImpactoBarra& t = b.Impactos[1];
    f = t = TImpactoBarra{};
    // A flat ring is read straight from the point on the image plane: its direction from the base
    // gives the turn and its distance the axial place. One hit is filled, and its depth depends on
    // the bar's radius, not on the pixel.
    if (e.Plano) {
        const double px = e.P.x - b.B.x, py = e.P.y - b.B.y;
        double giro = b.Fase / 360 + ArcoTangenteCompleta(py, px) / (2 * Pi);
        giro -= std::floor(giro);
        f.Giro = giro;
        f.Axial = std::sqrt(px * px + py * py);
        f.Profundidad = e.Ojo.z + b.Radio;
        f.Trasera = true;
        GlifoEnBanda(b, f.Axial, Frac(b.L * giro / e.S) * 360, f.EnGlifo, f.BordeGlifo);
        return;
    }
    TVector3 enRayo, enEje;
    double r;
    PuntosMasCercanos(e.Ojo, e.D, b.B, b.A, enRayo, enEje, r);
    if (r > b.Radio) return;
    const double c = ProductoEscalar(e.D, b.A);
    // Rounding can take the cosine slightly above 1, and the root of a negative number would spoil
    // the hit.
    const double s = std::sqrt(std::max(0.0, 1 - c * c));
    // Half the chord inside the cylinder, lengthened by the slant of the ray. With radius 0.85,
    // distance 0.51 and sine 0.5 it is 0.68 / 0.5 = 1.36. A ray parallel to the axis gets a huge
    // value instead of a division by zero.
    const double medio = std::fabs(s) <= 1e-7 ? 1e6 : std::sqrt(b.Radio * b.Radio - r * r) / s;
    for (int k = 0; k < 2; ++k) {
        TImpactoBarra& i = b.Impactos[k];
        const double paso = k == 0 ? -medio : medio;
        TVector3 q;
        CombinarVectores(enRayo, e.D, q, 1.0, paso);
        const TVector3 rel = Menos(q, b.B);
        i.Axial = ProductoEscalar(rel, b.A);
        const TVector3 radial = Vec(rel.x - i.Axial * b.A.x, rel.y - i.Axial * b.A.y, rel.z - i.Axial * b.A.z);
        i.Giro = ArcoTangenteCompleta(ProductoEscalar(radial, b.V), ProductoEscalar(radial, b.U)) / (2 * Pi);
        if (i.Giro > 1) i.Giro = 1;
        i.Profundidad = ProductoEscalar(Menos(q, e.Ojo), e.D);
        i.Trasera = k == 1;
        GlifoEnBanda(b, i.Axial, i.Giro * 360, i.EnGlifo, i.BordeGlifo);
    }
}

// Accepts a hit within the bar's range of turn that lies on the scale band or on a glyph, and also
// on a planet's disc if `contarBordes` is set.
void ValidarImpacto(const TBarra& b, TImpactoBarra& i, bool contarBordes) {
    i.Valido = false;
    if (i.Giro >= b.TMin && i.Giro <= b.TMax) {
        const bool enBanda = i.Axial >= b.AMin && i.Axial <= b.AMax;
        if (i.EnGlifo || (contarBordes && i.BordeGlifo) || enBanda) {
            i.Valido = true;
            // Goes from 0 to 1 across the scale band but passes 1 on a planet beside it: for a
            // band from 0.62 to 0.72, a hit at 0.80 gives 1.8.
            i.t = b.AMax > b.AMin ? (i.Axial - b.AMin) / (b.AMax - b.AMin) : 0.0;
            return;
        }
    }
    i.Profundidad = 1e32;
}

// Lays degree ticks and the zodiac sign over the base colour. `razon` is the number of turn
// degrees per scale degree, and `cercaMarca` tells the caller that the pixel deserves smoothing.
TColor ColorDeEscala(TColor c, const TBarra& b, double razon, double t, double giro, bool& cercaMarca) {
    const auto& e = EscenaEspiral;
    if (e.Plano) giro = Frac(b.L * giro / e.S);
    const double u = NormalizarGrados(giro * 360);
    // 360 itself belongs to the last sector.
    const int signo = std::min(11, static_cast<int>(std::trunc(u / 30)));
    const long grado = std::lround(u);
    double f = Frac(u);
    if (f > 0.5) f = 1 - f;
    // Tick height as a part of the band: full at sector limits, then shorter for tens, fives and
    // single degrees.
    double k = 0.1;
    if (grado % 30 == 0)
        k = 1.0;
    else if (grado % 10 == 0)
        k = 0.25;
    else if (grado % 5 == 0)
        k = 0.175;
    // Half width of a tick in scale degrees. Dividing by `razon` keeps its width on the ring: at 4
    // it is 0.05 scale degrees, which again cover 0.2 degrees of turn.
    const double w = std::min(0.2 / razon, 0.25);
    cercaMarca = t <= 0.1 + k && f <= 0.1 / razon + w;
    double m = 1;
    // Solid within w, then a quick fade: at 2w, z is 4 and the tick keeps 1/17 of its strength.
    if (f > w) {
        const double z = 4 * (f - w) / w;
        m = 1 / (z * z + 1);
    }
    const double n = t <= k ? 1 : 0;
    const double q = 1 - m * n;
    if (q <= 0.999) c = MezclarColores({c, 0}, {q, 1 - q});
    bool enCaja = false;
    const int glifo = b.GlifosEspejo ? -(signo + 1) : signo + 1;
    if (GlifoSigno(glifo, t, u - 30 * signo, enCaja)) c = 0;
    if (enCaja) cercaMarca = true;
    return c;
}

TColor ColorDeImpacto(bool contarBordes, bool& cercaMarca) {
    auto& e = EscenaEspiral;
    const auto& r = RegistroPatron;
    cercaMarca = false;
    const TBarra* mejor = nullptr;
    const TImpactoBarra* impacto = nullptr;
    for (int j = 1; j <= e.NumBarras; ++j) {
        TBarra& b = e.Barras[j];
        for (auto& i : b.Impactos) {
            // Checked on a copy because a rejected hit gets a depth of 1e32. ColorEspiral calls
            // this twice for the same hits, and the second pass still needs the true depth.
            TImpactoBarra copia = i;
            ValidarImpacto(b, copia, contarBordes);
            i.Valido = copia.Valido;
            i.t = copia.t;
            if (!copia.Valido) continue;
            // Flat rings of equal radius have equal depth, and the strict comparison then keeps
            // the bar added first, so its planets cover a later ring.
            if (!impacto || copia.Profundidad < impacto->Profundidad) {
                mejor = &b;
                impacto = &i;
            }
        }
    }
    if (!impacto) return RGB(255, 255, 255);
    const TBarra& b = *mejor;
    const TImpactoBarra& i = *impacto;
    const double d = (r.W <= 400 && r.H <= 400) ? 1.0 : 0.75;
    double brillo, saturacion;
    // The face that carries the marks, inner or outer according to MarcaInterior, gets full
    // brightness; the other face is dimmed.
    if (i.Trasera == b.MarcaInterior) {
        brillo = 1;
        saturacion = d;
    } else {
        brillo = 0.75;
        saturacion = 1;
    }
    if (e.Sombreado) {
        const double t = std::clamp(i.t, -1.0, 1.0);
        saturacion = 0.85 * t + 0.65 * (1 - t);
        if (e.MedioSombreado) saturacion /= 2;
        // Darkens the upper edge of the band: brightness is about 0.75 at t = 0.95 and 0 at t = 1.
        if (t > 0.95) brillo = 1 - std::pow(t, 27);
    }
    const double razon = e.S / b.L;
    const double tono = NormalizarGrados(i.Giro * 360 / razon - 30);
    TColor c = ColorHsb(tono, saturacion, brillo);
    // Called even for a glyph hit, whose colour is replaced just below, because it also sets
    // `cercaMarca`. Ink is tested before the disc, since an ink point can lie inside it.
    c = ColorDeEscala(c, b, razon, i.t, i.Giro, cercaMarca);
    if (i.EnGlifo) return 0;
    if (i.BordeGlifo) return RGB(255, 255, 255);
    return c;
}

// The pixel is coloured once with the planet discs in place and once without. Where the two differ
// they are mixed half and half, so a disc looks like a translucent white patch over what lies
// behind.
TColor ColorEspiral(bool suavizar, double x, double y, int& rojo, int& verde, int& azul) {
    auto& e = EscenaEspiral;
    if (!e.GlifosHechos) PrepararGlifos();
    RayoDePixel(x, y);
    for (int j = 1; j <= e.NumBarras; ++j) IntersectarBarra(e.Barras[j]);
    bool cerca1, cerca0;
    const TColor c1 = ColorDeImpacto(true, cerca1);
    const TColor c0 = ColorDeImpacto(false, cerca0);
    TColor c = c1 != c0 ? MezclarColores({c1, c0}, {1, 1}) : c1;
    // Near marks the colour is the mean of four samples half a pixel apart. The inner calls pass
    // false, so they go one level deep; they overwrite the scene's ray and hits, which are no
    // longer needed here.
    if (suavizar && (cerca1 || cerca0)) {
        int r, g, b;
        c = MezclarColores({c, ColorEspiral(false, x + 0.5, y, r, g, b), ColorEspiral(false, x, y + 0.5, r, g, b),
                            ColorEspiral(false, x + 0.5, y + 0.5, r, g, b)},
                           {1, 1, 1, 1});
    }
    SepararRgb(c, rojo, verde, azul);
    return c;
}

// ---- Glyphs -----------------------------------------------------------------------------------

namespace {

// Moves both limits outwards. The second step uses the span already widened by the first: 20 to
// 120 with 0.15 becomes 5 to 137.
void Ensanchar(int& bajo, int& alto, double fraccion) {
    bajo -= static_cast<int>(std::lround(fraccion * (alto - bajo)));
    alto += static_cast<int>(std::lround(fraccion * (alto - bajo)));
}

// Draws one character in black on white, then keeps a table of ink points and the box around them.
// Returns false when no canvas can be had.
bool HacerGlifo(TGlifoMono& g, int ancho, int alto, const char* cara, const std::string& caracter) {
    if (!FabricaMapaGlifo) return false;
    std::unique_ptr<LienzoImagen> mapa = FabricaMapaGlifo(ancho, alto);
    if (!mapa) return false;
    mapa->Limpiar(0xFFFFFF);
    mapa->Fondo = ModoFondo::Transparente;
    mapa->Font = TFuente{};
    mapa->Font.Nombre = cara;
    mapa->Font.FijarSize(48);
    mapa->Font.Color = 0;
    const int tw = mapa->TextWidth(caracter), th = mapa->TextHeight(caracter);
    mapa->TextOut((ancho - tw) / 2, (alto - th - 10) / 2, caracter);
    g = TGlifoMono{};
    g.Ancho = ancho;
    g.Alto = alto;
    g.Tinta.assign(std::size_t(ancho) * alto, 0);
    // The box starts inside out, so the first ink point sets all four sides and a blank drawing
    // leaves a box that contains no point.
    g.Izquierda = ancho + 1;
    g.Derecha = -1;
    g.Arriba = alto + 1;
    g.Abajo = -1;
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) {
            const TColor c = mapa->GetPixel(x, y);
            // One bit a pixel: dark counts as black.
            if (c == 0xFFFFFFFF || RojoDe(c) + VerdeDe(c) + AzulDe(c) >= 3 * 128) continue;
            g.Tinta[std::size_t(y) * ancho + x] = 1;
            g.Izquierda = std::min(g.Izquierda, x);
            g.Derecha = std::max(g.Derecha, x);
            g.Arriba = std::min(g.Arriba, y);
            g.Abajo = std::max(g.Abajo, y);
        }
    return true;
}

}  // namespace

// GlifosHechos keeps its value, so after a release the glyphs are not made again until
// GenerarEspiral clears it.
void LiberarGlifos() {
    auto& e = EscenaEspiral;
    for (auto& g : e.Glifos) g = TGlifoMono{};
    e.GlifosUsables = false;
}

void PrepararGlifos() {
    auto& e = EscenaEspiral;
    // Set before trying, so that a failure is not repeated for each pixel. It is all or nothing:
    // one glyph that cannot be made releases the rest.
    e.GlifosHechos = true;
    e.GlifosUsables = false;
    bool bien = true;
    for (int k = 1; k <= 12 && bien; ++k)
        bien = HacerGlifo(e.Glifos[k], AnchoSigno, AltoSigno, "Wingdings", std::string(1, char(93 + k)));
    for (int k = 1; k <= 9 && bien; ++k)
        bien = HacerGlifo(e.Glifos[12 + k], LadoPlaneta, LadoPlaneta, "Astro", std::string(1, CaracteresGlifos[k - 1]));
    if (!bien) {
        LiberarGlifos();
        return;
    }
    // The wider box of a sign does not alter its drawing; it widens the area that GlifoSigno
    // reports for smoothing.
    for (int k = 1; k <= 12; ++k) {
        Ensanchar(e.Glifos[k].Izquierda, e.Glifos[k].Derecha, 0.15);
        Ensanchar(e.Glifos[k].Arriba, e.Glifos[k].Abajo, 0.15);
    }
    // Planets occupy slots 13 to 21. They all get a box of the largest width and height, centred
    // on their own ink, so that GlifoPlaneta draws them at one scale.
    int anchoMax = 0, altoMax = 0;
    for (int k = 13; k <= 21; ++k) {
        anchoMax = std::max(anchoMax, e.Glifos[k].Derecha - e.Glifos[k].Izquierda);
        altoMax = std::max(altoMax, e.Glifos[k].Abajo - e.Glifos[k].Arriba);
    }
    for (int k = 13; k <= 21; ++k) {
        TGlifoMono& g = e.Glifos[k];
        const int mx = (g.Izquierda + g.Derecha) / 2, my = (g.Arriba + g.Abajo) / 2;
        g.Izquierda = mx - (anchoMax + 1) / 2;
        g.Derecha = mx + (anchoMax + 1) / 2;
        g.Arriba = my - (altoMax + 1) / 2;
        g.Abajo = my + (altoMax + 1) / 2;
        Ensanchar(g.Izquierda, g.Derecha, 0.12);
        Ensanchar(g.Arriba, g.Abajo, 0.12);
    }
    e.GlifosUsables = true;
}

// `t` is the height in the band and `a` the degrees into the sector; a negative k reads the
// columns backwards for a mirrored sign. Rows count from the top: t = 0.25 and a = 15 read column
// 70, row 75.
bool GlifoSigno(int k, double t, double a, bool& enCaja) {
    enCaja = false;
    const auto& e = EscenaEspiral;
    const int n = std::abs(k);
    if (!e.GlifosUsables || n < 1 || n > 12) return false;
    const TGlifoMono& g = e.Glifos[n];
    const int col = k < 0 ? static_cast<int>(std::trunc((1 - a / 30) * AnchoSigno))
                          : static_cast<int>(std::trunc(AnchoSigno * a / 30));
    const int fila = AltoSigno - static_cast<int>(std::trunc(AltoSigno * t));
    enCaja = col >= g.Izquierda && col <= g.Derecha && fila >= g.Arriba && fila <= g.Abajo;
    return g.EnTinta(col, fila);
}

bool GlifoPlaneta(int k, double u, double v, bool& enCaja, bool& enDisco) {
    const auto& e = EscenaEspiral;
    enCaja = true;
    // The disc inscribed in the unit cell, centre 0.5 and radius 0.5. It is worked out before the
    // glyph check, so it is reported even when no glyphs could be made.
    enDisco = (std::fabs(v) - 0.5) * (std::fabs(v) - 0.5) + (std::fabs(u) - 0.5) * (std::fabs(u) - 0.5) <= 0.25;
    const int n = std::abs(k);
    if (!e.GlifosUsables || n < 1 || n > 9) return false;
    const TGlifoMono& g = e.Glifos[12 + n];
    const int alto = g.Abajo - g.Arriba, ancho = g.Derecha - g.Izquierda;
    // u and v run across the glyph's box, not the whole bitmap. A negative k reverses both, which
    // turns the glyph by half a turn.
    const int fila = k < 0 ? static_cast<int>(g.Abajo - u * alto) : static_cast<int>(g.Arriba + u * alto);
    const int col = k < 0 ? static_cast<int>(g.Derecha - v * ancho) : static_cast<int>(g.Izquierda + v * ancho);
    return g.EnTinta(col, fila);
}
