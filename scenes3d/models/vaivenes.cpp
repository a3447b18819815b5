/*
 * Builds the text of triangle patches for ring, wall, sphere, membrane, marker and
 * spherical-harmonic shapes, and composes whole scenes of them in one file. GenerarVaivenes picks
 * the scene from the option words, fills one call record for each shape and passes it to
 * TextoVaiven, which chooses the builder by the first letter of the code. Builders compute corners
 * on a grid, turn them into space points through Punto and append two triangles a cell. They share
 * the global displacement, the count of cells left and, for harmonic bodies, the term filter, so
 * these must be set before a shape is built.
 */
#include "scenes3d/models/vaivenes.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/enlaces.h"
#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "harmonics/coeficientes.h"
#include "harmonics/legendre.h"
#include "platform/archivos.h"
#include "scenes3d/patches/generadores.h"
#include "signal/fourierfases.h"

// Added to every point by Punto. The crystal scene overwrites it for each sphere, so a shape built
// on its own later takes the last value left here unless LeerDesplazamientoVaiven is called first.
TVector3 DesplazamientoVaiven{};

namespace {

constexpr double Rad = M_PI / 180.0;
using TCuaterna = std::array<std::uint8_t, 4>;

bool Hay(const char* clave) { return BuscarParametro(clave); }

// Cells still allowed to the driver's run, or to one shape built on its own.
long long celdasRestantes = LimiteVaivenCeldas;
// True while GenerarVaivenes runs, which keeps TextoVaiven from refilling the cell budget before
// each shape.
bool enCorrida = false;

// Every shape asks for its cells before building them: a grid past what is
// left of the run's bound is refused before any work.
void Reservar(long long filas, long long columnas) {
    // An empty grid costs nothing; the builders answer it with an empty shape.
    if (filas < 1 || columnas < 1) return;
    // The product is taken in floating point so that two huge sides cannot overflow and slip under
    // the bound.
    const double celdas = double(filas) * double(columnas);
    // The figure reported is what the run has used so far plus this request, not this request
    // alone.
    if (celdas > double(celdasRestantes))
        throw ErrorLimite(MensajeLimite("vaivenes", "angular= x radial= (celdas de la corrida)",
                                               double(LimiteVaivenCeldas - celdasRestantes) + celdas,
                                               double(LimiteVaivenCeldas)));
    celdasRestantes -= (long long)celdas;
}

// "angular=" and "radial=" within their own bounds.
int LeerRejilla(const char* clave, int defecto, int maximo) {
    // Just the upper bound is refused here. Zero or a negative number passes through and ends as
    // an empty shape in the builders.
    const int v = LeerParametroEntero(clave, defecto);
    if (v > maximo) throw ErrorLimite(MensajeLimite("vaivenes", clave, v, maximo));
    return v;
}
int Angular() { return LeerRejilla("angular=", 72, LimiteVaivenAngular); }
int Radial() { return LeerRejilla("radial=", 3, LimiteVaivenRadial); }

// Four fields of width 4 from bytes of at most 255 take 16 characters, plus line end and
// terminator 19, so the buffer of 32 cannot be cut.
std::string Linea(const TCuaterna& c) {
    char b[32];
    std::snprintf(b, sizeof b, "%4d%4d%4d%4d\r\n", c[0], c[1], c[2], c[3]);
    return b;
}

std::string Vertice(const TVector3& v) {
    return FormatearReal("12.4", v.x) + " " + FormatearReal("12.4", v.y) + " " + FormatearReal("12.4", v.z) + "\r\n";
}

// A patch is six lines: an empty name line, the same colour twice, then the three vertices.
void Triangulo(std::string& s, const TCuaterna& c, const TVector3& a, const TVector3& b, const TVector3& d) {
    const std::string l = Linea(c);
    s += "\r\n" + l + l + Vertice(a) + Vertice(b) + Vertice(d);
}

// A cell as two triangles sharing the diagonal p00-p11.
void Celda(std::string& s, const TCuaterna& c, const TVector3& p00, const TVector3& p10, const TVector3& p11,
           const TVector3& p01) {
    Triangulo(s, c, p00, p10, p11);
    Triangulo(s, c, p00, p11, p01);
}

// Takes value, saturation, hue, while the conversion takes hue, saturation, value; keep the two
// orders apart when editing. The fourth byte is cleared after the conversion.
TCuaterna Color(double valor, double saturacion, double tono) {
    TCuaterna q{};
    HsbACuaternaRgb(q, tono, saturacion, valor);
    q[3] = 0;
    return q;
}

// rho cos(theta) F + rho sin(theta) E + z P + offset.
TVector3 Punto(const TLlamadaVaiven& l, double theta, double rho, double z) {
    // Cylindrical coordinates on the call's own axes, with theta in degrees: theta 0 lies along F
    // and theta 90 along E, while z runs along P. The sums stay in double and are narrowed once at
    // the end.
    const double c = rho * std::cos(theta * Rad), s = rho * std::sin(theta * Rad);
    return {float(c * l.F.x + s * l.E.x + z * l.P.x + DesplazamientoVaiven.x),
            float(c * l.F.y + s * l.E.y + z * l.P.y + DesplazamientoVaiven.y),
            float(c * l.F.z + s * l.E.z + z * l.P.z + DesplazamientoVaiven.z)};
}

// The point of a sphere of radius r at longitude lam and latitude bet.
TVector3 PuntoEsfera(const TLlamadaVaiven& l, double lam, double bet, double r) {
    // Latitude 90 gives a distance of 0 from the axis and height r, so both poles fall on P.
    const double cb = std::cos(bet * Rad);
    return Punto(l, lam, r * cb, r * std::sin(bet * Rad));
}

// A cosine swing with k crests a turn, one of them at theta = d, between (1 - q) / 2 and (1 + q) /
// 2. With q = 1 it covers 0 to 1; with q = 0 it stays at one half.
double Columpio(double q, int k, double theta, double d) { return (1 + q * std::cos(k * (theta - d) * Rad)) / 2; }

std::string Cuenta(long long n) { return std::to_string(n) + "\r\n"; }

// ---- Ring ---------------------------------------------------------------------------------

std::string Anillo(const TLlamadaVaiven& l) {
    // The second letter of the code chooses the cell pattern and the third how a partial tube is
    // handled; "onionrings" replaces the whole code. Short codes read as blanks, which select the
    // full pattern.
    std::string codigo = Hay("onionrings") ? "Aa" : l.Codigo;
    const char c2 = codigo.size() > 1 ? codigo[1] : ' ', c3 = codigo.size() > 2 ? codigo[2] : ' ';
    const int angular = Angular(), radial = Radial();
    // Divisions around the ring grow with the square root of the harmonic: 72 at harmonic 1 become
    // 144 at harmonic 4. The patterns below then refine the grid to make up for cells they leave
    // out.
    long long M = std::llround(std::sqrt(double(l.K)) * angular), N = radial;
    if (c2 == 'r') N *= 2;
    if (c2 == 'a') M *= 2;
    if (c2 == 'Q') {
        M = M * 3 / 2;
        N = N * 3 / 2;
    }
    double f = 1;
    const bool cuarto = Hay("uncuarto"), medio = Hay("unmedio");
    // With 'f' the tube stays whole and gets more divisions; otherwise the same divisions cover a
    // quarter or half of its turn. "uncuarto" wins when both words are present.
    if (c3 == 'f') {
        if (cuarto) N *= 4;
        else if (medio) N *= 2;
    } else if (cuarto) f = 0.25;
    else if (medio) f = 0.5;
    if (M < 1 || N < 1) return Cuenta(0);
    // The whole grid is charged, including cells the pattern will skip.
    Reservar(M, N);
    // 'Q' keeps cells whose two indices are both multiples of 3, 'q' a checkerboard, 'r' every
    // fourth band along the tube, 'a' every fourth slice around the ring.
    auto dibujada = [&](long long i, long long j) {
        if (c2 == 'Q' && (i % 3 != 0 || j % 3 != 0)) return false;
        if (c2 == 'q' && (i + j) % 2 != 0) return false;
        if (c2 == 'r' && j % 4 != 0) return false;
        if (c2 == 'a' && i % 4 != 0) return false;
        return true;
    };
    // The swing loses one hundredth for each harmonic above the first: harmonic 11 gives q = 0.9,
    // so its tube does not close to a point.
    const double q = 1 - (l.K - 1) / 100.0;
    auto esquina = [&](long long i, long long j) {
        // The tube's radius s swings with theta around a centre line at distance B. C scales the
        // swing: with C = 0 and A = 0.25 the radius is 0.125 all round.
        const double theta = double(i) * 360.0 / M, phi = f * 2 * M_PI * double(j) / N;
        const double s = l.A * Columpio(q * l.C, l.K, theta, l.D);
        return Punto(l, theta, l.B + s * std::cos(phi), -s * std::sin(phi));
    };
    const TCuaterna c = Color(l.Valor, l.Saturacion, l.Tono);
    std::string cuerpo;
    long long celdas = 0;
    for (long long i = 0; i < M; ++i)
        for (long long j = 0; j < N; ++j) {
            if (!dibujada(i, j)) continue;
            ++celdas;
            Celda(cuerpo, c, esquina(i, j), esquina(i + 1, j), esquina(i + 1, j + 1), esquina(i, j + 1));
        }
    // The count goes before the patches but depends on the pattern, so the body is gathered apart
    // and joined here.
    return Cuenta(2 * celdas) + cuerpo;
}

// ---- Wall, sphere, membrane, marker ------------------------------------------------------------

template <class F>
std::string Rejilla(long long filas, long long columnas, const TCuaterna& c, F esquina) {
    // No cell is skipped, so the count is known before the loop. The corner function is also
    // called with i = filas and j = columnas and must give the closing edge there.
    if (filas < 1 || columnas < 1) return Cuenta(0);
    Reservar(filas, columnas);
    std::string s = Cuenta(filas * 2 * columnas);
    for (long long i = 0; i < filas; ++i)
        for (long long j = 0; j < columnas; ++j)
            Celda(s, c, esquina(i, j), esquina(i + 1, j), esquina(i + 1, j + 1), esquina(i, j + 1));
    return s;
}

// An upright wall whose radius swings from near B to near A, with heights from 0.05 C to C. When A
// equals B the swing vanishes and a plain cylinder remains.
std::string Pared(const TLlamadaVaiven& l) {
    const int angular = Angular(), N = Radial();
    const long long M = std::llround(std::sqrt(double(l.K)) * angular);
    const double q = 1 - (l.K - 1) / 100.0;
    return Rejilla(M, N, Color(l.Valor, l.Saturacion, l.Tono), [&](long long i, long long j) {
        const double theta = double(i) * 360.0 / M;
        return Punto(l, theta, l.B + (l.A - l.B) * Columpio(q, l.K, theta, l.D),
                     0.05 * l.C + double(j) / N * (l.C - 0.05 * l.C));
    });
}

// With "unmedio" the latitudes run from -90 to 0, leaving the lower half. A radius too near 0 to
// be seen is replaced by 0.25.
std::string Esfera(const TLlamadaVaiven& l) {
    const int M = Angular(), N = Radial();
    const double f = Hay("unmedio") ? 0.5 : 1.0;
    const double r = std::fabs(l.B) < 0.001 ? 0.25 : l.B;
    return Rejilla(M, N, Color(l.Valor, l.Saturacion, l.Tono), [&](long long i, long long j) {
        return PuntoEsfera(l, double(i) * 360.0 / M, (f * double(j) / N - 0.5) * 180.0, r);
    });
}

std::string Membrana(const TLlamadaVaiven& l) {
    const long long M = (long long)l.K * Angular();
    const int N = Radial();
    return Rejilla(M, N, Color(l.Valor, l.Saturacion, l.Tono), [&](long long j, long long r) {
        const double theta = double(j) * l.K * 360.0 / M;
        // The height depends on the angle alone, so each radial line from B to A is level; C = 0
        // gives a flat ring.
        return Punto(l, theta, l.B + double(r) / N * (l.A - l.B), l.C * std::cos(l.K * (theta - l.D) * Rad));
    });
}

// A flat upright patch in the half-plane of longitude D, from distance B to A. 'u' and 'l' cover
// the outer 15 percent of the height above and below, 'm' the upper half, other codes the full
// height.
std::string Marcador(const TLlamadaVaiven& l) {
    const char c0 = l.Codigo.empty() ? ' ' : l.Codigo[0];
    double z0 = -l.C, z1 = l.C;
    if (c0 == 'u') z0 = 0.85 * l.C, z1 = l.C;
    else if (c0 == 'l') z0 = -0.85 * l.C, z1 = -l.C;
    else if (c0 == 'm') z0 = 0, z1 = l.C;
    const bool fino = c0 == 'f' || c0 == 'u' || c0 == 'l' || c0 == 'm';
    // Fine markers take 25 x 25 cells, which is 1250 triangles; the others take 8.
    const int n = fino ? 25 : 2;
    return Rejilla(n, n, Color(l.Valor, l.Saturacion, l.Tono), [&](long long r, long long s) {
        return Punto(l, l.D, l.B + double(r) / n * (l.A - l.B), z0 + double(s) / n * (z1 - z0));
    });
}

// ---- Spherical-harmonic body ---------------------------------------------------------------------

struct TEsquinaC {
    TVector3 P;
    double Valor = 0;
    int Grado = -1;  // dominant degree, -1 when no allowed-degrees filter
    // Base colour of the corner; the shift by field value is applied later, once for the whole
    // cell.
    double Tono = 0, Saturacion = 0, Brillo = 0;
};

bool TieneCoeficientes(const TCoeficientesEsfericos& t) {
    for (int i = 0; i < NumTerminosEsfericos; ++i)
        if (t.G(i) != 0 || t.H(i) != 0) return true;
    return false;
}

// A sphere whose radius and hue follow a field. The field comes from a coefficient file
// ("muchos"), from coefficients made for one point ("invariantes"), or otherwise from a single
// harmonic term evaluated directly.
std::string Calabaza(const TLlamadaVaiven& l, std::string* aviso) {
    double a = l.A;
    // By default the age drives the colours: 12.25 gives a chroma of 12 and a hue shift of 250.
    double chroma = LeerParametroReal("chroma=", std::trunc(l.Edad));
    const double cshift = LeerParametroReal("cshift=", Frac(l.Edad) * 1000);
    // Degree and order from the sub-harmonic and the harmonic, within the Legendre tables.
    constexpr int G = GradoMaximoLegendre;
    int n = LeerParametroEntero("nlege=", EnteroEnRango(std::trunc(l.W), -G, G));
    const int m = LeerParametroEntero("mlege=", EnteroEnRango(std::trunc(l.H), -G, G));
    // A harmonic term needs a degree no lower than its order. It also keeps nn - mm + 1 at 1 or
    // more for the square root below.
    if (n < m) n = m;
    int nn = n, mm = m;
    // With neither relief nor colour change the body would be a plain sphere, so visible defaults
    // replace them. Degree 1 order 1 becomes degree 3 order 1; this must come before the grid is
    // sized from the degrees.
    if (std::fabs(a) < 0.001 && chroma == 0) {
        a = 0.5;
        chroma = 5;
        if (nn == 1 && mm == 1) nn = 3;
    }
    const int angular = Angular(), radial = Radial();
    const long long M = LeerParametroEntero("a5=", int(std::llround(std::sqrt(double(mm + 1)) * angular)));
    const long long N = LeerParametroEntero("h5=", int(std::llround(std::sqrt(double(nn - mm + 1)) * radial)));
    // With "muchos" the number of triangles is unknown until cells are split, so the first shape
    // of a file opens with 999999 and later ones add no count line.
    if (M < 1 || N < 1) return l.Muchos ? (l.Modo == "o" ? Cuenta(999999) : std::string()) : Cuenta(0);
    // A "muchos" body splits a cell in up to 16 where the degrees change.
    Reservar(M, N * (l.Muchos ? 16 : 1));
    const double f = Hay("unmedio") ? 0.5 : 1.0;
    const bool tabla = l.Muchos || l.Invariantes;

    auto coef = std::make_unique<TCoeficientesEsfericos>();
    auto poli = std::make_unique<TTablaLegendre>();
    int limite = std::min(l.LimiteGrado, GradoMaximoLegendre);
    if (l.Muchos) {
        // An empty name would name the working folder itself.
        if (!ArchivoEntradaAjusta.empty()) LeerCoeficientesEsfericos(*coef, ArchivoEntradaAjusta);
        if (ArchivoEntradaAjusta.empty() || !TieneCoeficientes(*coef)) {
            if (aviso)
                *aviso = ArchivoEntradaAjusta.empty()
                             ? "vaivenes: no hay archivo de coeficientes (\"ajusta\" file in); cuerpo omitido"
                             : "vaivenes: " + ArchivoEntradaAjusta + " no tiene coeficientes; cuerpo omitido";
            // Even when the body is left out, the first shape still supplies the opening line of
            // the file.
            return l.Modo == "o" ? Cuenta(999999) : std::string();
        }
        // The degree must be final before the Legendre table is prepared, because the table is
        // built up to that degree.
        coef->FijarGradoMayor(std::min(coef->GradoMayor(), limite));
    } else if (l.Invariantes) {
        CoeficientesDeCarta(*coef, std::max(limite, 0), l.D, l.C);
    }
    if (tabla) PrepararTablaLegendre(*coef, *poli, coef->GradoMayor());

    // Scratch space for the sums by degree, shared by all corners: each synthesis reuses it, so
    // esquina reads it before the next corner is computed.
    std::array<long double, GradoMaximoLegendre + 1> sumas{};
    auto esquina = [&](double lam, double bet) {
        TEsquinaC e;
        e.Tono = l.Tono, e.Saturacion = l.Saturacion, e.Brillo = l.Valor;
        if (tabla) {
            int mayor = 0;
            const double v = double(SintetizarCampoEsferico(*coef, *poli, sumas, bet, lam, mayor));
            if (l.PorGrados) {
                double mejor = -1e300;
                int grado = 0;
                for (int g = 0; g <= std::min(mayor, GradoMaximoLegendre); ++g) {
                    if (!FiltroDeTerminos.GradosPermitidos.test(g)) continue;
                    // Sums are divided by sqrt(2g + 1) before they compete: 3 at degree 4 counts
                    // as 1, while 4 at degree 12 counts as 0.8, so degree 4 wins. The strict
                    // comparison keeps the lower degree on a tie.
                    const double x = double(sumas[g]) / std::sqrt(2.0 * g + 1);
                    if (x > mejor) mejor = x, grado = g;
                }
                e.Valor = mejor == -1e300 ? 0.0 : mejor;
                e.Grado = grado;
                e.Tono = TonoClaseArmonica2(grado);
                // When no permitted degree was found, grado is still 0; if 0 is not permitted
                // either, the corner loses its colour.
                if (!FiltroDeTerminos.GradosPermitidos.test(grado)) e.Saturacion = 0;
                if (grado == 1) e.Brillo *= 0.8;
            } else {
                e.Valor = v;
                // Negative values are told apart by a paler colour, for instance 0.5 down to a
                // third.
                if (v < 0) e.Saturacion /= 1.5;
            }
        } else {
            // Colour uses the term at unit amplitude, while the radius scales the same term by the
            // amplitude, so a flat body can still show the pattern.
            e.Valor = double(EvaluarTerminoDesfasado(nn, mm, 1.0L, l.D, bet, lam));
            e.P = PuntoEsfera(l, lam, bet, RadioArmonicoVaiven(nn, mm, a, l.B, l.D, lam, bet));
            return e;
        }
        // With PorGrados the relief follows the winning degree's scaled sum, not the whole field.
        e.P = PuntoEsfera(l, lam, bet, a * e.Valor + l.B);
        return e;
    };
    auto colorCelda = [&](const std::array<TEsquinaC, 4>& c) {
        // The most frequent dominant degree (first on ties) colours the cell.
        int elegido = 0, veces = 0;
        // Corner degrees 2, 5, 5, 3 choose the second corner; 2, 2, 5, 5 the first. Without a
        // degree filter all four hold -1 and the first corner is taken.
        for (int i = 0; i < 4; ++i) {
            int v = 0;
            for (int j = 0; j < 4; ++j) v += c[j].Grado == c[i].Grado;
            if (v > veces) veces = v, elegido = i;
        }
        // This is the sum of the four corners, not their mean: values of 0.5 each with a chroma of
        // 5 lower the hue by 10.
        const double suma = c[0].Valor + c[1].Valor + c[2].Valor + c[3].Valor;
        const TEsquinaC& e = c[elegido];
        return Color(e.Brillo, e.Saturacion, e.Tono + cshift - chroma * suma);
    };

    std::string s;
    const double dl = 360.0 / M, db = f * 180.0 / N;
    if (!l.Muchos) s = Cuenta(M * 2 * N);
    else if (l.Modo == "o") s = Cuenta(999999);
    // A std::function because the lambda calls itself, which it can do through the captured name.
    std::function<void(double, double, double, double, int)> celda = [&](double lam, double bet, double pl,
                                                                          double pb, int nivel) {
        const std::array<TEsquinaC, 4> c{esquina(lam, bet), esquina(lam + pl, bet), esquina(lam + pl, bet + pb),
                                         esquina(lam, bet + pb)};
        const bool iguales = c[0].Grado == c[1].Grado && c[0].Grado == c[2].Grado && c[0].Grado == c[3].Grado;
        // A cell whose corners disagree is cut in four, and each part may be cut once more, so
        // level 2 is drawn as it is: at most 16 pieces. This limit must agree with the factor 16
        // reserved above.
        if (l.Muchos && nivel < 2 && !iguales) {
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j) celda(lam + i * pl / 2, bet + j * pb / 2, pl / 2, pb / 2, nivel + 1);
            return;
        }
        Celda(s, colorCelda(c), c[0].P, c[1].P, c[2].P, c[3].P);
    };
    for (long long i = 0; i < M; ++i)
        for (long long j = 0; j < N; ++j) celda(double(i) * dl, (f * double(j) / N - 0.5) * 180.0, dl, db, 0);
    if (tabla) VolcarTablaLegendre(*coef, *poli, coef->GradoMayor(), 0);
    return s;
}

bool TienePalabra(const char* p) { return BuscarParametro(p); }

}  // namespace

// The evaluator wants latitude before longitude, the reverse of the order here. With a = 0 the
// result is the sphere of radius b.
double RadioArmonicoVaiven(int n, int m, double a, double b, double d, double longitud, double latitud) {
    return a * double(EvaluarTerminoDesfasado(n, m, 1.0L, d, latitud, longitud)) + b;
}

void LeerDesplazamientoVaiven() {
    DesplazamientoVaiven = {float(LeerParametroReal("x0=", 0)), float(LeerParametroReal("y0=", 0)),
                            float(LeerParametroReal("z0=", 0))};
}

std::string TextoVaiven(const TLlamadaVaiven& l, std::string* aviso) {
    // A shape on its own gets the whole bound; within the driver's run it
    // draws on what the shapes before it left.
    if (!enCorrida) celdasRestantes = LimiteVaivenCeldas;
    // Case matters: 'C' is the harmonic body and 'F' the wall, while 'c' and 'f' fall through to
    // the marker, as does an empty code.
    switch (l.Codigo.empty() ? ' ' : l.Codigo[0]) {
        case 'A': return Anillo(l);
        case 'F': return Pared(l);
        case 'b': return Esfera(l);
        case 'v': return Membrana(l);
        case 'C': return Calabaza(l, aviso);
        default: return Marcador(l);
    }
}

// The text is complete before the writer is called, so a shape refused for its size writes
// nothing.
void EscribirVaiven(const TLlamadaVaiven& l, std::string* aviso) {
    EscribirTextoEscena(l.Modo, l.Archivo, TextoVaiven(l, aviso));
}

std::vector<std::string> GenerarVaivenes(const std::vector<TPuntoAnillo>& puntos, const TValoresLibra& v) {
    std::vector<std::string> notas;
    LeerDesplazamientoVaiven();
    // Pointers into `puntos`, in its order. The empty code is excluded by hand because searching
    // for an empty string succeeds in any text.
    std::vector<const TPuntoAnillo*> planetas;
    for (const auto& p : puntos)
        if (!p.Codigo.empty() && v.Puntos.find(p.Codigo) != std::string::npos) planetas.push_back(&p);
    std::vector<int> armonicos;
    // Each character of the expanded text is a harmonic number; unsigned char keeps those above
    // 127 from turning negative.
    for (unsigned char c : ExpandirRangos(TextoArmonicosActivos())) armonicos.push_back(c);
    const int mayor = armonicos.empty() ? 0 : armonicos.back();

    TLlamadaVaiven base;
    base.H = v.H, base.W = v.W, base.Edad = v.Edad;
    // The whole run goes through one temporary renamed over "vaiven.ptc" at
    // the end: a run stopped half way (a refusal, a kill) leaves the old file.
    EscritorArchivoSeguro salida(CarpetaTrabajo() / "vaiven.ptc");
    // Opens the shared cell budget for the whole run. The destructor clears the flag even when a
    // shape throws; otherwise later shapes built alone would draw on the leftovers.
    struct Presupuesto {
        Presupuesto() {
            celdasRestantes = LimiteVaivenCeldas;
            enCorrida = true;
        }
        ~Presupuesto() { enCorrida = false; }
    } presupuesto;
    bool primera = true;
    auto forma = [&](TLlamadaVaiven l) {
        // The mode marks the first shape, which matters to "muchos" bodies for their opening line.
        // The text goes straight into `salida`, so the mode opens no file here.
        l.Modo = primera ? "o" : "a";
        primera = false;
        std::string aviso;
        salida.Escribir(TextoVaiven(l, &aviso));
        if (!aviso.empty()) notas.push_back(aviso);
    };
    auto con = [&](const std::string& codigo, int k, double a, double b, double c, double d, double valor,
                   double sat, double tono) {
        TLlamadaVaiven l = base;
        l.Codigo = codigo, l.K = k, l.A = a, l.B = b, l.C = c, l.D = d;
        l.Valor = valor, l.Saturacion = sat, l.Tono = tono;
        return l;
    };
    const bool colorPlaneta = TienePalabra("planetcolor");
    // Starts from the harmonic's hue at full strength, which "planetcolor" replaces with the
    // planet's own colour.
    auto colorDe = [&](const TPuntoAnillo& p, double tonoArm, double& tono, double& sat, double& valor) {
        tono = tonoArm, sat = 1, valor = 1;
        if (colorPlaneta) ColorDePlaneta(p.Codigo, tono, sat, valor);
    };

    if (TienePalabra("crystal")) {
        const double r = LeerParametroReal("r0=", Frac(v.W) * 10);
        for (int t = 0; t < 3; ++t)
            for (int u = 0; u < 3; ++u)
                for (int i = 0; i < 3; ++i) {
                    // Twenty-seven spheres on a unit lattice, with y running downward; any "x0=",
                    // "y0=" or "z0=" read earlier is replaced.
                    DesplazamientoVaiven = {float(t), float(-u), float(i)};
                    // White when two indices agree, which leaves 6 coloured spheres, those with
                    // three different indices, and 21 white.
                    const bool blanco = t == u || i == u || i == t;
                    forma(con("b", 1, 0, r, 0, 0, 1, blanco ? 0 : 1, 50));
                }
    } else if (TienePalabra("calabaza")) {
        const double a = LeerParametroReal("amax=", Frac(v.H) * 10), b = LeerParametroReal("r0=", Frac(v.W) * 10);
        const bool muchos = TienePalabra("muchos");
        if (muchos && TienePalabra("oldstyle")) {
            for (int h : armonicos) {
                // The filter is global and must name this harmonic before the body is built.
                // PorGrados stays off, so all corners hold degree -1 and no cell is split.
                FiltroDeTerminos.Letra = 'h';
                FiltroDeTerminos.K = h;
                TLlamadaVaiven l = con("C", h, a, b, 0, 0, 1, 0.5, TonoClaseArmonica(h));
                l.Muchos = true, l.LimiteGrado = h;
                forma(l);
            }
        } else if (muchos) {
            if (!armonicos.empty()) {
                // Calabaza tests the permitted degrees at each corner, so they are set before the
                // single combined body is built.
                FijarGradosPermitidos(TextoArmonicosActivos());
                FiltroDeTerminos.Letra = 'A';
                TLlamadaVaiven l = con("C", mayor, a, b, 0, 0, 1, 0.5, 0);
                l.Muchos = true, l.PorGrados = true, l.LimiteGrado = mayor;
                forma(l);
            }
        } else {
            const bool inv = TienePalabra("invariantes");
            for (const TPuntoAnillo* p : planetas) {
                double tono, sat, valor;
                ColorDePlaneta(p->Codigo, tono, sat, valor);
                // For these bodies C carries the planet's latitude and D its longitude, which the
                // "invariantes" branch uses to make its coefficients.
                TLlamadaVaiven l = con("C", 1, a, b, p->Latitud, p->Longitud, valor, sat, tono);
                if (inv) {
                    FijarGradosPermitidos(TextoArmonicosActivos());
                    FiltroDeTerminos.Letra = 'A';
                    l.Invariantes = l.PorGrados = true;
                    l.LimiteGrado = mayor;
                }
                forma(l);
            }
        }
    } else if (TienePalabra("anillo")) {
        const double b = LeerParametroReal("r0=", 0), c = LeerParametroReal("amax=", 1);
        int ultimo = -1;
        for (const TPuntoAnillo* p : planetas)
            for (int h : armonicos) {
                double tono, sat, valor;
                colorDe(*p, TonoPorArmonico(h), tono, sat, valor);
                forma(con("A", h, 0.25, b, c, p->Longitud, valor, sat, tono));
                ultimo = h;
            }
        // The white axis ring has C = 0, so its tube is even and the harmonic passed affects the
        // fineness of the mesh, not its form. With no ring drawn, the rounded H takes its place.
        if (!TienePalabra("noaxis"))
            forma(con("AQf arq", ultimo >= 0 ? ultimo : int(std::lrint(v.H)), 0.25, b, 0, 0, 0.8, 0, 0));
    } else if (TienePalabra("vibrante")) {
        const bool atenuado = TienePalabra("atenuado");
        const int k = int(std::lrint(v.H));
        if (TienePalabra("florido")) {
            // Five walls open out from the midpoint m. With r0 = 0, m is 0.5 and s is 0.1: the
            // first swings between about 0.4 and 0.6, the fifth between about 0 and 1.
            const double r = LeerParametroReal("r0=", 0), m = (r + 1) / 2, s = (m - r) / 5;
            for (const TPuntoAnillo* p : planetas) {
                double tono, sat, valor;
                colorDe(*p, TonoPorArmonico(k), tono, sat, valor);
                for (int i = 1; i <= 5; ++i)
                    forma(con("F", k, m + i * s, m - i * s, 0.25, p->Longitud, valor, atenuado ? i / 5.0 : sat, tono));
            }
            // Equal radii make this the wall at rest, a pale cylinder at the midpoint.
            forma(con("F", 3, m, m, 0.25, 0, 0.8, 0, 0));
        } else {
            for (const TPuntoAnillo* p : planetas) {
                double tono, sat, valor;
                colorDe(*p, TonoPorArmonico(k), tono, sat, valor);
                // Five membranes with heights from 0.05 to 0.25. When attenuated, saturation
                // climbs from 0 to 1, so the lowest one is colourless.
                for (int i = 1; i <= 5; ++i)
                    forma(con("v", k, 1, 0.6667, i * 0.05, p->Longitud, valor, atenuado ? (i - 1) / 4.0 : sat, tono));
            }
            forma(con("v", 3, 1, 0.6667, 0, 0, 0.8, 0, 0));
        }
    } else {
        const bool florido = TienePalabra("florido");
        const double r = LeerParametroReal("r0=", 0);
        for (const TPuntoAnillo* p : planetas) {
            for (int h : armonicos) {
                double tono, sat, valor;
                colorDe(*p, TonoPorArmonico(h), tono, sat, valor);
                if (florido) forma(con("F", h, 1, r, 0.25, p->Longitud, valor, sat, tono));
                else forma(con("v", h, 1, 0.6667, 0.25, p->Longitud, valor, sat, tono));
            }
            // A blue marker just outside the unit radius shows each planet's longitude, even with
            // no active harmonic. The walls stand above zero and take the upper-half marker; the
            // membranes swing both ways and take the full one.
            forma(con(florido ? "m" : "c", 1, 1.06, 1.01, 0.25, p->Longitud, 1, 1, 240));
        }
        // The rest position is drawn last: a cylinder midway between the wall radii, or a flat
        // ring for the membranes.
        if (florido) forma(con("F", 3, (r + 1) / 2, (r + 1) / 2, 0.3, 0, 0.8, 0, 0));
        else forma(con("v", 1, 1.01, 0.6767, 0, 0, 0.8, 0, 0));
    }
    // Closing must succeed before the notices are printed; a failure throws, and the caller gets
    // no list of notes.
    if (!salida.Cerrar()) throw std::runtime_error("No se puede escribir vaiven.ptc en la carpeta de trabajo");
    for (const auto& n : notas) std::cerr << n << '\n';
    return notas;
}
