/*
 * Paints a computed map cell by cell, as flat rectangles or as a shaded globe, and adds its title,
 * coordinates, legend, colour scale and text lines. DibujarCeldasMapa takes each cell's value and
 * class, gets a colour from ColorDeCelda, and draws a rectangle or passes the cell to
 * DibujarCeldaGlobo. The globe relies on the view stored by FijarVistaGlobo, and the two-sign
 * colours on the table filled by FijarEscalaBicolor, so both have to be set before painting.
 * Legend and scale take their colours from ColorDeCeldaEn, the same function the cells reach,
 * which keeps them in step with the map.
 */
#include "globes/pinturamapa.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "astronomy/esfera.h"
#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/enlaces.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/letrapagina.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "globes/rejillapoliedro.h"
#include "globes/sumasterminos.h"
#include "harmonics/coeficientes.h"
#include "harmonics/legendre.h"
#include "platform/texto1252.h"

namespace {

int Redondear(double x) {
    // Written as a negation so that NaN throws as well. The limit 2e9 is below the largest int,
    // 2147483647, so the cast is defined for what passes.
    if (!(std::fabs(x) < 2e9)) throw std::out_of_range("Valor fuera de rango"_cp);
    return static_cast<int>(std::nearbyint(x));
}

std::string Numero(const char* formato, double v) {
    char b[64];
    // snprintf cuts the text at 63 characters, so a huge value under a format like %16.1f loses
    // digits instead of overrunning the buffer.
    std::snprintf(b, sizeof b, formato, v);
    return Recortar(b);
}

// Null when there is no device or the device has no canvas; the drawing functions test for it and
// return without painting.
Lienzo* LienzoDe(const TMapaGlobal& mapa) { return mapa.Dispositivo ? mapa.Dispositivo->Lienzo : nullptr; }

void FuenteCabecera(Lienzo& l) {
    l.Font.Nombre = "Arial";
    l.Font.Negrita = l.Font.Cursiva = l.Font.Subrayado = false;
    l.Font.Escapamiento = 0;
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(8)));
    l.Font.Color = ColorDeDispositivo(0xFF0000);
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = ColorDeFondo(0xFFFFFF);
}

// The rows under the flat map (longitude labels, then the colour scale) stand
// directly under the map when the box leaves room for them there.
bool HuecoBajoElMapa(const TMapaGlobal& mapa, int th) {
    // Foot of the map in pixels. With th = 12 the rows need 2 * 12 + 2 * 3 = 30 pixels between it
    // and the foot of the box. The longitude labels and the colour scale both ask this function,
    // so they agree on where their rows go.
    const int pie = mapa.CentroY + mapa.AltoMapa / 2;
    return mapa.Caja.Y + mapa.Caja.Alto - pie >= 2 * th + 2 * std::max(1, th / 4);
}

// What a map's longitude labels say: the map's own longitude, or on a map of
// the Earth the geographic longitude, which the map turns by the Greenwich
// sidereal angle (its coasts are drawn so).
std::string RotuloLongitud(int grados, bool tierra) {
    if (!tierra) return std::to_string(grados) + "°"_cp;
    // Adding 540 before the second remainder keeps it positive for negative input. For example 270
    // gives 810 % 360 - 180 = -90, written as 90°O.
    const int g = ((grados % 360) + 540) % 360 - 180;  // -180..179
    if (g == 0 || g == -180) return std::to_string(std::abs(g)) + "°"_cp;
    return std::to_string(std::abs(g)) + "°"_cp + (g > 0 ? "E" : "O");
}

}  // namespace

void FijarEscalaBicolor(TMapaGlobal& mapa) {
    // Entry 0 colours negative values and entry 1 zero and positive ones; ColorBicolor picks the
    // entry by sign.
    mapa.EscalaColor[0] = {180, 30, 0, 0.6, 1, 0};
    mapa.EscalaColor[1] = {300, 35, 0, 0.6, 1, 0};
}

TColorBicolor ColorBicolor(const TMapaGlobal& mapa, int columna, int fila, double valor, double maximo,
                           double minimo) {
    TColorBicolor r;
    // In greys a negative area loses alternate cells in a checkerboard, which shows the sign
    // without hue. The colour is still filled in, so it is up to the caller to honour Omitir.
    if (valor < 0 && (columna + fila) % 2 == 0 && IndicadorGrises) r.Omitir = true;
    const bool positivo = valor >= 0;
    double referencia = positivo ? maximo : std::fabs(minimo);
    if (!positivo) valor = -valor;
    if (referencia < 0.1) referencia = 0.1;
    // Linear up to the reference, then flattening towards 2, with both forms meeting at 1. With a
    // reference of 10, values 5, 10 and 20 give 0.5, 1 and 1.5. The floor of 0.1 above keeps the
    // divisor away from zero.
    const double q = valor < referencia ? valor / referencia : 2.0 - referencia / valor;
    const auto& e = mapa.EscalaColor[positivo ? 1 : 0];
    r.Tono = e.TonoPendiente * q + e.TonoBase;
    r.Saturacion = std::min(e.SatPendiente * q + e.SatBase, 1.0);
    r.Brillo = e.BrilloPendiente * q + e.BrilloBase;
    return r;
}

// Here a is the cell's class, x its value and t its relative strength. With Dominante the class
// sets the hue and t the saturation; otherwise the class is ignored and the colour follows the
// value. The row and column matter only for the checker patterns.
TColorCelda ColorDeCeldaEn(const TMapaGlobal& mapa, int fila, int columna, int a, double x, double t) {
    TColorCelda c;
    if (mapa.Lemb) return c;
    if (mapa.Dominante) {
        if (a == 0) {
            c.Dibujar = false;
        } else if (a == 1) {
            c.Saturacion = t;
            c.Brillo = 1;
            // Hue 20 is dotted over hue 60: row 1 gets it in columns 3, 7, 11 and row 2 in columns
            // 1, 5, 9.
            c.Tono = (fila % 2 == (columna / 2) % 2 && columna % 2 == 1) ? 20 : 60;
        } else {
            // Classes above 12 reuse the twelve hues: class 14 gives k = 1, as class 2 does. The
            // white squares set further down tell the repeats apart.
            const int k = (a - 1) % 12;
            c.Tono = TonoClaseArmonica(k + 1);
            c.Saturacion = t;
            c.Brillo = 1;
            if (c.Saturacion > 1) {
                // Strength beyond 1 can't raise the saturation further, so it lowers the
                // brightness instead, from 1 towards 0.85. With t = 2 the brightness is 0.925.
                c.Brillo = 0.15 / c.Saturacion + 0.85;
                c.Saturacion = 1;
            }
            if (k == 8) c.Saturacion *= 0.8;
            if (k == 10) c.Saturacion *= 0.75;
            const bool par = (fila + columna) % 2 == 0;
            auto blanco = [&] {
                c.Tono = 0;
                c.Saturacion = 0;
                c.Brillo = 1;
            };
            if (par && a > 12) blanco();
            if (fila % 2 != 0 && k == 1 && mapa.N < 17) blanco();
            // Runs after the white squares and can recolour them. Class 20 (k = 7) and class 22 (k
            // = 9) get a full colour again, while class 18 (k = 5) stays white, because only its
            // hue changes and its saturation is still 0.
            if (par && mapa.N < 17) {
                if (k == 7) {
                    c.Tono = 300;
                    c.Saturacion = 1;
                    c.Brillo = 0.8;
                } else if (k == 5) {
                    c.Tono = 130;
                } else if (k == 9) {
                    c.Tono = 180;
                    c.Saturacion = 1;
                    c.Brillo = 0.7;
                }
            }
        }
    } else {
        // Only the brightness and the omission are taken from the two-sign scale; hue and
        // saturation are worked out from t below.
        const TColorBicolor b = ColorBicolor(mapa, columna, fila, x, mapa.Maximo, mapa.Minimo);
        c.Dibujar = !b.Omitir;
        c.Brillo = b.Brillo;
        const double once = 11.0 * t;
        // Splits the range into eleven bands, like contour steps: within each the first factor
        // climbs from 0.6 towards 1 and then drops back. At t = 0.5, 11 * t = 5.5, so the
        // saturation is 0.8 * 0.6 = 0.48 and the hue is 30.
        c.Saturacion = ((once - std::floor(once)) * 0.4 + 0.6) * (0.8 * t + 0.2);
        c.Tono = 60.0 - 60.0 * t;
    }
    c.Color = ColorHsb(c.Tono, c.Saturacion, c.Brillo);
    // Replaces the colour from either scheme with one of two, by the sign of the value; zero goes
    // with the negatives. Dibujar keeps what was decided above, so a cell left out stays out.
    if (mapa.Oblatas) {
        if (x > 0) {
            c.Tono = 240;
            c.Saturacion = 1;
            c.Brillo = 0.7;
            c.Color = 0xFF00FF;
        } else {
            c.Tono = 60;
            c.Saturacion = 0;
            c.Brillo = 1;
            c.Color = 0xFFFFFF;
        }
    }
    return c;
}

TColorCelda ColorDeCelda(const TMapaGlobal& mapa, int fila, int columna, int clase, double valor) {
    const double rango = mapa.Maximo - mapa.Minimo;
    // A map with one single value has no range; t = 0 then avoids dividing by zero.
    const double t = rango != 0 ? (valor - mapa.Minimo) / rango : 0.0;
    return ColorDeCeldaEn(mapa, fila, columna, clase, valor, t);
}

// Counts, from 0 to 4, the neighbours whose Cara value equals the cell's own. Columns wrap round
// the sphere: with 36 columns, column 1 has 36 on its left. Rows stop at the poles, where the cell
// is compared with itself and so counts as one match, which keeps the polar rows from looking like
// a border.
int MismaClaseVecina(const TMapaGlobal& mapa, int fila, int columna) {
    const int W = mapa.Columnas, H = mapa.Filas;
    const float propia = mapa.Cara[mapa.Celda(fila, columna)];
    const int abajo = std::min(fila + 1, H), arriba = std::max(fila - 1, 1);
    const int derecha = columna % W + 1, izquierda = (columna + W - 2) % W + 1;
    int e = 0;
    for (auto [f, c] : {std::pair{abajo, columna}, {arriba, columna}, {fila, derecha}, {fila, izquierda}})
        if (mapa.Cara[mapa.Celda(f, c)] == propia) ++e;
    return e;
}

void FactoresBorde(const TMapaGlobal& mapa, double& a, double& b) {
    // The brightness factor is e / a + b, with e the count of equal neighbours. Normally it runs
    // from 0.5 for an isolated cell to 1 inside an area; with Lemb it runs from 0, black, to 1.
    a = mapa.Lemb ? 4.0 : 8.0;
    b = mapa.Lemb ? 0.0 : 0.5;
}

// ---- Globe -----------------------------------------------------------------------------------

void FijarVistaGlobo(TMapaGlobal& mapa) {
    constexpr double Rad = 3.14159265358979323846 / 180.0;
    // The sines and cosines are kept because ProyectarEnGlobo needs them for each corner. Vista
    // must describe the same direction, since shading and the relief's front test use it; change
    // the view here as a whole, not one field at a time.
    mapa.LonVista = mapa.LongitudCarta;
    mapa.LatVista = mapa.LatitudCarta;
    mapa.SenLonVista = std::sin(mapa.LonVista * Rad);
    mapa.CosLonVista = std::cos(mapa.LonVista * Rad);
    mapa.SenLatVista = std::sin(mapa.LatVista * Rad);
    mapa.CosLatVista = std::cos(mapa.LatVista * Rad);
    EsfericasACartesianas(mapa.Vista, mapa.LongitudCarta, mapa.LatitudCarta, 1.0);
}

// Turns the point about the polar axis by the view longitude, then tilts it by the view latitude,
// which leaves the depth towards the viewer, the sideways y and the height. Frente is only ever
// cleared here: the caller sets it to true before a group of corners, and one corner behind the
// centre plane is enough to turn it off.
TPunto ProyectarEnGlobo(TMapaGlobal& mapa, const TVector3& p) {
    double x = p.x, y = p.y;
    if (std::fabs(mapa.LonVista) > 0.001) {
        x = mapa.CosLonVista * p.x + mapa.SenLonVista * p.y;
        y = -mapa.SenLonVista * p.x + mapa.CosLonVista * p.y;
    }
    const double fondo = mapa.CosLatVista * x + mapa.SenLatVista * p.z;
    const double alto = -mapa.SenLatVista * x + mapa.CosLatVista * p.z;
    if (fondo < 0) mapa.Frente = false;
    return {(mapa.CentroX - mapa.OffsetGlobo) + Redondear(mapa.AnchoMapa * mapa.EscalaGlobo * y),
            mapa.CentroY - Redondear(mapa.AltoMapa * alto)};
}

// Mirrors a column about the map's centre, so a globe shifted left by OffsetGlobo gets its partner
// on the right. With CentroX = 400, column 300 goes to 501.
int ReflejarEnGlobo(const TMapaGlobal& mapa, int x) { return 2 * mapa.CentroX - x + 1; }

namespace {

// One cell of the globe: corners with relief, shade, front or back, graticule.
void DibujarCeldaGlobo(TMapaGlobal& mapa, Lienzo& l, int j, int i, const TColorCelda& color, int e,
                       double normalizador, double factor) {
    const int W = mapa.Columnas, H = mapa.Filas;
    // Rows and columns count from 1 while the arrays start at 0. The angles are cell centres, and
    // dlat and dlon are half a cell, so adding or subtracting them gives the corners.
    const double lat = mapa.Latitud[j - 1], lon = mapa.Longitud[i - 1];
    const double dlat = 90.0 / H, dlon = 180.0 / W;
    const int abajo = std::min(j + 1, H), arriba = std::max(j - 1, 1);
    const int der = i % W + 1, izq = (i + W - 2) % W + 1;
    auto r = [&](int f, int c) { return double(mapa.Relieve[mapa.Celda(f, c)]); };
    // Each corner takes the mean relief of the four cells that meet there. Neighbouring cells
    // reach the same mean for a shared corner, so the surface closes without gaps.
    const double so = (r(j, i) + r(abajo, i) + r(abajo, izq) + r(j, izq)) / 4 / normalizador;
    const double no = (r(j, i) + r(j, izq) + r(arriba, izq) + r(arriba, i)) / 4 / normalizador;
    const double ne = (r(j, i) + r(arriba, i) + r(arriba, der) + r(j, der)) / 4 / normalizador;
    const double se = (r(j, i) + r(j, der) + r(abajo, der) + r(abajo, i)) / 4 / normalizador;
    // Radius in units of the globe's diameter. With a factor of 0.2, a mean of 1 gives 0.5 and a
    // mean of 0 gives 0.4.
    auto radio = [&](double media) { return (1.0 - factor + factor * media) * 0.5; };
    TVector3 pSO, pNO, pNE, pSE;
    EsfericasACartesianas(pSO, lon - dlon, lat - dlat, radio(so));
    EsfericasACartesianas(pNO, lon - dlon, lat + dlat, radio(no));
    EsfericasACartesianas(pNE, lon + dlon, lat + dlat, radio(ne));
    EsfericasACartesianas(pSE, lon + dlon, lat - dlat, radio(se));
    // Has to be reset before the four projections, or a hidden cell drawn earlier would make this
    // one hidden too.
    mapa.Frente = true;
    std::vector<TPunto> q = {ProyectarEnGlobo(mapa, pSO), ProyectarEnGlobo(mapa, pNO), ProyectarEnGlobo(mapa, pNE),
                             ProyectarEnGlobo(mapa, pSE)};
    // The corners needn't lie in one plane, so the cell is taken as two triangles sharing the SW
    // to NE diagonal. The mean of their normals gives one shade for the whole cell.
    const TVector3 na = NormalDeTriangulo(pNE, pNO, pSO), nb = NormalDeTriangulo(pSO, pSE, pNE);
    TVector3 n;
    CombinarVectores(na, nb, n, 0.5, 0.5);
    NormalizarVectorSimple(n);
    const double s = ProductoEscalar(n, mapa.Vista);
    bool frente = mapa.Frente, detras = !mapa.Frente;
    // With polyhedron relief the corner depth doesn't settle visibility, so the facing of both
    // triangles does. If one faces the viewer and the other doesn't, the cell is neither front nor
    // back and isn't drawn.
    if (mapa.RelievePoliedro) {
        const double da = ProductoEscalar(na, mapa.Vista), db = ProductoEscalar(nb, mapa.Vista);
        detras = da < 0 && db < 0;
        frente = da > 0 && db > 0;
    }
    double A = 8, B = 0.5;
    FactoresBorde(mapa, A, B);
    auto poligono = [&](double brillo) {
        if (mapa.Ecuatorial) brillo *= e / A + B;
        const TColor c = ColorHsb(color.Tono, color.Saturacion, brillo);
        l.Pen.Color = ColorDeDispositivo(c);
        l.Pen.Ancho = 1;
        l.Pen.Estilo = EstiloPluma::Solida;
        l.Brush.Estilo = EstiloBrocha::Solida;
        l.Brush.Color = ColorDeFondo(c);
        l.Polygon(q);
    };
    if (detras && mapa.GloboDoble) {
        // Mirrors the corners in place. This doesn't disturb the front drawing below, because a
        // cell can't be both behind and in front.
        for (TPunto& p : q) p.x = ReflejarEnGlobo(mapa, p.x);
        // The hidden side, seen through the globe: shaded as the near side would be (s < 0 here) and at half
        // its brightness, so it reads as the far hemisphere.
        poligono(0.5 * (0.65 - 0.45 * s) * color.Brillo);
    }
    if (!frente) return;
    poligono((0.65 + 0.45 * s) * color.Brillo);
    // At least 2, because a remainder by 1 can't be 1 and the first edge tests would fail. With d
    // = 10, column 10 draws its east edge and column 11 its west edge: the same meridian from both
    // sides, so that the polygon of the later cell doesn't leave it covered.
    const int d = std::max(mapa.PasoRejilla, 2);
    l.Pen.Color = ColorDeDispositivo(0);
    auto linea = [&](const TPunto& a, const TPunto& b) {
        l.MoveTo(a.x, a.y);
        l.LineTo(b.x, b.y);
    };
    if (i % d == 1) linea(q[0], q[1]);
    if (i % d == 0) linea(q[2], q[3]);
    if (j % d == 1) linea(q[1], q[2]);
    if (j % d == 0) linea(q[3], q[0]);
}

}  // namespace

void DibujarCeldasMapa(TMapaGlobal& mapa) {
    Lienzo* l = LienzoDe(mapa);
    const int W = mapa.Columnas, H = mapa.Filas;
    if (!l || W <= 0 || H <= 0 || mapa.Valor.size() < std::size_t(W) * std::size_t(H)) return;
    ConservarDispositivo conservar(*mapa.Dispositivo);
    double normalizador = mapa.Maximo, factor = mapa.FactorRelieve;
    // With polyhedron relief the corner means are used directly as radii: a normaliser and a
    // factor of 1 reduce the radius to half the mean.
    if (mapa.RelievePoliedro) normalizador = factor = 1;
    // A field that never rises above zero would give corners at infinity.
    if (std::fabs(normalizador) < 1e-12) normalizador = 1;
    double A = 8, B = 0.5;
    FactoresBorde(mapa, A, B);
    const std::string cabeza = ("Mostrando Mapa " + mapa.Rotulo).substr(0, 31) + "...";
    const int anchoPagina = mapa.Dispositivo->Ancho;
    for (int j = 1; j <= H; ++j) {
        MostrarProgreso(cabeza + " " + std::to_string(j) + "/" + std::to_string(H));
        AvanzarProgreso(Redondear(100.0 * j / H));
        // Rows not yet calculated are skipped, so a partly computed map can be painted.
        if (!mapa.FilaCalculada[j - 1]) continue;
        for (int i = 1; i <= W; ++i) {
            // Cells whose column starts off the page are skipped, on the globe too, although their
            // position there doesn't come from ColumnaX.
            if (mapa.ColumnaX[i - 1] < 0 || mapa.ColumnaX[i - 1] > anchoPagina) continue;
            const std::size_t k = mapa.Celda(j, i);
            const double valor = mapa.Valor[k];
            const int clase = Redondear(mapa.Clase[k]);
            const TColorCelda c = ColorDeCelda(mapa, j, i, clase, valor);
            if (!c.Dibujar) continue;
            const int e = MismaClaseVecina(mapa, j, i);
            if (mapa.Globo) {
                DibujarCeldaGlobo(mapa, *l, j, i, c, e, normalizador, factor);
                continue;
            }
            TColor color = c.Color;
            // The neighbour count darkens cells at the border of an area. The colour has to be
            // rebuilt from hue, saturation and brightness, since c.Color is already mixed.
            if (mapa.CarasPoliedro && mapa.Ecuatorial) color = ColorHsb(c.Tono, c.Saturacion, (e / A + B) * c.Brillo);
            l->Pen.Color = ColorDeDispositivo(color);
            l->Pen.Ancho = 1;
            l->Pen.Estilo = EstiloPluma::Solida;
            l->Brush.Estilo = EstiloBrocha::Solida;
            l->Brush.Color = ColorDeFondo(color);
            const int x = mapa.ColumnaX[i - 1], y = mapa.FilaY[j - 1];
            l->Rectangle(x, y, x + mapa.AnchoCelda, y + mapa.AltoCelda);
        }
    }
}

// ---- Legend ------------------------------------------------------------------------------------

int FilasLeyendaClases(int ancho, int alto) {
    if (ancho <= 0 || alto <= 0) return 1;
    // The legend has 12 columns of 10 pieces, so 120 * alto / ancho rows make the pieces about
    // square: 240 by 100 pixels gives 50 rows. A shape that would give ten rows or fewer gets the
    // single row below.
    if (alto / 10.0 > ancho / 120.0) return std::max(1, static_cast<int>(120.0 * alto / ancho));
    return 1;  // a flat legend: one row of the strongest colours
}

void DibujarLeyendaClases(TMapaGlobal& mapa, int derecha, int abajo, int ancho, int alto) {
    Lienzo* l = LienzoDe(mapa);
    if (!l || ancho < 12 || alto <= 0) return;
    ConservarDispositivo conservar(*mapa.Dispositivo);
    // RotularLeyendaClases applies the same limit to the same arguments; change both together, or
    // the numbers no longer stand on top of the columns.
    if (alto > ancho * 2.0 / 3.0) alto = Redondear(ancho * 2.0 / 3.0);
    const int L = FilasLeyendaClases(ancho, alto);
    const int cw = Redondear(ancho / 12.0) - 2;
    l->Pen.Ancho = 1;
    l->Pen.Estilo = EstiloPluma::Solida;
    l->Brush.Estilo = EstiloBrocha::Solida;
    for (int k = 1; k <= 12; ++k) {
        const int x0 = (derecha - ancho) + Redondear((k - 1) / 12.0 * ancho);
        for (int f = 1; f <= L; ++f) {
            // Both edges come from rounded fractions of the full height, so the top of one row is
            // the bottom of the next and no gap builds up. Row 1 is at the foot, and the top row
            // has t = 1.
            const int y1 = abajo - Redondear(double(f) * alto / L), y2 = abajo - Redondear(double(f - 1) * alto / L);
            const double t = double(f) / L;
            for (int s = 1; s <= 10; ++s) {
                // The row and piece numbers stand in for map row and column, so the legend shows
                // the same checker patterns as the cells.
                const TColorCelda c = ColorDeCeldaEn(mapa, f + 1, s, k, t, t);
                if (!c.Dibujar) continue;
                l->Pen.Color = l->Brush.Color = ColorDeDispositivo(c.Color);
                l->Rectangle(x0 + Redondear(cw * (s - 1) / 10.0), y1, x0 + Redondear(cw * s / 10.0), y2);
            }
        }
    }
}

void DibujarLeyendaMapa(TMapaGlobal& mapa) {
    Lienzo* l = LienzoDe(mapa);
    if (!l || !mapa.Dominante) return;
    ConservarDispositivo conservar(*mapa.Dispositivo);
    FuenteCabecera(*l);
    const TCajaMapa& c = mapa.Caja;
    // Under the map's longitude labels: one row for them and one for the
    // class numbers over the legend's columns.
    const int th = l->TextHeight("M"), gap = std::max(1, th / 4);
    // Half the free height of the box, less the two text rows and their gaps. With a box of 600, a
    // map of 400 and th = 12 this is 100 - 24 - 6 = 70. When nothing is left it is zero or
    // negative, and both calls below return at once.
    const int alto = (c.Alto - mapa.AltoMapa) / 2 - 2 * th - 2 * gap;
    DibujarLeyendaClases(mapa, c.X + c.Ancho, c.Y + c.Alto, c.Ancho / 3, alto);
    RotularLeyendaClases(mapa, c.X + c.Ancho, c.Y + c.Alto, c.Ancho / 3, alto);
}

void RotularLeyendaClases(TMapaGlobal& mapa, int derecha, int abajo, int ancho, int alto) {
    Lienzo* l = LienzoDe(mapa);
    if (!l || ancho < 12 || alto <= 0) return;
    ConservarDispositivo conservar(*mapa.Dispositivo);
    FuenteCabecera(*l);
    l->Font.Color = ColorDeDispositivo(0);
    if (alto > ancho * 2.0 / 3.0) alto = Redondear(ancho * 2.0 / 3.0);
    const int th = l->TextHeight("M"), arriba = abajo - alto;
    const int cw = Redondear(ancho / 12.0) - 2;
    for (int k = 1; k <= 12; ++k) {
        const int x0 = (derecha - ancho) + Redondear((k - 1) / 12.0 * ancho);
        const std::string n = std::to_string(k);
        l->TextOut(x0 + cw / 2 - l->TextWidth(n) / 2, arriba - th, n);
    }
    // What the columns and rows are: the dominant harmonic (a chart's houses)
    // or degree (a coefficient table), and its strength from the foot up.
    const std::string clase = mapa.Casa ? "columna: armónico dominante"_cp : "columna: grado dominante";
    const std::string fuerza = "color más intenso: dominio más fuerte"_cp;
    // Right edge of the two explanations, one text height left of the legend; each line is moved
    // left by its own width to end there.
    const int x = derecha - ancho - th;
    l->TextOut(x - l->TextWidth(clase), arriba + alto / 2 - th, clase);
    l->TextOut(x - l->TextWidth(fuerza), arriba + alto / 2, fuerza);
}

std::string TituloMapa(const TMapaGlobal& mapa) {
    std::string t;
    // The first match wins: a map with Casa set gets this title even if Dominante is set too.
    if (mapa.Casa)
        t = "Armónico dominante de la carta vista desde cada lugar"_cp;
    else if (mapa.Dominante)
        t = "Grado dominante de la suma de los términos de "_cp + mapa.ArchivoCoeficientes;
    else if (mapa.ConCoeficientes)
        t = "Suma de los términos de "_cp + mapa.ArchivoCoeficientes;
    else
        t = "Término armónico de grado "_cp + std::to_string(mapa.N) + " y orden " + std::to_string(mapa.M);
    if (!mapa.Globo && !mapa.GloboDoble && mapa.Capas) t += ", con la Tierra a la hora de la carta";
    return t;
}

void DibujarTituloMapa(TMapaGlobal& mapa) {
    Lienzo* l = LienzoDe(mapa);
    if (!l) return;
    ConservarDispositivo conservar(*mapa.Dispositivo);
    FuenteCabecera(*l);
    l->Font.Color = ColorDeDispositivo(0);
    const int th = l->TextHeight("M"), gap = std::max(1, th / 4);
    const int y = mapa.CentroY - mapa.AltoMapa / 2 - th - gap;
    if (y < mapa.Caja.Y) return;  // the map fills the box: the header lines over it must do
    l->TextOut(mapa.CentroX - mapa.AnchoMapa / 2, y, TituloMapa(mapa));
}

void DibujarCoordenadasMapa(TMapaGlobal& mapa) {
    Lienzo* l = LienzoDe(mapa);
    if (!l || mapa.Globo || mapa.GloboDoble || mapa.Polares || mapa.Volteado || mapa.AnchoMapa < 60 ||
        mapa.AltoMapa < 30)
        return;
    ConservarDispositivo conservar(*mapa.Dispositivo);
    FuenteCabecera(*l);
    l->Font.Color = ColorDeDispositivo(0);
    l->Pen.Color = ColorDeDispositivo(0);
    l->Pen.Ancho = 1;
    l->Pen.Estilo = EstiloPluma::Solida;
    const int th = l->TextHeight("M"), gap = std::max(1, th / 4), marca = std::max(3, th / 3);
    const int x0 = mapa.CentroX - mapa.AnchoMapa / 2, y0 = mapa.CentroY - mapa.AltoMapa / 2;
    const int x1 = x0 + mapa.AnchoMapa, y1 = y0 + mapa.AltoMapa;
    // Labels that fall inside the map stand on a white ground.
    auto rotulo = [&](int x, int y, const std::string& t, bool dentro) {
        l->Fondo = dentro ? ModoFondo::Opaco : ModoFondo::Transparente;
        l->TextOut(x, y, t);
    };
    // Latitude every 30 degrees, inside the map's left edge, standing on its parallel's tick: a tick
    // just before the text would read as a minus ("-30°S").
    for (int lat = -60; lat <= 60; lat += 30) {
        const int y = y0 + Redondear((90.0 - lat) * mapa.AltoMapa / 180.0);
        const std::string t = std::to_string(std::abs(lat)) + "°"_cp + (lat > 0 ? "N" : lat < 0 ? "S" : "");
        rotulo(x0 + 1, y - th, t, true);
        l->MoveTo(x0, y);
        // The tick runs on under the whole label, so the text stands on a line instead of beside a
        // short dash.
        l->LineTo(x0 + std::max(marca, l->TextWidth(t) + 2), y);
    }
    // Longitude every 30 degrees, labels every 60: geographic on a map of the
    // Earth (the map is turned by the Greenwich sidereal angle), else the map's own.
    const bool tierra = mapa.Capas;
    const bool debajo = HuecoBajoElMapa(mapa, th);
    const int yRotulo = debajo ? y1 + gap : y1 - marca - th;
    std::vector<std::pair<int, std::string>> rotulos;
    for (int k = 0; k < 12; ++k) {
        const int grados = tierra ? -180 + 30 * k : 30 * k;
        // Turns a geographic longitude into the map's own before scaling. With SideralGreenwich at
        // 100, -150 becomes -50, that is 310, and on a map 720 pixels wide it stands 620 pixels
        // from the left edge.
        const double enMapa = tierra ? NormalizarGrados(grados + mapa.SideralGreenwich) : grados;
        const int x = x0 + Redondear(enMapa * mapa.AnchoMapa / 360.0);
        l->MoveTo(x, y1);
        l->LineTo(x, y1 - marca);
        if (((grados % 60) + 60) % 60 == 0) rotulos.push_back({x, RotuloLongitud(grados, tierra)});
    }
    // On a map of the Earth the ticks are produced in geographic order, which can start in the
    // middle of the map. The overlap test below looks only at the previous label, so it needs them
    // from left to right.
    std::sort(rotulos.begin(), rotulos.end());
    int finRotulo = x0 - th;
    for (const auto& [x, t] : rotulos) {
        const int w = l->TextWidth(t);
        // Keeps labels at the edges inside the map. std::clamp requires x0 <= x1 - w, so a label
        // may not be wider than the map.
        const int xt = std::clamp(x - w / 2, x0, x1 - w);
        // A label closer than half a text height to the one before is dropped, though its tick
        // stays. Starting finRotulo at x0 - th lets the first label through.
        if (xt < finRotulo + th / 2) continue;
        rotulo(xt, yRotulo, t, !debajo);
        finRotulo = xt + w;
    }
    l->Fondo = ModoFondo::Transparente;
}

// ---- Texts ---------------------------------------------------------------------------------------

void DibujarCabeceraMapa(TMapaGlobal& mapa) {
    Lienzo* l = LienzoDe(mapa);
    if (!l) return;
    ConservarDispositivo conservar(*mapa.Dispositivo);
    FuenteCabecera(*l);
    const int th = l->TextHeight("M");
    std::string latitud;
    LatitudATexto(latitud, mapa.LatitudCarta);
    char ar[32];
    std::snprintf(ar, sizeof ar, "%7.2f", mapa.SideralLocal);
    const std::string primera = mapa.Rotulo + "," + std::to_string(mapa.M) + "  Lat" + latitud + "  A.R." + ar +
                                "  " + (mapa.ConCoeficientes ? mapa.ArchivoCoeficientes : std::string());
    // Over the box, as on a page the map fills; where the map leaves room in
    // its box (a page cell), over the map's title line, inside the box.
    const int gap = std::max(1, th / 4);
    // Row of the lower header line when it stands over the title; the other line goes th higher,
    // and that one must still be inside the box. With CentroY = 300, AltoMapa = 400 and th = 12
    // the rows are 73 and 61, so the box has to begin at 61 or above.
    const int sobreTitulo = mapa.CentroY - mapa.AltoMapa / 2 - 2 * th - gap;
    const int y = sobreTitulo - th >= mapa.Caja.Y ? sobreTitulo : mapa.Caja.Y - th;
    const int x = sobreTitulo - th >= mapa.Caja.Y ? mapa.CentroX - mapa.AnchoMapa / 2 : mapa.Caja.X;
    const std::string segunda = RotuloSumas + "  x" + std::to_string(Redondear(Subarmonico)) + "  H:" +
                                TextoArmonicosActivos();
    // Each line's figures are named after them where the box has room, measured as on the 1000-pixel
    // page so that a larger page keeps the same words. A map with coefficients has its summary at the
    // right of these lines: the words keep to the left half.
    const int derecha = mapa.ConCoeficientes ? x + (mapa.CentroX + mapa.AnchoMapa / 2 - x) / 2 : mapa.Caja.X + mapa.Caja.Ancho;
    const int ancho = PixelesEnPaginaDeMil(derecha - x);
    auto cabe = [&](const std::string& t) {
        const double f = EscalaSobrePaginaDeMil();
        if (f <= 1) return l->TextWidth(t) <= ancho;
        // On a page larger than 1000 pixels the text is measured with the font shrunk by the
        // scale, to compare it with ancho in the same units. The font must be put back before
        // returning, because the lines are drawn with it.
        const TFuente letra = l->Font;
        l->Font.FijarSize(std::max(1, int(std::lround(letra.Size / f))));
        const bool si = l->TextWidth(t) <= ancho;
        l->Font = letra;
        return si;
    };
    auto conClave = [&](const std::string& t, const std::string& larga, const std::string& corta) {
        // Tries the long explanation, then the short one, and falls back to the bare figures when
        // neither fits.
        if (cabe(t + "   " + larga)) return t + "   " + larga;
        if (cabe(t + "   " + corta)) return t + "   " + corta;
        return t;
    };
    l->TextOut(x, y, conClave(primera, ClaveCabeceraMapa(true, false), ClaveCabeceraMapa(true, true)));
    l->TextOut(x, y - th, conClave(segunda, ClaveCabeceraMapa(false, false), ClaveCabeceraMapa(false, true)));
}

std::string ClaveCabeceraMapa(bool primera, bool corta) {
    if (primera)
        return corta ? "(grado y términos, orden; latitud; A.R. del medio cielo)"_cp
                     : "(grado y filtro de términos, orden; latitud de la carta; A.R.: ascensión recta del medio "
                       "cielo, °)"_cp;
    return corta ? "(x: subarmónico; H: armónicos)"_cp : "(x: subarmónico; H: armónicos activos)"_cp;
}

void DibujarResumenMapa(TMapaGlobal& mapa) {
    Lienzo* l = LienzoDe(mapa);
    if (!l || !mapa.ConCoeficientes) return;
    ConservarDispositivo conservar(*mapa.Dispositivo);
    FuenteCabecera(*l);
    l->Brush.Color = ColorDeFondo(0xFFFFFF);
    const int th = l->TextHeight("M"), gap = th / 4;
    const TCajaMapa& c = mapa.Caja;
    const int derecha = mapa.CentroX + mapa.AnchoMapa / 2;
    // The right-hand lines end at the map's right edge, not the box's, so each is placed by its
    // own measured width.
    auto aDerecha = [&](int y, const std::string& t) { l->TextOut(derecha - l->TextWidth(t), y, t); };
    // Each number says what it is: the values are sums of the expansion's
    // terms, the powers sums of squares (of the chosen coefficients, of the map).
    l->TextOut(c.X, c.Y + c.Alto + gap,
               "suma mín.,máx. "_cp + Numero("%16.1f", mapa.Minimo) + "," + Numero("%16.1f", mapa.Maximo));
    // Zero stands for a map marked as having coefficients whose table isn't loaded; the summary is
    // still written, without the list of terms.
    const double seleccion = mapa.Coeficientes ? double(PotenciaSeleccionada(*mapa.Coeficientes)) : 0.0;
    aDerecha(c.Y - th, "potencia de los términos elegidos "_cp + Numero("%16.2f", seleccion) + ", del mapa " +
                           Numero("%16.2f", mapa.Potencia) + "; suma máx. "_cp + Numero("%16.2f", mapa.Maximo));
    aDerecha(c.Y - 2 * th, mapa.TituloModo);
    if (mapa.Coeficientes)
        aDerecha(c.Y + c.Alto + gap, "términos [grado;orden] "_cp + DescribirSeleccionTerminos(*mapa.Coeficientes));
}

void DibujarEscalaColorMapa(TMapaGlobal& mapa) {
    Lienzo* l = LienzoDe(mapa);
    // The last test also turns away a flat map, which has no range to show, and NaN limits.
    if (!l || mapa.Dominante || mapa.Lemb || mapa.Oblatas || mapa.Polares || !(mapa.Maximo > mapa.Minimo)) return;
    ConservarDispositivo conservar(*mapa.Dispositivo);
    FuenteCabecera(*l);
    l->Font.Color = ColorDeDispositivo(0);
    const int th = l->TextHeight("M"), gap = th / 4, piezas = 20;
    const TCajaMapa& c = mapa.Caja;
    // Under the map's longitude labels when the box has room there, else on
    // the second row under the box (the first holds the summary).
    const bool hueco = !mapa.Globo && HuecoBajoElMapa(mapa, th);
    const int y = hueco ? mapa.CentroY + mapa.AltoMapa / 2 + 2 * gap + th : c.Y + c.Alto + gap + th;
    char texto[48];
    std::snprintf(texto, sizeof texto, "%.4g", mapa.Minimo);
    l->TextOut(c.X, y, texto);
    // Along the line the pieces and the gaps step as on the 1000-pixel page, grown and rounded
    // once each: stepped by the larger page's own hinted height the maximum stood 25 pixels left
    // of the scaled place at 1500 pixels.
    const double escala = EscalaSobrePaginaDeMil();
    const int thMil = AltoEnPaginaDeMil(*l, "M");
    const int medio = static_cast<int>(std::lround(thMil / 2 * escala));
    const double pasoMil = std::max(3, thMil / 2) * escala;
    const int x0 = c.X + AnchoComoEnPaginaDeMil(*l, texto) + medio;
    // Each edge is computed from k and rounded once, so errors don't add up, and the right edge of
    // a piece is the left edge of the next.
    auto xPieza = [&](int k) { return x0 + static_cast<int>(std::lround(k * pasoMil)); };
    const TBrocha brocha = l->Brush;
    l->Brush.Estilo = EstiloBrocha::Solida;
    for (int k = 0; k < piezas; ++k) {
        const double t = (k + 0.5) / piezas;
        // Samples the middle of each piece: t goes from 0.025 to 0.975 in steps of 0.05. The class
        // of 0 has no effect, because maps with Dominante have already returned.
        const TColorCelda celda = ColorDeCeldaEn(mapa, 2, 1, 0, mapa.Minimo + t * (mapa.Maximo - mapa.Minimo), t);
        l->Brush.Color = ColorDeFondo(celda.Color);
        l->FillRect({xPieza(k), y + 1, xPieza(k + 1), y + th - 1});
    }
    const int x = xPieza(piezas);
    // The brush is put back before the maximum is written, so the text isn't drawn with the last
    // piece's colour behind it.
    l->Brush = brocha;
    std::snprintf(texto, sizeof texto, mapa.ConCoeficientes ? "%.4g  valor de la suma" : "%.4g  valor del término"_cp,
                  mapa.Maximo);
    l->TextOut(x + medio, y, texto);
}

void LiberarTablasArmonicas(TMapaGlobal& mapa) {
    // The table is handed over before either object is released, since the call reads both.
    // Afterwards both are empty, so a second call skips this step and does nothing.
    if (mapa.Coeficientes && mapa.TablaLegendre)
        VolcarTablaLegendre(*mapa.Coeficientes, *mapa.TablaLegendre, mapa.Coeficientes->GradoMayor(),
                            mapa.VolcarLegendre ? 1 : 0);
    mapa.TablaLegendre.reset();
    mapa.Coeficientes.reset();
}
