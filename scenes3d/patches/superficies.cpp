/*
 * Turns implicit functions f(x, y, z) = level into coloured triangles, and loads the tables that
 * some of these functions need. A description's lines are all read and their cost is bounded; then
 * each box is cut into cells, each cell into tetrahedra, and each tetrahedron the surface crosses
 * into one or two patches that go to the spool. The steps communicate through the single state
 * returned by EstadoKino(): function kind, level, coefficients, colours, tables and stop flags.
 * The crystal and pad tables must therefore be loaded before a description that uses kinds 'X' or
 * 'A' is drawn, and the state must be set for each line before its surface is generated.
 */
#include "scenes3d/patches/superficies.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "scenes3d/patches/lectortexto.h"
#include "scenes3d/patches/visorkino.h"

namespace {

constexpr double DosPi = 2.0 * std::numbers::pi;

// The text of a file of the working folder (letter case ignored), refused
// past `limite` bytes before it is read, the refusal naming `elemento`.
std::string LeerTextoTrabajo(const std::string& nombre, const char* que, std::uintmax_t limite,
                             const std::string& elemento = "kino") {
    // Checks existence first, then size, then reads. A file that disappears between the check and
    // the read gives the same message as one that was never there.
    std::string texto;
    if (!ExisteArchivo(CarpetaTrabajo(), nombre))
        throw std::runtime_error(std::string("No se encuentra el ") + que + " " + nombre +
                                 " en la carpeta de trabajo");
    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), nombre);
    std::error_code ec;
    const std::uintmax_t tamano = fs::file_size(ruta, ec);
    // When the size cannot be had, ec is set instead of an exception thrown. The read then goes
    // ahead and the check on the text's own length is the one that applies.
    if (!ec && tamano > limite)
        throw ErrorLimite(elemento + ": el " + que + " " + nombre + " tiene " + std::to_string(tamano) +
                          " bytes; el máximo es "_cp + std::to_string(limite) + " bytes.");
    if (!LeerArchivo(ruta, texto))
        throw std::runtime_error(std::string("No se encuentra el ") + que + " " + nombre +
                                 " en la carpeta de trabajo");
    // A file that grew since it was measured is held to the same bound.
    if (texto.size() > limite)
        throw ErrorLimite(elemento + ": el " + que + " " + nombre + " tiene " + std::to_string(texto.size()) +
                          " bytes; el máximo es "_cp + std::to_string(limite) + " bytes.");
    return texto;
}

// Formats one number for a table column; snprintf cuts the text at 127 characters instead of
// passing the end of the buffer.
std::string Col(const char* f, double x) {
    char b[128];
    std::snprintf(b, sizeof b, f, x);
    return b;
}

double Dist(double x, double y, double z, double a, double b, double c) {
    return std::sqrt((x - a) * (x - a) + (y - b) * (y - b) + (z - c) * (z - c));
}

// Index of the pad block chosen by the coefficient B: rounded, held to 1..size, then made
// zero-based. With three blocks, B = 2.2 gives index 1, B = 0 gives 0 and B = 9 gives 2. The table
// must not be empty, since the clamp would have no valid range; both callers test this first.
int BloquePad(const TEstadoKino& e) {
    const long long k = Round(e.B);
    return int(std::clamp<long long>(k, 1, (long long)e.Pad.size())) - 1;
}

// The point at fraction t from a (t = 0) to b (t = 1), computed in doubles and rounded to singles
// only when stored.
TVector3 Mezcla(const TVector3& a, const TVector3& b, double t) {
    return {float((1.0 - t) * a.x + t * b.x), float((1.0 - t) * a.y + t * b.y), float((1.0 - t) * a.z + t * b.z)};
}

}  // namespace

// Takes the crystal file's name from the text only when it holds ".xtl" in small letters, so
// "MI.XTL" falls back to the default, as does a name that NombreSeguro leaves empty.
std::string ResolverArchivoCristal(const std::string& lugar) {
    if (lugar.find(".xtl") != std::string::npos) {
        const std::string n = NombreSeguro(RecortarEscena(lugar));
        if (!n.empty()) return n;
    }
    return "Xtal.Xtl";
}

// Replaces the crystal table in the state. Each line holds four numbers (r1, latitude, longitude,
// phase) and a trailing text, which is kept as the title on the first line only. An incomplete
// line ends the table quietly.
void LeerCristalDeTexto(std::string_view texto, const std::string& nombre, TEstadoKino& e) {
    LectorTextoEscena l(texto, nombre);
    e.Cristal.clear();
    e.TituloCristal.clear();
    bool primera = true;
    while (!l.Fin()) {
        double r1 = 0, lat = 0, lon = 0, fase = 0;
        if (!l.Real(r1) || !l.Real(lat) || !l.Real(lon) || !l.Real(fase)) break;
        const std::string t = RecortarEscena(l.TextoDeLinea(255));
        l.SaltarLinea();
        if (primera) e.TituloCristal = t;
        primera = false;
        // A first number near zero closes the list. This test stands before the size test so that
        // a full table followed by its closing line is accepted. The title has been taken by now,
        // even if the very first line is the closing one.
        if (std::fabs(r1) < 0.0001) break;
        if (int(e.Cristal.size()) >= MaxEntradasCristal)
            throw std::out_of_range("El archivo de cristal " + nombre + " tiene más de 12 ondas"_cp);
        TVector3 d;
        // The file gives latitude before longitude, but the call takes longitude first. The radius
        // is fixed at 1, so r1 serves only as the end mark and does not scale the wave's
        // direction.
        EsfericasACartesianas(d, lon, lat, 1.0);
        e.Cristal.emplace_back(d, fase);
    }
}

// Replaces the pad table in the state and returns the matching scene text, which the caller has to
// save. A block is one character line, a line of three numbers, a row count m, and m rows; the
// first three rows each give one weight and one matrix row, and later rows are only skipped.
std::string LeerPadDeTexto(std::string_view texto, const std::string& nombre, TEstadoKino& e) {
    LectorTextoEscena l(texto, nombre);
    e.Pad.clear();
    std::string s = "n Fine ANOIVE\r\n";
    int bloque = 0;
    while (!l.Fin()) {
        char c;
        l.Caracter(c);
        l.SaltarLinea();
        long long i1 = 0, i2 = 0, m = 0;
        double r = 0;
        if (!l.Entero(i1) || !l.Real(r) || !l.Entero(i2)) break;
        l.SaltarLinea();
        if (!l.Entero(m)) break;
        l.SaltarLinea();
        TBloquePad b;
        bool completo = true;
        for (long long i = 0; i < m && completo; ++i) {
            if (i < 3) {
                double v[4];
                for (double& x : v)
                    if (!l.Real(x)) completo = false;
                if (!completo) break;
                b.Pesos[i] = v[0];
                for (int j = 0; j < 3; ++j) b.Matriz[i][j] = v[j + 1];
            } else if (l.FinEstricto()) {
                completo = false;
                break;
            }
            l.SaltarLinea();
        }
        // A block cut off by the end of the file is not used.
        if (!completo) break;
        TMatriz3 inversa = b.Matriz;
        // The inverse is built in a second matrix, so a matrix that cannot be inverted stays as
        // read. Both the scene text below and kind 'A' of FuncionSuperficie use the result.
        if (InvertirMatriz3(b.Matriz, inversa)) b.Matriz = inversa;
        ++bloque;
        // Blocks past MaxBloquesPad all land in the last slot, so the table keeps the last one
        // read, while each of them still adds its lines to the text. The angle-like column
        // advances by 45 per slot: 0, 45, 90.
        const int k = std::min(bloque, MaxBloquesPad);
        if (int(e.Pad.size()) < k) e.Pad.resize(k);
        e.Pad[k - 1] = b;
        s += "q fantome\r\n";
        s += " -1.0  " + std::to_string((k - 1) * 45) + " 1.0 1.0 equ t=0.0 a=0.65 \r\n";
        const char* fines[3] = {" 0.0 0.0 off", " 0.0", " 0.0"};
        for (int i = 0; i < 3; ++i)
            s += Col("%14.9f", b.Matriz[i][0]) + Col("%14.9f", b.Matriz[i][1]) + Col("%14.9f", b.Matriz[i][2]) +
                 fines[i] + "\r\n";
        s += Col("%14.5f", b.Pesos[0]) + Col("%14.5f", b.Pesos[1]) + Col("%14.5f", b.Pesos[2]) + "\r\n";
    }
    s += "fin\r\n\r\n";
    return s;
}

std::string LeerCristalYPad(const std::string& archivoCristal, const std::string& archivoPad,
                            const std::string& elemento) {
    // Loads both tables into the shared state, crystal first. If the pad file is then missing or
    // too large, the exception leaves the new crystal table in place.
    TEstadoKino& e = EstadoKino();
    LeerCristalDeTexto(LeerTextoTrabajo(archivoCristal, "archivo de cristal", LimiteArchivoTablasKino, elemento),
                       archivoCristal, e);
    return LeerPadDeTexto(LeerTextoTrabajo(archivoPad, "archivo de pad", LimiteArchivoTablasKino, elemento),
                          archivoPad, e);
}

void GuardarEscenaAnova(const std::string& texto) {
    if (!EscribirArchivoSeguro(CarpetaTrabajo() / "anova.ryt", texto))
        throw std::runtime_error("No se puede escribir anova.ryt en la carpeta de trabajo");
}

void EscribirEscenaAnova(const std::string& archivoCristal, const std::string& archivoPad) {
    // The text is complete before the file is opened for writing, so a failure in either input
    // leaves an existing anova.ryt untouched.
    GuardarEscenaAnova(LeerCristalYPad(archivoCristal, archivoPad));
}

// The value of the function of the given kind at a point; callers subtract the level themselves.
// Kinds are case-sensitive ('E' and 'e' differ). Coefficients come from the state, and the call
// also writes to it: kinds that use K set MostrarK, and 'X' sets MostrarCristal too.
double FuncionSuperficie(char tipo, double x, double y, double z) {
    TEstadoKino& e = EstadoKino();
    double w = 0.0;
    // With Girar set, kind 'P' spreads the point over four coordinates: (1, 0, 0) becomes x = z =
    // w = 0.577 and y = 0. Other kinds pass the point through the matrix of Vista2. Without Girar,
    // w stays 0 and its cosine in 'P' is a factor of 1.
    if (e.Girar) {
        if (tipo == 'P') {
            const double r = 1.0 / std::sqrt(3.0);
            const double x0 = x, y0 = y, z0 = z;
            x = (x0 + y0 + z0) * r;
            y = (y0 + z0) * r;
            w = (x0 + y0) * r;
            z = (x0 + z0) * r;
        } else {
            const TMatriz3& m = e.Vista2.M;
            const double x0 = x, y0 = y, z0 = z;
            x = m[0][0] * x0 + m[0][1] * y0 + m[0][2] * z0;
            y = m[1][0] * x0 + m[1][1] * y0 + m[1][2] * z0;
            z = m[2][0] * x0 + m[2][1] * y0 + m[2][2] * z0;
        }
    }
    const double k = e.K, A = e.A, B = e.B, C = e.C;
    const double d1r = Dist(x, y, z, -0.1, 0, 0), d2r = Dist(x, y, z, 1, 0, 0);
    // The distances to the two centres, (-0.1, 0, 0) and (1, 0, 0), are kept at 0.001 or more so
    // that the divisions by them stay finite at the centres.
    const double d1 = std::max(d1r, 0.001), d2 = std::max(d2r, 0.001);
    auto ondas = [&] { return B * std::sin(DosPi * k * d1) / d1 + C * std::sin(DosPi * k * d2) / d2; };
    switch (tipo) {
        case 'A': {
            if (e.Pad.empty()) return 0.0;
            const TBloquePad& b = e.Pad[BloquePad(e)];
            // The quadratic form d·M·d of the offset from the block's centre, which is held in
            // Pesos. An empty pad table gives 0 everywhere.
            const double d[3] = {x - b.Pesos[0], y - b.Pesos[1], z - b.Pesos[2]};
            double s = 0;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) s += d[i] * b.Matriz[i][j] * d[j];
            return s;
        }
        case 'C': return (x * x - 1) * (y * y - 1) * (z * z - 1);
        case 'E': e.MostrarK = true; return ondas() + A * std::cos(DosPi * k * x);
        case 'F': e.MostrarK = true; return ondas() + A * std::cos(DosPi * k * y);
        case 'G': e.MostrarK = true; return ondas() + A * std::cos(DosPi * k * z);
        case 'H':
            e.MostrarK = true;
            return ondas() + A * (std::cos(DosPi * k * x) + std::cos(DosPi * k * y) + std::cos(DosPi * k * z));
        case 'Q':
            e.MostrarK = true;
            return ondas() + A * std::cos(DosPi * k * x) * std::cos(DosPi * k * y) * std::cos(DosPi * k * z);
        case 'e':
            e.MostrarK = true;
            return B * std::sin(DosPi * k * d1) / (d1 * d1) + C * std::sin(DosPi * k * d2) / (d2 * d2);
        case 'b': return B / d1 + C / d2 + A * (x * x + y * y);
        case 'g': {
            // The squared length of the gradient of kind 'b', written out by hand: a change to the
            // formula of 'b' needs the same change here. It starts again from the raw distances
            // because its floor is smaller, 0.000001.
            const double g1 = std::max(d1r, 0.000001), g2 = std::max(d2r, 0.000001);
            const double e1 = B / (g1 * g1 * g1), e2 = C / (g2 * g2 * g2);
            const double gx = -e1 * (x + 0.1) - e2 * (x - 1) + 2 * A * x;
            const double gy = -e1 * y - e2 * y + 2 * A * y;
            const double gz = -e1 * z - e2 * z;
            return gx * gx + gy * gy + gz * gz;
        }
        case 'f': {
            e.MostrarK = true;
            const double r1 = std::max(Dist(x, y, z, 1, 0, 0), 0.001), r2 = std::max(Dist(x, y, z, -1, 0, 0), 0.001);
            return B * std::sin(DosPi * k * r1) / r1 + C * std::sin(DosPi * k * r2) / r2;
        }
        case 'O': {
            const double r2 = x * x + y * y + z * z;
            return (16 * std::exp(-r2) + 0.02 / (x * x + y * y + 0.001)) * std::atan(2 * z);
        }
        case 'P':
            e.MostrarK = true;
            return std::cos(DosPi * k * x) * std::cos(DosPi * k * y) * std::cos(DosPi * k * z) *
                   std::cos(DosPi * k * w);
        case 'T':
            return Dist(x, y, z, 2, 0, -0.5) * Dist(x, y, z, -2, 0, -0.5) * Dist(x, y, z, 0, 2, 0.5) *
                   Dist(x, y, z, 0, -2, 0.5);
        case 'U': {
            // The floor keeps the logarithm finite on the z axis, where x and y are both 0.
            const double rr = std::max(x * x + y * y, 0.001);
            const double dU = std::max(Dist(x, y, z, 100, 0, 0), 0.001);
            return 10.0 / dU - std::log(rr) + 0.0001015313 * rr;
        }
        case 'V': return std::atan(32 * x) * std::atan(32 * z) * std::exp(-3 * (x * x + y * y + z * z)) + 1;
        case 'X': {
            e.MostrarK = true;
            e.MostrarCristal = true;
            // One cosine factor for each wave, so an empty crystal table gives the constant 1.
            double prod = 1.0;
            for (const auto& [d, fase] : e.Cristal)
                prod *= std::cos(DosPi * (k * (d.x * x + d.y * y + d.z * z) - fase));
            return prod;
        }
        default: {
            // Any other letter gives the component along the view direction, whose level surface
            // is a plane perpendicular to that direction.
            const TVector3& d = e.DireccionVista;
            return d.x * x + d.y * y + d.z * z;
        }
    }
}

// Finds where the surface crosses the edge p0-p1 by repeated linear interpolation. f0 and f1 are
// the end values with the level already subtracted, and must have opposite signs. Kind and level
// are read from the state, so GenerarSuperficie has to set them first.
TVector3 CortarArista(TVector3 p0, TVector3 p1, double f0, double f1) {
    TEstadoKino& e = EstadoKino();
    const double g0 = f0, g1 = f1;
    // The search ends when the value falls below a thousandth of the initial difference. With ends
    // -1 and 3 the first try is at t = 0.25, and it is accepted when |f| < 0.004. After 20 steps
    // the last point is used as it is.
    const double tope = std::fabs(f0 - f1);
    TVector3 p = p0;
    double f = 0.0;
    int pasos = 0;
    while (pasos < 20) {
        ++pasos;
        const double t = (f0 - f1) != 0.0 ? f0 / (f0 - f1) : 0.5;
        p = Mezcla(p0, p1, t);
        f = FuncionSuperficie(e.Tipo, p.x, p.y, p.z) - e.Nivel;
        if (std::fabs(f * 1000.0) < tope) break;
        // The end with the same sign as the new value is replaced, which keeps the crossing
        // between p0 and p1.
        if ((f < 0) == (f0 < 0)) {
            p0 = p;
            f0 = f;
        } else {
            p1 = p;
            f1 = f;
        }
    }
    // Edges that needed five steps or more are logged when a log is open, with the original end
    // values g0 and g1, since f0 and f1 have moved.
    if (pasos >= 5 && e.Registro) {
        char b[128];
        std::snprintf(b, sizeof b, "Cut at %6lld%4d%12.6f%9.3f%9.3f", e.Volcados, pasos, f, g0, g1);
        e.Registro->EscribirLinea(b);
    }
    return p;
}

// Emits the part of the surface inside one tetrahedron. The vertices are sorted by value, so the n
// negative ones take indices 0 to n - 1 and three cases cover all sign patterns. Points and values
// are passed by value, so the sort does not disturb the cell's corners.
void PoligonizarTetraedro(std::array<TVector3, 4> p, std::array<double, 4> f) {
    for (int i = 0; i < 3; ++i) {
        int m = i;
        for (int j = i + 1; j < 4; ++j)
            if (f[j] < f[m]) m = j;
        std::swap(f[i], f[m]);
        std::swap(p[i], p[m]);
    }
    int n = 0;
    for (double v : f)
        if (v < 0) ++n;
    // A value of exactly 0 counts as positive. Each edge cut below therefore has one strictly
    // negative end and one that is not, so its two values differ.
    if (n == 0 || n == 4) return;
    TEstadoKino& e = EstadoKino();
    // Cuts three edges, each given as a pair of vertex indices. p[hacia] is the reference point
    // for the orientation, and Color1 takes the colour of the side that point lies on: ColorMenor
    // for a negative vertex, ColorMayor when the sides are exchanged.
    auto triangulo = [&](int a0, int a1, int b0, int b1, int c0, int c1, int hacia, bool cambiados) {
        TParche t;
        t.V[0] = CortarArista(p[a0], p[a1], f[a0], f[a1]);
        t.V[1] = CortarArista(p[b0], p[b1], f[b0], f[b1]);
        t.V[2] = CortarArista(p[c0], p[c1], f[c0], f[c1]);
        t.Color1 = cambiados ? e.ColorMayor : e.ColorMenor;
        t.Color2 = cambiados ? e.ColorMenor : e.ColorMayor;
        VolcarParcheOrientado(t, p[hacia]);
    };
    if (n == 1) {
        triangulo(0, 1, 0, 2, 0, 3, 0, false);
    } else if (n == 3) {
        triangulo(3, 0, 3, 1, 3, 2, 3, true);
    } else {
        // Two vertices on each side make a four-sided cut, drawn as two triangles that share the
        // diagonal between the cuts of edges 0-3 and 1-2.
        triangulo(0, 2, 1, 2, 0, 3, 0, false);
        triangulo(0, 3, 1, 2, 1, 3, 1, false);
    }
}

// Splits the cell into twelve tetrahedra, two on each face, all with their apex at the centre.
// Bits 0, 1 and 2 of a corner's index stand for the high side in x, y and z.
void PoligonizarCelda(const std::array<TVector3, 8>& q, const std::array<double, 8>& v, const TVector3& centro,
                      double vc) {
    // Each face lists its corners in order around the edge and is split from the first to the
    // third. Opposite faces use the same diagonal (0-6 and 1-7 in x), so neighbouring cells divide
    // their common face alike and the surface has no cracks there. Keep this when changing the
    // order.
    static const int caras[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& c : caras) {
        PoligonizarTetraedro({centro, q[c[0]], q[c[1]], q[c[2]]}, {vc, v[c[0]], v[c[1]], v[c[2]]});
        PoligonizarTetraedro({centro, q[c[0]], q[c[2]], q[c[3]]}, {vc, v[c[0]], v[c[2]], v[c[3]]});
    }
}

// Samples the function at the eight corners and the centre of each cell and hands the cell on. The
// coefficients and colours must already be in the state; kind, level and box are stored here for
// the steps below.
void GenerarSuperficie(char tipo, const std::string& leyenda, int nx, int ny, int nz, const TCajaSuperficie& caja,
                       double nivel) {
    TEstadoKino& e = EstadoKino();
    nx = std::max(nx, 1);
    ny = std::max(ny, 1);
    nz = std::max(nz, 1);
    e.Tipo = tipo;
    e.Nivel = nivel;
    TCajaGeneradora& g = e.CajaGen;
    g.Min = {caja.X1, caja.Y1, caja.Z1};
    g.Max = {caja.X2, caja.Y2, caja.Z2};
    g.Tolerancia = 0.0001 * std::max({std::fabs(caja.X2 - caja.X1), std::fabs(caja.Y2 - caja.Y1),
                                      std::fabs(caja.Z2 - caja.Z1)});
    // Small grids show no progress window: 5 x 5 x 5 = 125 cells stay silent. The product is taken
    // in doubles so that it cannot overflow an int.
    const bool mostrar = double(nx) * ny * nz >= 126;
    if (mostrar) MostrarProgreso("Calculando Superficie " + leyenda + " ...");
    // Cleared so that a click made during an earlier surface does not stop this one.
    ProgresoPulsado = false;
    // "Cancelar" is heard every few dozen cells, a few milliseconds at most
    // even where every cell is cut; a click on the window's body only stops
    // this surface, the scene drawn with what it has.
    long long celdas = 0;
    const auto escuchar = [&] {
        // The counter is tested on every 64th cell. Cancelling throws and so leaves the whole
        // scene, unlike the plain return in the loop.
        if (mostrar && (++celdas & 63) == 0 && ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("kino"));
    };
    // Its destructor closes the window on every way out: the normal end, the early return and an
    // exception.
    struct Ocultar {
        bool activo;
        ~Ocultar() {
            if (activo) OcultarProgreso();
        }
    } ocultar{mostrar};
    const double hx = (caja.X2 - caja.X1) / nx, hy = (caja.Y2 - caja.Y1) / ny, hz = (caja.Z2 - caja.Z1) / nz;
    long long columnas = 0;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            for (int k = 0; k < nz; ++k) {
                escuchar();
                // Once Lleno is set, the surfaces that follow also return at their first cell.
                if (e.Lleno || ProgresoPulsado) return;
                ++e.Celdas;
                // Positions are computed from the index rather than by adding steps, so rounding
                // does not build up along the box.
                const double x0 = caja.X1 + i * hx, y0 = caja.Y1 + j * hy, z0 = caja.Z1 + k * hz;
                std::array<TVector3, 8> q;
                std::array<double, 8> v;
                for (int c = 0; c < 8; ++c) {
                    const double x = x0 + ((c & 1) ? hx : 0.0), y = y0 + ((c & 2) ? hy : 0.0),
                                 z = z0 + ((c & 4) ? hz : 0.0);
                    q[c] = {float(x), float(y), float(z)};
                    v[c] = FuncionSuperficie(tipo, x, y, z) - nivel;
                }
                const TVector3 centro{float(x0 + hx / 2), float(y0 + hy / 2), float(z0 + hz / 2)};
                PoligonizarCelda(q, v, centro, FuncionSuperficie(tipo, centro.x, centro.y, centro.z) - nivel);
            }
            ++columnas;
            if (mostrar) AvanzarProgreso(int(Round(double(columnas) * 100.0 / (double(nx) * ny))));
        }
}

// Draws a ruler along axis eje from inicio, alternating ticks and line pieces. The end is tested
// after the tick, so the last tick lies past fin: from 0 to 1 in steps of 0.4 the ticks fall at 0,
// 0.4, 0.8 and 1.2.
void DibujarRegla(const TVector3& inicio, int eje, double fin, double paso, double tic) {
    // A ruler that does not advance would never reach its end.
    if (!(paso > 0.0) || !std::isfinite(paso) || !std::isfinite(fin)) return;
    TEstadoKino& e = EstadoKino();
    // For each axis, the two other axes, along which the ticks and the labels are displaced.
    static const int otros[3][2] = {{1, 2}, {0, 2}, {1, 0}};
    // Dark grey, so the ruler shows on the white page and on pale surfaces.
    std::array<std::uint8_t, 4> gris{};
    HsbACuaternaRgb(gris, 0, 0, 0.35);
    auto desplazado = [&](const float* c, int k, double d) {
        float q[3] = {c[0], c[1], c[2]};
        q[k] += float(d);
        return TVector3{q[0], q[1], q[2]};
    };
    for (long long k = 0;; ++k) {
        if (e.Lleno) return;
        float c[3] = {inicio.x, inicio.y, inicio.z};
        const double pos = double(c[eje]) + double(k) * paso;
        c[eje] = float(pos);
        // The tick: a triangle across the ruler, twice as long at even steps.
        const double g = (k % 2 == 0) ? 2.0 : 1.0;
        TParche t;
        t.V[0] = {c[0], c[1], c[2]};
        t.V[1] = desplazado(c, otros[eje][0], g * tic);
        t.V[2] = desplazado(c, otros[eje][1], g * tic);
        t.Nombre = "121323";
        t.Color1 = gris;
        t.Color2 = gris;
        VolcarParche(t, true);
        // The coordinate at the long ticks, beside them ("+0.8", "-1.6"); the
        // three rulers share their first point, numbered once by the x ruler.
        if (k % 2 == 0 && (k > 0 || eje == 0)) {
            char texto[16];
            // A start in singles leaves a trace of rounding where the ruler crosses 0.
            std::snprintf(texto, sizeof texto, "%+.3g::7", std::fabs(pos) < 1e-4 * paso ? 0.0 : pos);
            TParche n;
            // A label needs only a position, so its three vertices coincide. The text to show
            // travels in the patch's name.
            n.V[0] = n.V[1] = n.V[2] = desplazado(c, otros[eje][0], 4 * tic);
            n.Nombre = texto;
            n.Color1 = n.Color2 = gris;
            VolcarParche(n, false);
        }
        if (pos > fin) return;
        // The ruler's line to the next tick: a thin triangle along the axis.
        const float siguiente[3] = {c[0], c[1], c[2]};
        TParche linea;
        linea.V[0] = {c[0], c[1], c[2]};
        linea.V[1] = desplazado(siguiente, eje, paso);
        linea.V[2] = desplazado(c, otros[eje][0], 0.3 * tic);
        linea.Nombre = "12";
        linea.Color1 = linea.Color2 = gris;
        VolcarParche(linea, true);
    }
}

void DibujarEjes(const TCajaSuperficie& caja, double pasoX, double pasoY, double pasoZ, double tic) {
    // All three rulers start at the box's low corner, which is why DibujarRegla numbers that point
    // for the x ruler alone.
    const TVector3 o{float(caja.X1), float(caja.Y1), float(caja.Z1)};
    DibujarRegla(o, 0, caja.X2, pasoX, tic);
    DibujarRegla(o, 1, caja.Y2, pasoY, tic);
    DibujarRegla(o, 2, caja.Z2, pasoZ, tic);
}

namespace {

// One line of a description as read: its kind, number, parameters and box
// (shifted for the pad kind).
struct TLineaSuperficie {
    char Tipo = ' ';
    int Numero = 0;
    double A = 0, B = 0, C = 0;
    long long Normal = 0;
    // Indexed from 1 to 14 as the description counts its parameters; element 0 is not read from
    // the file.
    std::array<double, 15> p{};
};

// A count of cells along one axis: the factor times the page value,
// rounded, at least 1 (also where the page value is no number).
double CeldasEje(double factor, double valor) {
    // Halves go to the even number under the default rounding mode: 10 x 0.25 = 2.5 gives 2 cells.
    // The comparison is false for a NaN, which therefore gives 1.
    const double n = std::nearbyint(factor * valor);
    return n >= 1 ? n : 1.0;
}

}  // namespace

// The same three counts that the drawing loop uses, x with w, y with h and z with edad; the two
// places must agree for the bound to hold. The product stays in doubles because it may exceed an
// int.
double CeldasDeLinea(const double* p, double edad, double h, double w) {
    return CeldasEje(p[8], w) * CeldasEje(p[9], h) * CeldasEje(p[10], edad);
}

// Reads the whole description, checks its total cost, then draws line by line. The first line
// gives two scale factors, the ambient share and the title.
void LeerDescripcionDeTexto(std::string_view texto, const std::string& nombre, double edad, double h, double w,
                            double limiteCeldas) {
    TEstadoKino& e = EstadoKino();
    LectorTextoEscena l(texto, nombre);
    double sx = 0, sy = 0, L = 0;
    if (!l.Real(sx) || !l.Real(sy) || !l.Real(L))
        throw std::runtime_error("La descripción de superficies "_cp + nombre + " no tiene primera línea"_cp);
    const std::string titulo = RecortarEscena(l.TextoDeLinea(255));
    l.SaltarLinea();
    // The first call ends the title's line, and the second passes over the line below it.
    l.SaltarLinea();
    // Every line is read before any is drawn: what the surfaces cost (their
    // cells together) is known, and a description past the bound is refused
    // before a cell is computed.
    std::vector<TLineaSuperficie> lineas;
    double celdas = 0;
    while (!l.Fin()) {
        TLineaSuperficie s;
        l.Caracter(s.Tipo);
        double a0 = 0, b0 = 0, c0 = 0;
        if (!l.Real(a0) || !l.Real(b0) || !l.Real(c0) || !l.Entero(s.Normal)) break;
        bool completa = true;
        for (int i = 1; i <= 14 && completa; ++i) completa = l.Real(s.p[i]);
        if (!completa) break;
        l.SaltarLinea();
        s.Numero = int(lineas.size()) + 1;
        // The three coefficients arrive in the order B, C, A, and only the last two are scaled.
        // With sx = 2 and sy = 3, the values 1, 0.5, 4 give B = 1, C = 1.5 and A = 8.
        s.B = a0;
        s.C = b0 * sy;
        s.A = c0 * sx;
        // For a pad surface with C of 0 or less, the box is given relative to the block's centre
        // and is moved there. B goes into the state first because BloquePad reads its choice from
        // there.
        if (s.Tipo == 'A' && s.C <= 0.0 && !e.Pad.empty()) {
            e.B = s.B;
            const TBloquePad& b = e.Pad[BloquePad(e)];
            s.p[1] += b.Pesos[0];
            s.p[2] += b.Pesos[0];
            s.p[3] += b.Pesos[1];
            s.p[4] += b.Pesos[1];
            s.p[5] += b.Pesos[2];
            s.p[6] += b.Pesos[2];
        }
        // A line whose low x exceeds its high x ends the description; neither it nor what follows
        // is drawn. Rulers ('+') cost no cells.
        if (s.p[1] > s.p[2]) break;
        if (s.Tipo != '+') celdas += CeldasDeLinea(s.p.data(), edad, h, w);
        lineas.push_back(s);
    }
    if (celdas > limiteCeldas)
        throw ErrorLimite(MensajeLimite(
            "kino", "celdas de las superficies de " + nombre + " (p8 x ondaarm=, p9 x armonico=, p10 x edad=, sumadas)",
            celdas, limiteCeldas));
    e.Ambiente = L;
    e.NombreEscena = titulo;
    e.TituloBloque.clear();
    // Set before the first surface because FuncionSuperficie tests it at each point.
    e.Girar = titulo.find("VW") != std::string::npos;
    for (const TLineaSuperficie& s : lineas) {
        const auto& p = s.p;
        // Each line's coefficients replace the previous ones before anything is drawn, and for
        // kind 'A' B selects the pad block again.
        e.B = s.B;
        e.C = s.C;
        e.A = s.A;
        // The clamp brings the number into a range that an int can hold before the conversion.
        e.InterruptorNormal = int(std::clamp<long long>(s.Normal, -1000000, 1000000));
        HsbACuaternaRgb(e.ColorMenor, p[11], p[12], 1.0);
        HsbACuaternaRgb(e.ColorMayor, p[13], p[14], 1.0);
        const TCajaSuperficie caja{p[1], p[2], p[3], p[4], p[5], p[6]};
        if (s.Tipo == '+') {
            // Rulers use the same fields differently: p[8] to p[10] are the steps along the axes
            // and p[7] is the tick length, where a surface has its cell factors and its level.
            DibujarEjes(caja, p[8], p[9], p[10], p[7]);
            continue;
        }
        // Within the bound every count is an int.
        GenerarSuperficie(s.Tipo, std::to_string(s.Numero) + " " + titulo, int(CeldasEje(p[8], w)),
                          int(CeldasEje(p[9], h)), int(CeldasEje(p[10], edad)), caja, p[7]);
    }
}

void LeerDescripcionSuperficies(const std::string& nombre, double edad, double h, double w) {
    LeerDescripcionDeTexto(LeerTextoTrabajo(nombre, "archivo de escena", LimiteArchivoDescripcion), nombre, edad, h,
                           w);
}
