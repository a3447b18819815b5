/*
 * Paints the score grid of a sphere analysis as a colour map and, for the 3D view, writes the same
 * cells as coloured triangles to barkin.ptc. DibujarMapaAnalisis runs the steps in a fixed order:
 * widen the colour range, wrap the grid and find the best cell, read the options, start the patch
 * text, draw the cells, then add marks and arcs and write the file. The steps share a TPasosMapa,
 * while the current colour travels through Tono, Saturacion and Brillo of the analysis state.
 * Triangles collect in a.Parches, and passing the size limit throws.
 */
#include "globes/mapaanalisis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "globes/informesesfera.h"
#include "platform/archivos.h"
#include "platform/bloquesparches.h"
#include "platform/texto1252.h"

namespace {

constexpr double Rad = M_PI / 180.0;

// fmod keeps the sign of x, hence the added turn: -30 becomes 330. A tiny negative x can round up
// to 360 itself, so the table lookups clamp their index.
double Reducir360(double x) {
    x = std::fmod(x, 360.0);
    if (x < 0) x += 360.0;
    return x;
}

double Frac(double x) { return x - std::trunc(x); }

struct V3 {
    double x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(double k, V3 a) { return {k * a.x, k * a.y, k * a.z}; }
double Punto(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cruz(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Largo(V3 a) { return std::sqrt(Punto(a, a)); }
// A zero vector comes back unchanged, so a caller can test the length afterwards to catch a
// degenerate direction instead of getting NaN.
V3 Unitario(V3 a) {
    const double n = Largo(a);
    return n > 0 ? (1.0 / n) * a : a;
}
// Degrees in, unit vector out: x points to longitude 0 on the equator, y to 90 east and z to the
// north pole.
V3 DeLonLat(double lon, double lat) {
    const double c = std::cos(lat * Rad);
    return {c * std::cos(lon * Rad), c * std::sin(lon * Rad), std::sin(lat * Rad)};
}
V3 DeVector(const TVector3& v) { return {v.x, v.y, v.z}; }
TVector3 AVector(V3 v) {
    TVector3 r;
    r.x = static_cast<float>(v.x);
    r.y = static_cast<float>(v.y);
    r.z = static_cast<float>(v.z);
    return r;
}
// x turned about the unit axis by t radians.
V3 Girar(V3 x, V3 eje, double t) {
    const double c = std::cos(t), s = std::sin(t);
    // Rodrigues' rotation: the part along the axis stays and the rest turns counterclockwise as
    // seen from the axis tip. A quarter turn of (1, 0, 0) about (0, 0, 1) gives (0, 1, 0).
    return c * x + s * Cruz(eje, x) + (Punto(eje, x) * (1 - c)) * eje;
}
// Two unit axes perpendicular to d, (e1, e2, d) right-handed.
void Perpendiculares(V3 d, V3& e1, V3& e2) {
    e1 = Cruz({0, 0, 1}, d);
    // At either pole the cross product with the z axis vanishes, so the x axis is taken instead;
    // any perpendicular will do there.
    if (Largo(e1) < 1e-12) e1 = {1, 0, 0};
    e1 = Unitario(e1);
    e2 = Cruz(d, e1);
}

[[noreturn]] void RehusarParchesAnalisis(double bytes) {
    throw ErrorLimite(MensajeLimite("barkin", "bytes de barkin.ptc (celdas, conos de los puntos y arcos)", bytes,
                                    double(LimiteArchivoParchesEscritos())));
}

// Modes whose grid is drawn as it stands. For the others DibujarCeldasMapa sets SoloNorte and each
// cell from row 0 up is drawn a second time at its antipode, so a mode that fills both halves must
// be listed here.
bool EsModoEsferaEntera(char m) {
    return m == '1' || m == '2' || m == '3' || m == '4' || m == 'Z' || m == 'K' || m == 'k';
}

bool Tiene(const std::string& t, char c) { return t.find(c) != std::string::npos; }
// Removes every occurrence of the given letters: Sin("12abmp", "mab") is "12p". TeselarCelda
// strikes off finished work this way, which is what ends its recursion over lines.
std::string Sin(std::string t, const char* letras) {
    for (const char* l = letras; *l; ++l) t.erase(std::remove(t.begin(), t.end(), *l), t.end());
    return t;
}

void Vertice(std::string& t, V3 v) {
    t += FormatearReal("14.7", v.x) + " " + FormatearReal("14.7", v.y) + " " + FormatearReal("14.7", v.z) + "\r\n";
}

// A ribbon between radii 1.01 and 1.025 through the unit points of `camino`.
void EscribirCinta(TContextoParches& c, const std::vector<V3>& camino, bool anillo, double tono, double sat,
                   double brillo, const char* nombre1, const char* nombre2) {
    // Adding to s instead of subtracting from size() keeps an empty path from wrapping round. Two
    // neighbouring points give one quad of two triangles; side 12 of the first is the inner rim
    // and side 23 of the second the outer rim, and the callers' names refer to these.
    for (std::size_t s = 0; s + 1 < camino.size(); ++s) {
        const V3 a0 = 1.01 * camino[s], a1 = 1.01 * camino[s + 1];
        const V3 b0 = 1.025 * camino[s], b1 = 1.025 * camino[s + 1];
        EscribirTrianguloAnalisis(*c.Analisis, AVector(a0), AVector(a1), AVector(b1), nombre1, tono, sat, brillo,
                                  anillo);
        EscribirTrianguloAnalisis(*c.Analisis, AVector(a0), AVector(b1), AVector(b0), nombre2, tono, sat, brillo,
                                  anillo);
    }
}

// The ring of the equatorial plane of the pole (ring flag set).
void EscribirAnilloPtc(TAnalisisEsfera& a, V3 polo, double tono, double sat, double brillo) {
    TContextoParches c;
    c.Analisis = &a;
    V3 e1, e2;
    Perpendiculares(Unitario(polo), e1, e2);
    std::vector<V3> camino;
    // The last point repeats the first so that the ring closes: 361 points give 360 segments and
    // 720 triangles.
    for (int k = 0; k <= 360; ++k) camino.push_back(std::cos(k * Rad) * e1 + std::sin(k * Rad) * e2);
    EscribirCinta(c, camino, true, tono, sat, brillo, "12", "23");
}

// Progress of the triangulation, hidden however the drawing ends.
struct ProgresoTriangulos {
    bool activo;
    explicit ProgresoTriangulos(bool a) : activo(a) {}
    void Avanzar(long long triangulos, int porcentaje) const {
        if (!activo) return;
        MostrarProgreso("Generando triángulos: "_cp + std::to_string(triangulos));
        AvanzarProgreso(porcentaje);
    }
    ~ProgresoTriangulos() {
        if (activo) OcultarProgreso();
    }
};

}  // namespace

// Fills the map rectangle with a light grey; at saturation 0 the hue has no effect. The brush is
// left solid and white for whatever is drawn next, as the canvas settings are not restored.
void LimpiarMapa(TAnalisisEsfera& a) {
    if (!a.Dispositivo || !a.Dispositivo->Lienzo) return;
    Lienzo& l = *a.Dispositivo->Lienzo;
    l.Brush.Color = ColorDeFondo(ColorHsb(120, 0, 0.9));
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Pen.Color = ColorDeDispositivo(ColorHsb(0, 0, 0.9));
    l.Pen.Ancho = DecimasMmAPixeles(1);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Rectangle(a.Izquierda, a.Arriba, a.Izquierda + a.AnchoMapa, a.Arriba + a.AltoMapa);
    l.Brush.Color = 0xFFFFFF;
}

// Leaves its result in Tono, Saturacion and Brillo, so a caller that still needs the previous
// colour has to save it or compute it again. t is the score scaled by Normalizado and can leave
// the range 0 to 1 when the limits are fixed; v is the raw score, which some scales measure in
// standard deviations from the mean. DM and Sd must therefore be set before.
void ColorDeValor(double t, double maximo, double minimo, double v, int resaltado, TAnalisisEsfera& a) {
    (void)minimo;
    double w = 0, s = 0.55 * t * t + 0.35, b = 1;
    const double DM = a.DM, Sd = a.Sd == 0 ? 1 : a.Sd;
    const double z = (v - DM) / Sd;
    switch (resaltado) {
        case 0: w = 210 - 210 * t; break;
        case 1: w = 180 - 180 * t; break;
        // The root changes colour fastest among low scores, the square among high ones: for t =
        // 0.25 the hue is 90 here, 135 in case 1 and 168.75 in case -1. fabs is needed because
        // fixed limits can make t negative.
        case 2: w = 180 - 180 * std::sqrt(std::fabs(t)); break;
        case 3: w = 180 - 180 * std::pow(std::fabs(t), 0.25); break;
        case -1: w = 180 - 180 * t * t; break;
        case 4:
            if (v > DM) {
                // Above the mean the hue runs from 90 through red to 300 at the maximum; halfway
                // it is 15. The saturation drops from 0.85 towards 0.5 within a standard
                // deviation, then jumps back, which makes bands.
                w = Reducir360(90 - 150 * (v - DM) / (maximo - DM));
                s = 0.85 - 0.35 * Frac(z);
            } else {
                // Below the mean z = -2 gives hue 180, and from z = -5 down the hue stays at 270
                // while the saturation fades.
                w = std::min(270.0, 120 - 30 * z);
                s = 0.5 * std::exp(z);
            }
            break;
        case 40:
            if (v > DM) {
                w = Reducir360(90 - 120 * (v - DM) / (maximo - DM));
                s = 1 - 0.5 * Frac(z);
            } else {
                w = 180 - 60 * v / Sd;
                s = 0.5 * std::exp(z);
            }
            break;
        default: {
            // Bands of one standard deviation: z = 2.25 gives hue 82.5 and saturation 0.75. The
            // cap at 6, hue 330, keeps a very high score from running on round the circle into the
            // colours of low ones.
            const double c = std::min(z, 6.0);
            w = Reducir360(150 - 30 * c);
            s = c >= 0 ? 1 - Frac(c) : std::exp(c);
        }
    }
    if (a.LetraCuerpo == "m" || a.LetraCuerpo == "v") {
        // Tints the colour by scaling the channels: "m" gains red and loses green and blue, "v"
        // gains red and green and loses blue. The result is turned back into hue, saturation and
        // brightness because the patches are coloured from those.
        int r = 0, g = 0, bl = 0;
        HsbARgb(w, s, b, r, g, bl);
        const double fr = 1.15, fg = a.LetraCuerpo == "m" ? 0.85 : 1.15;
        r = static_cast<int>(Round(r * fr));
        g = static_cast<int>(Round(g * fg));
        bl = static_cast<int>(Round(bl * 0.85));
        RgbAHsb(r, g, bl, w, s, b);
    }
    // Comes last because it replaces both the chosen scale and the tint.
    if (a.ModoAnalisis == 'k' && ArmonicoActual < 0) {
        w = 240 * t;
        s = 0.5;
        b = 1;
    }
    a.Tono = w;
    a.Saturacion = s;
    a.Brillo = b;
}

// Leaves the cell's colour in two places: the state for the patches, pen and brush for the canvas.
// The pen takes the colour of the fill, so cells show no outline, except on an empty map, where
// they are white with a black frame.
void FijarColorCelda(double t, double maximo, double minimo, double v, int resaltado, bool marcada,
                     TAnalisisEsfera& a) {
    Lienzo* l = a.Dispositivo ? a.Dispositivo->Lienzo : nullptr;
    if (a.MapaVacio) {
        a.Tono = 0;
        a.Saturacion = 0;
        a.Brillo = 1;
        if (l) {
            l->Pen.Color = ColorDeDispositivo(0);
            l->Brush.Color = 0xFFFFFF;
        }
        return;
    }
    ColorDeValor(t, maximo, minimo, v, resaltado, a);
    // A marked cell is white on the canvas only; the state keeps the score's colour, and with it
    // the triangles.
    const TColor color = marcada ? 0xFFFFFF : ColorHsb(a.Tono, a.Saturacion, 1);
    if (l) {
        l->Pen.Color = ColorDeDispositivo(color);
        l->Brush.Color = ColorDeFondo(color);
    }
}

// The present window serves as the default, so this must run after EstadisticaRejilla has placed
// it; a parameter replaces only its own figure.
void LeerVentanaMaximo(TAnalisisEsfera& a) {
    a.VentanaLat = LeerParametroReal("PL0=", a.VentanaLat);
    a.VentanaDLat = LeerParametroReal("PDL=", a.VentanaDLat);
    a.VentanaLon = LeerParametroReal("PN0=", a.VentanaLon);
    a.VentanaDLon = LeerParametroReal("PDN=", a.VentanaDLon);
}

// Cell j of a row sits in column j + 1. Columns 0 and celdas + 1 receive the last and the first
// cell, so with 36 cells column 0 repeats column 36 and column 37 repeats column 1. EsBordeVoronoi
// and EsMaximoLocal read these margins at the ends of a row.
void EnvolverRejilla(TAnalisisEsfera& a) {
    TRejillaPuntuacion& g = *a.Rejilla;
    const int U = a.PrimeraFila, L = a.FilasPorCuadrante;
    for (int i = U; i < L; ++i) {
        const int celdas = a.Celdas(i);
        if (celdas <= 0) continue;
        g(i, 0) = g(i, celdas);
        g(i, celdas + 1) = g(i, 1);
    }
    // Rows are copied after the columns so that the corners hold wrapped values too: row U - 1
    // takes the last row and row L the first. The grid needs room for one row beyond either end.
    for (int c = 0; c <= 721; ++c) {
        g(U - 1, c) = g(L - 1, c);
        g(L, c) = g(U, c);
    }
}

// A side is a border when the neighbour's value differs at all, as the comparison is exact. Modes
// other than these two return with no side set.
TBordesVoronoi EsBordeVoronoi(const TAnalisisEsfera& a, int fila, int celda) {
    TBordesVoronoi b;
    if (!(a.ModoAnalisis == 'Z' || (a.ModoAnalisis == 'k' && ArmonicoActual >= 0))) return b;
    const TRejillaPuntuacion& g = *a.Rejilla;
    // Row f has index f + 721; a row outside the table counts as having no cells.
    auto celdasDe = [&](int f) {
        const std::size_t k = static_cast<std::size_t>(f + 721);
        return f < -721 || k >= a.CeldasPorFila.size() ? 0 : a.CeldasPorFila[k];
    };
    const int celdas = celdasDe(fila);
    const float v = g(fila, celda + 1);
    // Rows hold different numbers of cells: the neighbour north or south is the
    // cell of that row under this cell's centre longitude. Beyond the first and
    // last rows there is no neighbour, so no border.
    auto distinta = [&](int otra) {
        if (otra < a.PrimeraFila || otra >= a.FilasPorCuadrante || celdas <= 0) return false;
        const int n = celdasDe(otra);
        if (n <= 0) return false;
        // Cell 10 of 36 has its centre at 10.5 / 36 of the circle, which falls in cell 7 of a row
        // with 24.
        const int j = std::clamp(static_cast<int>(std::floor((celda + 0.5) * n / celdas)), 0, n - 1);
        return g(otra, j + 1) != v;
    };
    b.Sur = distinta(fila - 1);
    b.Norte = distinta(fila + 1);
    // As cell c is stored in column c + 1, column celda is the western neighbour and celda + 2 the
    // eastern one.
    b.Oeste = g(fila, celda) != v;
    b.Este = g(fila, celda + 2) != v;
    return b;
}

void EstadisticaRejilla(TAnalisisEsfera& a) {
    const TRejillaPuntuacion& g = *a.Rejilla;
    const int U = a.PrimeraFila, L = a.FilasPorCuadrante;
    const double paso = a.PasoLatitud;
    double sw = 0, swv = 0, swv2 = 0, mejor = -1;
    int mi = 1, mj = 1;
    for (int i = U; i < L; ++i) {
        const int celdas = a.Celdas(i);
        if (celdas <= 0) continue;
        // The weight is proportional to the cell's area; without it rows of small cells would
        // count too much. A cell at latitude 60 in a row of 18 weighs as much as one on the
        // equator in a row of 36, since 0.5 / 18 equals 1 / 36. The factor L is the same for every
        // row and cancels out.
        const double w = std::fabs(std::cos((i + 0.5) * paso * Rad)) * L / celdas;
        for (int j = 0; j < celdas; ++j) {
            const double v = g(i, j + 1);
            sw += w;
            swv += w * v;
            swv2 += w * v * v;
            // Strictly greater: of equal scores the first one met wins, counting from the
            // southernmost row and from longitude 0.
            if (v > mejor) {
                mejor = v;
                mi = i;
                mj = j;
            }
        }
    }
    a.DM = sw > 0 ? swv / sw : 0;
    // fabs catches a variance pushed just below zero by rounding. An even grid gets Sd 1, since
    // colour scales divide by it.
    a.Sd = sw > 0 ? std::sqrt(std::fabs(swv2 / sw - a.DM * a.DM)) : 0;
    if (a.Sd == 0) a.Sd = 1;
    const int celdas = mi >= -721 && mi <= 720 && a.CeldasPorFila.size() >= 1442 ? a.Celdas(mi) : 0;
    const double ancho = celdas > 0 ? 360.0 / celdas : 360.0;
    // The window is the best cell itself, kept by its southern and western edges and its size.
    // With steps of 5 degrees, row 7 and cell 4 of 36 give latitude 35 to 40 and longitude 40 to
    // 50.
    a.VentanaLat = mi * paso;
    a.VentanaDLat = paso;
    a.VentanaLon = mj * ancho;
    a.VentanaDLon = ancho;
    a.MejorValor = mejor;
}

// ---- The patch file ---------------------------------------------------------------

void EscribirTrianguloAnalisis(TAnalisisEsfera& a, const TVector3& p1, const TVector3& p2, const TVector3& p3,
                               const std::string& nombre, double tono, double saturacion, double brillo,
                               bool anillo) {
    int r = 0, g = 0, b = 0;
    HsbARgb(tono, saturacion, brillo, r, g, b);
    char color[32];
    std::snprintf(color, sizeof color, "%3d %3d %3d %c\r\n", r, g, b, anillo ? '1' : '0');
    std::string& t = a.Parches;
    // One triangle takes six lines: the name, the colour line twice and three vertices. The ring
    // flag is the last figure of the colour line.
    t += nombre + "\r\n";
    t += color;
    t += color;
    Vertice(t, DeVector(p1));
    Vertice(t, DeVector(p2));
    Vertice(t, DeVector(p3));
    ++a.Triangulos;
    // Many points with their cones and arcs, or radii typed far out, pass
    // what the viewer reads: refused before the file is written.
    if (t.size() > LimiteArchivoParchesEscritos()) RehusarParchesAnalisis(double(t.size()));
}

// The relief table has one entry per degree, so latitude 90 is clamped into the last row, 179. A
// vertex over a height of 0 or less goes to radius R0Mar, by default below the land at 1; without
// a table everything counts as land.
TVector3 VerticeConRelieve(const TContextoParches& c, double longitud, double latitud, bool& tierra) {
    const int i = std::clamp(static_cast<int>(std::trunc(Reducir360(longitud))), 0, 359);
    const int j = std::clamp(static_cast<int>(std::trunc(latitud + 90.0)), 0, 179);
    tierra = !c.Topografia || (*c.Topografia)[std::size_t(i)][std::size_t(j)] > 0;
    return AVector((tierra ? 1.0 : c.Opciones.R0Mar) * DeLonLat(longitud, latitud));
}

bool CeldaConCosta(const TContextoParches& c, double este, double oeste, double norte, double sur) {
    if (!c.Topografia) return false;
    const double l0 = std::min(este, oeste), l1 = std::max(este, oeste);
    const double b0 = std::min(norte, sur), b1 = std::max(norte, sur);
    bool tierra = false, mar = false;
    // Half-degree steps over a one-degree table skip no entry, and the 1e-9 lets the far edge be
    // sampled despite rounding. The search ends as soon as land and sea have both been seen.
    for (double lon = l0; lon <= l1 + 1e-9; lon += 0.5) {
        const int i = std::clamp(static_cast<int>(std::trunc(Reducir360(lon))), 0, 359);
        for (double lat = b0; lat <= b1 + 1e-9; lat += 0.5) {
            const int j = std::clamp(static_cast<int>(std::trunc(lat + 90.0)), 0, 179);
            if ((*c.Topografia)[std::size_t(i)][std::size_t(j)] > 0) tierra = true;
            else mar = true;
            if (tierra && mar) return true;
        }
    }
    return false;
}

// Cuts a cell into triangles in passes steered by the letters of etiqueta. The letter m asks for
// the meridians and p for the parallels, and each pass calls the method again without its letter.
// The marks 1, 2, a and b stand for the south, north, west and east sides that still belong to the
// cell's outline; a piece loses the mark of a side where it was cut. Coasts are refined after the
// lines, and the slices come last.
void TeselarCelda(TContextoParches& c, int profundidad, std::string etiqueta, double tono, double saturacion,
                  double brillo, double este, double oeste, double norte, double sur) {
    constexpr double d = 0.125;
    double E = este, Wl = oeste;
    // With a western edge of 0 or more, trunc below rounds down. For -5 it would give 0 and so
    // pick meridian 30 instead of 0.
    while (Wl < 0) {
        Wl += 360;
        E += 360;
    }
    auto pieza = [&](const std::string& et, double b, double e, double w, double n, double s) {
        TeselarCelda(c, profundidad, et, tono, saturacion, b, e, w, n, s);
    };
    // The 30-degree meridians.
    if (Tiene(etiqueta, 'm')) {
        // Z is the first multiple of 30 beyond the western edge. A cell from 25 to 35 becomes 25
        // to 29.875, a black strip to 30.125 and the rest to 35. A cell starting exactly at 30
        // gets Z = 60 and leaves the strip to its western neighbour, whose strip reaches over the
        // common edge.
        const double Z = 30.0 * (std::trunc(Wl / 30.0) + 1.0);
        if (Wl > Z - d) {
            pieza(Sin(etiqueta, "mab"), 0, Z + d, Z - d, norte, sur);
            if (E > Z + d) pieza(Sin(etiqueta, "ma"), brillo, E, Z + d, norte, sur);
        } else if (std::fabs(E - Z) <= d) {
            if (Wl < Z - d) pieza(Sin(etiqueta, "mb"), brillo, Z - d, Wl, norte, sur);
            pieza(Sin(etiqueta, "mab"), 0, Z + d, Z - d, norte, sur);
        } else if (Z < E) {
            if (Wl < Z - d) pieza(Sin(etiqueta, "mb"), brillo, Z - d, Wl, norte, sur);
            pieza(Sin(etiqueta, "mab"), 0, Z + d, Z - d, norte, sur);
            if (E > Z + d) pieza(Sin(etiqueta, "ma"), brillo, E, Z + d, norte, sur);
        } else {
            pieza(Sin(etiqueta, "m"), brillo, E, Wl, norte, sur);
        }
        return;
    }
    // The 30-degree parallels and the equator.
    if (Tiene(etiqueta, 'p')) {
        const double N = norte, S = sur;
        auto tres = [&](double Z) {
            pieza(Sin(etiqueta, "p2"), brillo, E, Wl, Z - d, S);
            pieza(Sin(etiqueta, "p12"), 0, E, Wl, Z + d, Z - d);
            pieza(Sin(etiqueta, "p1"), brillo, E, Wl, N, Z + d);
        };
        if (N * S < 0) {
            tres(0);
            return;
        }
        // Takes the edge farther from the equator and rounds it towards the equator: 28 to 35
        // gives 30, and -35 to -28 gives -30. Unlike with the meridians, a cell ending on a
        // parallel and the one starting there both draw the strip.
        const double Z = S > 0 ? 30.0 * std::trunc(N / 30.0) : -30.0 * std::trunc(-S / 30.0);
        if (std::fabs(N - Z) <= d) {
            if (S < Z - d) pieza(Sin(etiqueta, "p2"), brillo, E, Wl, Z - d, S);
            pieza(Sin(etiqueta, "p12"), 0, E, Wl, Z + d, Z - d);
        } else if (std::fabs(S - Z) <= d) {
            pieza(Sin(etiqueta, "p12"), 0, E, Wl, Z + d, Z - d);
            if (N > Z + d) pieza(Sin(etiqueta, "p1"), brillo, E, Wl, N, Z + d);
        } else if (Z > S + d && Z < N - d) {
            tres(Z);
        } else if (std::fabs(N) <= d) {
            if (S < -d) pieza(Sin(etiqueta, "p2"), brillo, E, Wl, -d, S);
            pieza(Sin(etiqueta, "p12"), 0, E, Wl, d, -d);
        } else if (std::fabs(S) <= d) {
            pieza(Sin(etiqueta, "p12"), 0, E, Wl, d, -d);
            if (N > d) pieza(Sin(etiqueta, "p1"), brillo, E, Wl, N, d);
        } else {
            pieza(Sin(etiqueta, "p"), brillo, E, Wl, N, S);
        }
        return;
    }
    // Coasts: four quarters one level down.
    if (profundidad > 0 && CeldaConCosta(c, E, Wl, norte, sur)) {
        // Each level halves the cell both ways, so depth 4 yields at most 256 pieces. A quarter
        // drops the marks of its two inner sides, which keeps the cuts from being named as
        // outline.
        const double lm = (E + Wl) / 2, bm = (norte + sur) / 2;
        TeselarCelda(c, profundidad - 1, Sin(etiqueta, "2b"), tono, saturacion, brillo, lm, Wl, bm, sur);
        TeselarCelda(c, profundidad - 1, Sin(etiqueta, "1b"), tono, saturacion, brillo, lm, Wl, norte, bm);
        TeselarCelda(c, profundidad - 1, Sin(etiqueta, "2a"), tono, saturacion, brillo, E, lm, bm, sur);
        TeselarCelda(c, profundidad - 1, Sin(etiqueta, "1a"), tono, saturacion, brillo, E, lm, norte, bm);
        return;
    }
    // Slices; narrow rows get more so that the cells follow the sphere.
    const int F = c.CeldasFila >= 24 ? 1 : c.CeldasFila >= 12 ? 2 : 4;
    const bool nombres = c.Analisis->MapaVacio;
    for (int k = 0; k < F; ++k) {
        const double l0 = Wl + (E - Wl) * k / F, l1 = Wl + (E - Wl) * (k + 1) / F;
        bool ta = true, tb = true, tc = true, td = true;
        const TVector3 A = VerticeConRelieve(c, l0, sur, ta);
        const TVector3 B = VerticeConRelieve(c, l0, norte, tb);
        const TVector3 C = VerticeConRelieve(c, l1, sur, tc);
        const TVector3 D = VerticeConRelieve(c, l1, norte, td);
        std::string n1, n2;
        // Sides are named only on an empty map, by pairs of vertex numbers: 23 in the triangle A,
        // C, D is its eastern side C-D. Just the last slice touches the cell's eastern side and
        // just the first its western one.
        if (nombres) {
            if (Tiene(etiqueta, '1')) n1 += "12";
            if (Tiene(etiqueta, 'b') && k == F - 1) n1 += "23";
            if (Tiene(etiqueta, '2')) n2 += "23";
            if (Tiene(etiqueta, 'a') && k == 0) n2 += "13";
        }
        // Land and sea colours are the same triple.
        EscribirTrianguloAnalisis(*c.Analisis, A, C, D, n1, tono, saturacion, brillo);
        EscribirTrianguloAnalisis(*c.Analisis, A, D, B, n2, tono, saturacion, brillo);
    }
}

// A straight tube with 18 sides about the radius through the given place, from distance r0 to r1.
// Each segment has 36 triangles, and closing the tube adds 18 more that meet on the axis at r1. A
// point mark of 2 closed segments thus has 90, and a pole of 5 open ones 180.
void EscribirTuboAnalisis(TAnalisisEsfera& a, double longitud, double latitud, double r0, double r1, int segmentos,
                          double radio, bool cerrado, double tono, double saturacion, double brillo) {
    const V3 d = DeLonLat(longitud, latitud);
    V3 e1, e2;
    Perpendiculares(d, e1, e2);
    constexpr int lados = 18;
    auto p = [&](double r, int q) {
        const double t = 2 * M_PI * q / lados;
        return AVector(r * d + radio * (std::cos(t) * e1 + std::sin(t) * e2));
    };
    for (int s = 0; s < segmentos; ++s) {
        const double ra = r0 + (r1 - r0) * s / segmentos, rb = r0 + (r1 - r0) * (s + 1) / segmentos;
        // In an open tube the last segment names side 23, which is the outer rim.
        const std::string ultimo = !cerrado && s == segmentos - 1 ? "23" : "";
        for (int q = 0; q < lados; ++q) {
            EscribirTrianguloAnalisis(a, p(ra, q), p(ra, q + 1), p(rb, q + 1), "", tono, saturacion, brillo);
            EscribirTrianguloAnalisis(a, p(ra, q), p(rb, q + 1), p(rb, q), ultimo, tono, saturacion, brillo);
        }
    }
    if (cerrado)
        for (int q = 0; q < lados; ++q)
            EscribirTrianguloAnalisis(a, p(r1, q), p(r1, q + 1), AVector(r1 * d), "", tono, saturacion, brillo);
}

void EscribirMarcasPuntosPtc(TContextoParches& c, int cuenta, const TListaPuntos& lista) {
    // The list counts from 1. Starting at the sea radius keeps a mark from floating above a
    // lowered sea.
    for (int i = 1; i <= cuenta; ++i)
        EscribirTuboAnalisis(*c.Analisis, lista[i].Longitud, lista[i].Latitud, c.Opciones.R0Mar, c.Opciones.R1Marca,
                             2, c.Opciones.RadioMarca, true, 240, 1, 1);
}

void EscribirAnilloEcuadorPtc(TAnalisisEsfera& a, const TVector3& polo) {
    EscribirAnilloPtc(a, DeVector(polo), 120, 0.5, 1);
}

// Draws part of the great circle through two points. With NoTanto it is just the stretch between
// them. Otherwise it starts at the point farther from the foot, the circle's nearest point to the
// pole, passes the other point and ends at the foot; pairs with the foot between them are left
// out.
void EscribirArcoMeridianoPtc(TContextoParches& c, const TVector3& pv, const TVector3& qv, const TVector3& polov) {
    const V3 p = Unitario(DeVector(pv)), q = Unitario(DeVector(qv)), P = Unitario(DeVector(polov));
    V3 inicio, eje;
    double arco = 0;
    if (c.Opciones.NoTanto) {
        // From the later point to the earlier one.
        eje = Cruz(p, q);
        if (Largo(eje) < 1e-12) return;
        eje = Unitario(eje);
        inicio = p;
        arco = std::acos(std::clamp(Punto(p, q), -1.0, 1.0)) / Rad;
    } else {
        const V3 n = Unitario(Cruz(p, q));
        if (Largo(n) < 0.5) return;
        // The pole projected onto the circle's plane. EscribirArcosMeridianos passes only pairs
        // whose circle runs within about 2 degrees of the pole, so foot and pole nearly agree.
        const V3 pie = Unitario(P - Punto(P, n) * n);
        // The turn about n that carries x to the foot, from 0 to 360; above 180 the shorter way is
        // the other direction.
        auto angulo = [&](V3 x) { return Reducir360(std::atan2(Punto(Cruz(x, pie), n), Punto(x, pie)) / Rad); };
        const double ap = angulo(p), aq = angulo(q);
        if ((ap > 180) != (aq > 180)) return;
        const double dif = std::fabs(ap - aq);
        if (dif < 2 || dif > 178) return;
        // With angles 70 and 30 the arc starts at p, turns 70 degrees and passes q on the way.
        // With 290 and 330 it also starts at p, turning 360 - 290 = 70 about the reversed axis.
        const bool desdeP = ap <= 180 ? ap > aq : ap < aq;
        inicio = desdeP ? p : q;
        const double ang = desdeP ? ap : aq;
        arco = ang > 180 ? 360 - ang : ang;
        eje = ang > 180 ? -1.0 * n : n;
    }
    if (arco < 2 || arco > 178) return;
    // Steps of about 2 degrees: an arc of 70 gets 35 segments.
    const int segmentos = std::max(1, static_cast<int>(Round(arco / 2)));
    std::vector<V3> camino;
    for (int s = 0; s <= segmentos; ++s) camino.push_back(Girar(inicio, eje, arco * Rad * s / segmentos));
    EscribirCinta(c, camino, false, c.Opciones.ArcoTono, c.Opciones.ArcoSaturacion, c.Opciones.ArcoBrillo, "", "23");
}

void EscribirArcosMeridianos(TContextoParches& c, int cuenta, const TListaPuntos& lista, const TVector3& polo) {
    const V3 P = Unitario(DeVector(polo));
    for (int j = 2; j <= cuenta; ++j)
        for (int i = 1; i < j; ++i) {
            const V3 n = Cruz(Unitario(DeLonLat(lista[j].Longitud, lista[j].Latitud)),
                              Unitario(DeLonLat(lista[i].Longitud, lista[i].Latitud)));
            // The normal is at right angles to the pole exactly when the great circle passes
            // through the pole; a product below 0.035 allows about 2 degrees of error. Coinciding
            // and opposite points have no usable normal and are skipped.
            if (Largo(n) < 1e-9 || std::fabs(Punto(Unitario(n), P)) >= 0.035) continue;
            EscribirArcoMeridianoPtc(c, AVector(DeLonLat(lista[j].Longitud, lista[j].Latitud)),
                                     AVector(DeLonLat(lista[i].Longitud, lista[i].Latitud)), polo);
        }
}

// Turns one point about the pole to the other's longitude, so the ribbon keeps the first point's
// distance from the pole. It meets the second point exactly only if both distances are equal;
// EscribirArcosParalelos passes pairs for which this nearly holds.
void EscribirArcoParaleloPtc(TContextoParches& c, const TVector3& pv, const TVector3& qv, const TVector3& polov) {
    const V3 p = Unitario(DeVector(pv)), q = Unitario(DeVector(qv)), P = Unitario(DeVector(polov));
    const double sep = std::acos(std::clamp(Punto(p, q), -1.0, 1.0)) / Rad;
    if (sep < 2 || sep > 178) return;
    V3 e1, e2;
    Perpendiculares(P, e1, e2);
    const double ap = std::atan2(Punto(p, e2), Punto(p, e1)) / Rad;
    const double aq = std::atan2(Punto(q, e2), Punto(q, e1)) / Rad;
    double giro = Normalizar180(aq - ap);
    V3 inicio = p;
    // Starting from the other point makes a negative turn positive, so the axis can stay P.
    if (giro < 0) {
        giro = -giro;
        inicio = q;
    }
    const int segmentos = std::max(5, static_cast<int>(Round(giro / 2)));
    std::vector<V3> camino;
    for (int s = 0; s <= segmentos; ++s) camino.push_back(Girar(inicio, P, giro * Rad * s / segmentos));
    EscribirCinta(c, camino, false, c.Opciones.ArcoTono, c.Opciones.ArcoSaturacion, c.Opciones.ArcoBrillo, "", "23");
}

void EscribirArcosParalelos(TContextoParches& c, int cuenta, const TListaPuntos& lista, const TVector3& polo) {
    const V3 P = Unitario(DeVector(polo));
    for (int j = 2; j <= cuenta; ++j)
        for (int i = 1; i < j; ++i) {
            const V3 pj = DeLonLat(lista[j].Longitud, lista[j].Latitud);
            const V3 pi = DeLonLat(lista[i].Longitud, lista[i].Latitud);
            const V3 cuerda = pj - pi;
            // Two points are equally far from the pole exactly when their chord is at right angles
            // to it.
            if (Largo(cuerda) < 1e-9 || std::fabs(Punto(Unitario(cuerda), P)) >= 0.035) continue;
            EscribirArcoParaleloPtc(c, AVector(pj), AVector(pi), polo);
        }
}

// Needs the statistics and the window, so PrepararRejillaMapa has to run first. The place given is
// the centre of the window, not its corner, and the text is cut at 159 characters.
std::string TituloParches(int cuenta, TAnalisisEsfera& a) {
    if (a.MapaVacio) return "ESQUEMA";
    std::string t = a.Archivo + "  n=" + std::to_string(cuenta) + "  " +
                    TextoCoordenada("NS", a.VentanaLat + a.VentanaDLat / 2) + "  " +
                    TextoCoordenada("EW", a.VentanaLon + a.VentanaDLon / 2) + "  Q" + std::string(1, a.ModoAnalisis) +
                    a.EtiquetaModo + a.EtiquetaArmonico + " = " + FormatearReal("14.2", a.MejorValor);
    if (!a.TextoInversion.empty()) t += "  " + a.TextoInversion;
    if (!a.TextoInclinacion.empty()) t += "  " + a.TextoInclinacion;
    t += "  DM=" + FormatearReal("11.4", a.DM) + "  Sd=" + FormatearReal("11.4", a.Sd);
    if (t.size() > 159) t.resize(159);
    return t;
}

namespace {

// The key of the cell colours, from the lowest score to the highest, in the map's south-west corner.
void DibujarClaveAnalisis(Lienzo& lienzo, TAnalisisEsfera& a, double minimo, double maximo, int resaltado) {
    Lienzo* l = &lienzo;
    const int Hm = a.AltoMapa;
    // ColorDeValor overwrites the state's colour, so that is saved along with the canvas settings
    // and put back at the end.
    const double tono = a.Tono, sat = a.Saturacion, brillo = a.Brillo;
    const TPluma pluma = l->Pen;
    const TBrocha brocha = l->Brush;
    const TFuente fuente = l->Font;
    const ModoFondo fondo = l->Fondo;
    l->Font = TFuente{};
    l->Font.Nombre = "Arial";
    l->Font.FijarSize(static_cast<int>(EscalarAPixeles(7)));
    l->Font.Color = ColorDeDispositivo(0);
    l->Fondo = ModoFondo::Transparente;
    // The same rule as in Normalizado; other ends here would make the key disagree with the cells.
    const bool fijos = a.LimitesFijos && a.LimiteSuperior != a.LimiteInferior;
    const double bajo = fijos ? a.LimiteInferior : minimo, alto = fijos ? a.LimiteSuperior : maximo;
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.4g", bajo);
    const std::string izquierda = texto;
    std::snprintf(texto, sizeof texto, "%.4g  puntuaci\xF3n", alto);
    const std::string derecha = texto;
    const int h = l->TextHeight("M"), paso = std::max(3, h / 2), piezas = 20;
    const int x0 = a.Izquierda + h / 2, y0 = a.Arriba + Hm - 2 * h;
    const int xBarra = x0 + h / 2 + l->TextWidth(izquierda) + h / 2;
    const int ancho = xBarra + piezas * paso + h / 2 + l->TextWidth(derecha) + h / 2 - x0;
    l->Pen.Color = ColorDeDispositivo(0);
    l->Pen.Ancho = 1;
    l->Pen.Estilo = EstiloPluma::Solida;
    l->Brush.Color = ColorDeFondo(0xFFFFFF);
    l->Brush.Estilo = EstiloBrocha::Solida;
    l->FillRect({x0, y0, x0 + ancho, y0 + 3 * h / 2});
    l->Polyline({{x0, y0}, {x0 + ancho, y0}, {x0 + ancho, y0 + 3 * h / 2}, {x0, y0 + 3 * h / 2}, {x0, y0}});
    l->TextOut(x0 + h / 2, y0 + h / 4, izquierda);
    for (int k = 0; k < piezas; ++k) {
        // A piece shows the colour of its middle. The raw score is rebuilt from t by reversing
        // Normalizado, as some scales need it: between 0 and 10, piece 4 has t = 0.225 and a score
        // of 2.25.
        const double t = (k + 0.5) / piezas;
        ColorDeValor(t, maximo, minimo, bajo + t * (alto - bajo), resaltado, a);
        const TColor c = ColorHsb(a.Tono, a.Saturacion, 1);
        l->Brush.Color = ColorDeFondo(c);
        l->FillRect({xBarra + k * paso, y0 + h / 4, xBarra + (k + 1) * paso, y0 + h / 4 + h});
    }
    l->TextOut(xBarra + piezas * paso + h / 2, y0 + h / 4, derecha);
    a.Tono = tono, a.Saturacion = sat, a.Brillo = brillo;
    l->Pen = pluma;
    l->Brush = brocha;
    l->Font = fuente;
    l->Fondo = fondo;
}

}  // namespace

// Latitude every 30 degrees inside the map's left edge and longitude every
// 60 (east of the map's left edge, 0) inside its top edge, on a white ground.
void RotularCoordenadasAnalisis(Lienzo& l, const TAnalisisEsfera& a) {
    const int W = a.AnchoMapa, Hm = a.AltoMapa;
    if (W < 120 || Hm < 60) return;
    const TFuente fuente = l.Font;
    const TBrocha brocha = l.Brush;
    const ModoFondo fondo = l.Fondo;
    l.Font = TFuente{};
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(7)));
    l.Font.Color = ColorDeDispositivo(0);
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = ColorDeFondo(0xFFFFFF);
    l.Fondo = ModoFondo::Opaco;
    const int h = l.TextHeight("M");
    for (int lat = -60; lat <= 60; lat += 30) {
        // North is up, so on a map 360 pixels high latitude 30 lies 120 pixels below the top.
        const int y = a.Arriba + static_cast<int>(Round(Hm * (90.0 - lat) / 180.0));
        const std::string t = std::to_string(std::abs(lat)) + "\xB0" + (lat > 0 ? "N" : lat < 0 ? "S" : "");
        l.TextOut(a.Izquierda + 1, y - h / 2, t);
    }
    for (int lon = 60; lon < 360; lon += 60) {
        const std::string t = std::to_string(lon) + "\xB0";
        const int x = a.Izquierda + static_cast<int>(Round(W * lon / 360.0));
        l.TextOut(x - l.TextWidth(t) / 2, a.Arriba + 1, t);
    }
    l.Font = fuente;
    l.Brush = brocha;
    l.Fondo = fondo;
}

namespace {

// What the steps of an analysis map share: the patch context (the analysis,
// its options, the topography), the colour range and the grid's rows.
struct TPasosMapa {
    TContextoParches C;
    // Owned here, while C.Topografia only points into it, so the context must not outlive this
    // object.
    std::unique_ptr<TTopografia> Topografia;
    Lienzo* Dibujo = nullptr;  // null: the patches alone
    const TRejillaPuntuacion* Rejilla = nullptr;
    double Minimo = 0, Maximo = 0;
    double Paso = 0;
    // Rows run from U up to but not including L; row i covers latitude i x Paso to (i + 1) x Paso.
    int U = 0, L = 0;
    int Hc = 0;  // half a row's height in pixels
    char Modo = 0;
    bool Vacio = false, Tres3D = false;
    bool MarcarMaximos = false, SoloNorte = false;
    TColor ColorBorde = 0;
};

// One cell of the grid: its row, its centre and width in degrees, its score.
struct TCeldaMapa {
    int I = 0;
    double Lambda = 0, Ancho = 0, Phi = 0, Cw = 0;
    // V is the raw score and T the same scaled by Normalizado. DibujarCeldaMapa sets these, Lambda
    // and Marcada anew for each cell, while the other fields hold for the whole row.
    double V = 0, T = 0;
    bool Marcada = false;
};

// The captions keep the search's range; the colours get a widened one.
void EnsancharEscalaMapa(TPasosMapa& m, TAnalisisEsfera& a, double H) {
    double& minimo = m.Minimo;
    double& maximo = m.Maximo;
    a.MinimoLeyenda = minimo;
    a.MaximoLeyenda = maximo;
    double r = maximo - minimo, p = 0;
    // The tests overlap and the last true one counts: a range of 0.05 takes p = 0.25 and grows by
    // 0.0125 at either end. A range of 0 is treated as 0.00001 with p = 2, so that the later
    // division has something to divide by. From 1 upwards nothing is added.
    if (r < 1) p = 0.125;
    if (r < 0.1) p = 0.25;
    if (r < 0.01) p = 0.5;
    if (r < 0.001) p = 1;
    if (r < 0.0001) p = 2;
    if (r < 0.00001) r = 0.00001;
    // Here a range of 0 can survive; DibujarMapaAnalisis catches it afterwards.
    if (H < 0 && m.Modo == 'k') p = 0;
    minimo -= p * r;
    maximo += p * r;
}

// Local maxima, wrap-around, statistics and the window.
void PrepararRejillaMapa(TPasosMapa& m, TAnalisisEsfera& a) {
    m.MarcarMaximos = MayusculasSinAcentos(a.Lugar).find("/XC") != std::string::npos && a.Flat;
    m.ColorBorde = ColorDeDispositivo(ColorHsb(180, 1, 1));
    // Must be set before EnvolverRejilla and EstadisticaRejilla, which read the rows and the step
    // from the state.
    a.PrimeraFila = m.U;
    a.FilasPorCuadrante = m.L;
    a.PasoLatitud = m.Paso;
    EnvolverRejilla(a);
    if (!m.Vacio) {
        EstadisticaRejilla(a);
    } else {
        a.VentanaLat = 63.3;
        a.VentanaDLat = 4;
        a.VentanaLon = 266.6;
        a.VentanaDLon = 4;
        a.Sd = 1;
        m.Minimo = 0;
        m.Maximo = 1;
    }
    LeerVentanaMaximo(a);
    if (m.Vacio) {
        // Comes after the parameters, so on an empty map they can change only the window's size.
        // Half the size is taken off because the window is kept by its southern and western edges.
        a.VentanaLat = a.LatitudLugar - a.VentanaDLat / 2;
        a.VentanaLon = Reducir360(a.LongitudLugar - a.VentanaDLon / 2);
    }
}

// Options and the depth of the coastal refinement. Gives whether the body is the Earth.
bool LeerOpcionesMapa(TPasosMapa& m, const TAnalisisEsfera& a) {
    const double paso = m.Paso;
    const bool vacio = m.Vacio;
    TOpcionesMapaAnalisis& o = m.C.Opciones;
    o.ArcoTono = LeerParametroReal("ArcHue=", 20);
    o.ArcoSaturacion = LeerParametroReal("ArcSat=", 1);
    o.ArcoBrillo = LeerParametroReal("ArcVal=", 1);
    o.R1Polo = LeerParametroReal("r1Pole=", 1.25);
    o.RadioPolo = LeerParametroReal("RadPole=", 0.0125);
    o.R1Marca = LeerParametroReal("r1Spot=", 1.025);
    o.RadioMarca = LeerParametroReal("RadSpot=", 0.0125);
    o.Resaltado = LeerParametroEntero("highlight=", 0);
    o.R0Mar = LeerParametroReal("r0mare=", vacio ? 0.975 : 0.995);
    o.SinTierra = BuscarParametro("noearth");
    o.NoTanto = BuscarParametro("notsomuch");
    // "nospots" is looked up by users' pages but the cones follow mode "0" alone.
    o.Profundidad = paso >= 8.9 ? 4 : paso >= 4 ? 3 : 2;
    if (a.Flat) --o.Profundidad;
    if (vacio && o.SinTierra) o.Profundidad = 0;
    const bool tierra = a.LetraCuerpo == "e";
    // Overrides r0mare= as well, so on other bodies the whole surface has radius 1.
    if (!tierra) o.R0Mar = 1;
    return tierra;
}

// Topography and the title line of the patch file.
void PrepararParchesMapa(TPasosMapa& m, TAnalisisEsfera& a, int cuenta, bool tierra) {
    a.Parches.clear();
    a.Triangulos = 0;
    if (!m.Tres3D) return;
    if (tierra && (!m.Vacio || !m.C.Opciones.SinTierra)) {
        m.Topografia = std::make_unique<TTopografia>();
        LeerTopografia(*m.Topografia);
        m.C.Topografia = m.Topografia.get();
    }
    // The header has to come first in a.Parches, because EscribirParchesMapa takes everything up
    // to the first line end as the header.
    a.Parches = TBloquesParches(" " + TituloParches(cuenta, a)).Cabecera();
}

// Not clamped: a score beyond fixed limits gives less than 0 or more than 1. Limits 2 and 12 turn
// 7 into 0.5. Without fixed limits Maximo must exceed Minimo, which DibujarMapaAnalisis sees to
// before the first cell.
double Normalizado(const TPasosMapa& m, double v) {
    const TAnalisisEsfera& a = *m.C.Analisis;
    if (a.LimitesFijos && a.LimiteSuperior != a.LimiteInferior)
        return (v - a.LimiteInferior) / (a.LimiteSuperior - a.LimiteInferior);
    return (v - m.Minimo) / (m.Maximo - m.Minimo);
}

// A cell no higher than its eight neighbours ("/XC" on a flat map).
bool EsMaximoLocal(const TPasosMapa& m, int i, int j, double v) {
    const TRejillaPuntuacion& g = *m.Rejilla;
    bool marcada = true;
    // The cell itself is column j + 1, so the loop spans j to j + 2. It is marked when none of the
    // eight is higher; equal ones do not count against it.
    for (int di = -1; di <= 1; ++di)
        for (int dj = 0; dj <= 2; ++dj)
            if ((di != 0 || dj != 1) && v < g(i + di, j + dj)) marcada = false;
    return marcada;
}

void BordesVoronoiCelda(const TPasosMapa& m, int i, int j, int x1, int y1, int x2, int y2) {
    Lienzo* l = m.Dibujo;
    const TBordesVoronoi b = EsBordeVoronoi(*m.C.Analisis, i, j);
    if (l && (b.Sur || b.Norte || b.Oeste || b.Este)) {
        const TColor antes = l->Pen.Color;
        l->Pen.Color = m.ColorBorde;
        auto linea = [&](int xa, int ya, int xb, int yb) {
            l->MoveTo(xa, ya);
            l->LineTo(xb, yb);
        };
        if (b.Sur) linea(x1, y2, x2, y2);
        if (b.Norte) linea(x1, y1, x2, y1);
        if (b.Oeste) linea(x1, y1, x1, y2);
        if (b.Este) linea(x2, y1, x2, y2);
        l->Pen.Color = antes;
    }
}

// The cones at the best window's cell, and its dot on the map.
void PoloDeVentana(TPasosMapa& m, const TCeldaMapa& k) {
    TAnalisisEsfera& a = *m.C.Analisis;
    const TOpcionesMapaAnalisis& o = m.C.Opciones;
    Lienzo* l = m.Dibujo;
    const double lambda = k.Lambda, phi = k.Phi;
    const int W = a.AnchoMapa, Hm = a.AltoMapa;
    const double fc = a.VentanaLat + a.VentanaDLat / 2, lc = a.VentanaLon + a.VentanaDLon / 2;
    double pico = 0, crudo = a.MejorValor;
    if (m.Vacio) {
        // An empty map has no score, so the cone's colour comes from a bell curve about the window
        // centre: 1 in the middle and exp(-2.25), about 0.11, halfway along a window edge, where u
        // or w is 1.5.
        const double u = 3 * (phi - fc) / a.VentanaDLat, w = 3 * (lambda - lc) / a.VentanaDLon;
        pico = std::exp(-u * u - w * w);
        crudo = pico;
    } else {
        pico = Normalizado(m, a.MejorValor);
    }
    ColorDeValor(pico, m.Maximo, m.Minimo, crudo, o.Resaltado, a);
    const double tp = a.Tono, sp = a.Saturacion;
    EscribirTuboAnalisis(a, lambda, phi, o.R0Mar, o.R1Polo, 5, o.RadioPolo, false, tp, sp, 1);
    // In modes 1 and 2 the antipode gets the opposite hue, so the two ends can be told apart.
    const double giro = m.Modo == '1' || m.Modo == '2' ? 180 : 0;
    EscribirTuboAnalisis(a, lambda + 180, -phi, o.R0Mar, o.R1Polo, 5, o.RadioPolo, false, tp + giro, sp, 1);
    if (l) {
        const int rp = static_cast<int>(Round(m.Hc / 4.0));
        const TColor cp = ColorDeDispositivo(ColorHsb(tp, sp, 1));
        const TPluma pluma = l->Pen;
        const TBrocha brocha = l->Brush;
        l->Pen.Color = cp;
        l->Brush.Color = cp;
        const int xc = static_cast<int>(Round(a.Izquierda + W * lambda / 360.0));
        const int yc = static_cast<int>(Round(a.Arriba + Hm * (90.0 - phi) / 180.0));
        l->Ellipse(xc - rp, yc - rp, xc + rp + 1, yc + rp + 1);
        l->Pen = pluma;
        l->Brush = brocha;
    }
    // The cones changed the state's colour. The cell's own must be back before CeldaAntipoda
    // writes its triangles with it.
    FijarColorCelda(k.T, m.Maximo, m.Minimo, k.V, o.Resaltado, k.Marcada, a);
}

// The cell's triangles, and the cones where it holds the best window.
void ParchesCelda(TPasosMapa& m, const TCeldaMapa& k) {
    TAnalisisEsfera& a = *m.C.Analisis;
    const double lambda = k.Lambda, ancho = k.Ancho, phi = k.Phi, paso = m.Paso;
    const double tono = a.Tono, sat = a.Saturacion, bri = a.Brillo;
    TeselarCelda(m.C, m.C.Opciones.Profundidad, "12abmp", tono, sat, bri, lambda + ancho / 2, lambda - ancho / 2,
                 phi + paso / 2, phi - paso / 2);
    // The window found by the statistics is one cell and holds one centre; a larger one set by
    // parameters gives cones at several cells.
    if (a.VentanaLat <= phi && phi <= a.VentanaLat + a.VentanaDLat && a.VentanaLon <= lambda &&
        lambda <= a.VentanaLon + a.VentanaDLon)
        PoloDeVentana(m, k);
}

// The cell's antipodal copy, in the modes searched on the northern half.
void CeldaAntipoda(TPasosMapa& m, const TCeldaMapa& k) {
    TAnalisisEsfera& a = *m.C.Analisis;
    Lienzo* l = m.Dibujo;
    const int i = k.I, W = a.AnchoMapa, Hm = a.AltoMapa;
    const double lambda = k.Lambda, ancho = k.Ancho, phi = k.Phi, cw = k.Cw, paso = m.Paso;
    const double la = Reducir360(lambda + 180);
    const int xa = static_cast<int>(Round(a.Izquierda - cw / 2 + W * la / 360.0));
    // For a width of 10 and a centre at 175, lambda + ancho + 180 wraps to 5 and would put the
    // right edge at the left of the map, so the map's own right edge is used.
    const int xb = lambda <= 180 && 180 <= lambda + ancho
                       ? a.Izquierda + W
                       : static_cast<int>(Round(a.Izquierda - cw / 2 + W * Reducir360(lambda + ancho + 180) / 360.0));
    // Mirrored, row i covers latitude -i x paso down to -(i + 1) x paso, hence the plus signs.
    const int ya = static_cast<int>(Round(a.Arriba + Hm * (90.0 + i * paso) / 180.0));
    const int yb = static_cast<int>(Round(a.Arriba + Hm * (90.0 + (i + 1) * paso) / 180.0));
    if (l) l->Rectangle(xa, ya, xb, yb);
    if (m.Tres3D)
        TeselarCelda(m.C, m.C.Opciones.Profundidad, "12abmp", a.Tono, a.Saturacion, a.Brillo,
                     lambda + 180 + ancho / 2, lambda + 180 - ancho / 2, -phi + paso / 2, -phi - paso / 2);
}

void DibujarCeldaMapa(TPasosMapa& m, TCeldaMapa& k, int j) {
    TAnalisisEsfera& a = *m.C.Analisis;
    Lienzo* l = m.Dibujo;
    const int i = k.I, W = a.AnchoMapa, Hm = a.AltoMapa;
    const double paso = m.Paso, cw = k.Cw, ancho = k.Ancho;
    k.Lambda = (j + 0.5) * ancho;
    const double lambda = k.Lambda;
    k.V = (*m.Rejilla)(i, j + 1);
    k.Marcada = m.MarcarMaximos && EsMaximoLocal(m, i, j, k.V);
    k.T = Normalizado(m, k.V);
    // Must come before the rectangle and the triangles, which take pen, brush and the state's
    // colour from here.
    FijarColorCelda(k.T, m.Maximo, m.Minimo, k.V, m.C.Opciones.Resaltado, k.Marcada, a);
    const int x1 = static_cast<int>(Round(a.Izquierda - cw / 2 + W * lambda / 360.0));
    // Works out to the next cell's x1, so neighbours meet without a gap even when a cell is not a
    // whole number of pixels wide.
    const int x2 = static_cast<int>(Round(a.Izquierda - cw / 2 + W * (lambda + ancho) / 360.0));
    // The cell's own edges, (i + 1) x step down to i x step: an offset of
    // hc (a whole row on a map of 2L rows) would shift every row north.
    const int y1 = static_cast<int>(Round(a.Arriba + Hm * (90.0 - (i + 1) * paso) / 180.0));
    const int y2 = static_cast<int>(Round(a.Arriba + Hm * (90.0 - i * paso) / 180.0));
    if (l) l->Rectangle(x1, y1, x2, y2);
    BordesVoronoiCelda(m, i, j, x1, y1, x2, y2);
    if (m.Tres3D) ParchesCelda(m, k);
    // Rows below 0 already lie in the south and are not mirrored.
    if (m.SoloNorte && i >= 0) CeldaAntipoda(m, k);
}

// Every cell, and its antipodal copy in the modes searched on the northern half.
void DibujarCeldasMapa(TPasosMapa& m) {
    TAnalisisEsfera& a = *m.C.Analisis;
    Lienzo* l = m.Dibujo;
    if (l) {
        l->Brush.Estilo = EstiloBrocha::Solida;
        l->Pen.Estilo = EstiloPluma::Solida;
        l->Pen.Ancho = DecimasMmAPixeles(1);
    }
    // With L rows to a hemisphere this is the height of one row: 360 pixels and 18 rows of 5
    // degrees give 10. PoloDeVentana takes a quarter of it as the radius of its dot.
    m.Hc = static_cast<int>(Round(0.5 * a.AltoMapa / m.L));
    ProgresoTriangulos progreso(m.Tres3D);
    m.Rejilla = a.Rejilla.get();
    m.SoloNorte = !EsModoEsferaEntera(m.Modo);
    const int W = a.AnchoMapa;
    for (int i = m.U; i < m.L; ++i) {
        progreso.Avanzar(a.Triangulos, static_cast<int>(Round((i - m.U + 0.5) * 100.0 / (m.L - m.U))));
        const int celdas = a.Celdas(i);
        if (celdas <= 0) continue;
        // TeselarCelda picks its number of slices from this, so it has to follow every change of
        // row.
        m.C.CeldasFila = celdas;
        TCeldaMapa k;
        k.I = i;
        k.Ancho = 360.0 / celdas;
        k.Phi = (i + 0.5) * m.Paso;
        k.Cw = double(Round(double(W) / celdas));
        for (int j = 0; j < celdas; ++j) DibujarCeldaMapa(m, k, j);
    }
}

// Cones, ring and arcs about the window centre; the file.
void EscribirParchesMapa(TPasosMapa& m, int cuenta, TListaPuntos& lista) {
    TAnalisisEsfera& a = *m.C.Analisis;
    const char modo = m.Modo;
    if (!m.Vacio) {
        const V3 polo = DeLonLat(a.VentanaLon + a.VentanaDLon / 2, a.VentanaLat + a.VentanaDLat / 2);
        const TVector3 pv = AVector(polo);
        EscribirMarcasPuntosPtc(m.C, cuenta, lista);
        if (modo == 'e') EscribirAnilloEcuadorPtc(a, pv);
        if (modo == 'H' || modo == 'h' || modo == 'm') EscribirArcosMeridianos(m.C, cuenta, lista, pv);
        if (modo == 'm' || modo == 'v') EscribirArcosParalelos(m.C, cuenta, lista, pv);
    }
    // Past a block's count of triangles the header line is written again
    // before each block, so that the viewer reads the file whole.
    const std::size_t fin = std::min(a.Parches.size(), a.Parches.find('\n') + 1);
    const std::string cabecera = a.Parches.substr(0, fin);
    const std::size_t blanco = std::min(cabecera.find(' '), cabecera.size());
    // Takes the title back out of the header, from the first blank up to the two characters of the
    // line end, so that repeated headers carry the same title.
    TBloquesParches bloques(cabecera.substr(blanco, cabecera.size() - std::min<std::size_t>(2, cabecera.size()) - blanco));
    EscritorArchivoSeguro salida(BuscarArchivo(CarpetaTrabajo(), "barkin.ptc"));
    salida.Escribir(bloques.Cabecera());
    bloques.Pasar(std::string_view(a.Parches).substr(fin), [&salida](std::string_view t) { salida.Escribir(t); });
    // Checked again because repeated headers make the file longer than the text
    // EscribirTrianguloAnalisis measured. The throw comes before Cerrar.
    if (bloques.PasaDelLimite()) RehusarParchesAnalisis(double(bloques.Bytes()));
    if (!salida.Cerrar()) throw std::runtime_error("No se pudo escribir el archivo barkin.ptc");
    // Only now, since Pasar reads the text through a view into it. clear alone keeps the buffer,
    // so shrink_to_fit asks for its release.
    a.Parches.clear();
    a.Parches.shrink_to_fit();
}

}  // namespace

// Expects the grid, the cells per row and the map's rectangle to be set already. Without a canvas
// only the patches are made, without tres3D only the drawing; even with neither, the window and
// the caption range are left in the state.
void DibujarMapaAnalisis(int cuenta, TListaPuntos& lista, bool t3D, bool tres3D, bool vacio, double paso, int L,
                         int U, double maximo, double minimo, TAnalisisEsfera& a) {
    (void)t3D;  // read by the viewer's own options, not here
    TPasosMapa m;
    m.C.Analisis = &a;
    m.Modo = a.ModoAnalisis;
    m.Minimo = minimo;
    m.Maximo = maximo;
    m.Paso = paso;
    m.U = U;
    m.L = L;
    m.Vacio = vacio;
    m.Tres3D = tres3D;

    EnsancharEscalaMapa(m, a, ArmonicoActual);
    PrepararRejillaMapa(m, a);
    const bool tierra = LeerOpcionesMapa(m, a);
    PrepararParchesMapa(m, a, cuenta, tierra);
    // Catches the range of 0 that mode k can leave, and a maximum that is not a number. Must
    // precede the cells, as Normalizado divides by the range.
    if (!(m.Maximo > m.Minimo)) m.Maximo = m.Minimo + 1;

    m.Dibujo = a.Dispositivo ? a.Dispositivo->Lienzo : nullptr;
    // Pole circles stand on the cleared map: no cells.
    if (!a.CirculosPolo) DibujarCeldasMapa(m);

    // The coordinates are labelled once the points are on the map (RotularCoordenadasAnalisis), so
    // that no point covers a label.
    if (m.Dibujo && !a.CirculosPolo && !vacio && !a.MapaVacio)
        DibujarClaveAnalisis(*m.Dibujo, a, m.Minimo, m.Maximo, m.C.Opciones.Resaltado);

    if (!tres3D) return;
    EscribirParchesMapa(m, cuenta, lista);
}
