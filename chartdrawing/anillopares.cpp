/*
 * Draws a ring of outlined sign cells with pairs of bodies inside, one pair to a concentric
 * sub-band. DibujarAnilloPares draws the cells, then fills one TEstadoPares with the geometry
 * shared by the ring; DibujarPar overwrites its middle radius and marker size before drawing each
 * pair. A body's marks stand at its longitude plus multiples of 30 degrees, so they share one
 * position within their signs, and moving the body inside its sign moves them all alike.
 */
#include "chartdrawing/anillopares.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr TColor kBlanco = 0xFFFFFF;
constexpr TColor kNegro = 0;

int R(double x) { return int(Round(x)); }

// Borrows the canvas and the points, so it must not outlive the call that fills it.
struct TEstadoPares {
    int cx = 0, cy = 0;
    Lienzo* lienzo = nullptr;
    double rotacion = 0;
    double R1 = 0, R2 = 0;   // inset radii
    double rm = 0;           // middle of the sub-band being drawn
    double c = 0;            // marker size
    double delta = 0;        // angular marker size, degrees
    std::span<const TPuntoFigura> puntos;
};

// Desfase is added to the body's longitude, Forma picks the mark's shape, and Cuerpo is the letter
// whose "t" colour the mark takes.
struct TFilaAspecto {
    double Desfase;
    char Forma;
    char Cuerpo;
};
constexpr TFilaAspecto kAspectos[] = {{0, '.', 'e'},   {180, 'o', 's'}, {90, 'c', 'm'}, {270, 'c', 'm'},
                                      {120, 't', 'j'}, {240, 't', 'j'}, {60, 'x', 'v'}, {300, 'x', 'v'}};

void DibujarMarcaAspecto(char forma, TColor cuerpo, TColor aspecto, double angulo, const TEstadoPares& e) {
    Lienzo& l = *e.lienzo;
    const TPunto p = PuntoPolar(e.cx, e.cy, angulo + 180.0 - e.rotacion, e.rm);
    const bool color = DispositivoEnColor();
    const int pluma3 = DecimasMmAPixeles(3);
    double c = e.c;
    // Without colour only 'o' gets a disc. The size shrinks before the switch so that the mark
    // shrinks too: 20 becomes 14 for 'o' and 18 for 'x'.
    if (color) {
        DibujarElipseLlena(l, p.x, p.y, R(c), R(c), cuerpo, cuerpo, pluma3);
    } else if (forma == 'o') {
        c = 0.7 * c;
        DibujarElipseLlena(l, p.x, p.y, R(c), R(c), kBlanco, kNegro, pluma3);
    } else if (forma == 'x') {
        c = 0.9 * c;
    }
    TColor marca = kNegro;
    int modo = -1;
    if (color) {
        if (DiferenciaDeTono(cuerpo, aspecto)) {
            marca = aspecto;
            modo = int(cuerpo & 0xFFFFFF);
        } else {
            marca = kBlanco;
        }
    }
    switch (forma) {
        case '.': {
            const int r = R(0.3 * c);
            DibujarElipseLlena(l, p.x, p.y, r, r, marca, marca, 1);
            break;
        }
        case 'c': DibujarPoligonoRegular(l, p.x, p.y, pluma3, modo, marca, 4, 0, 1, 45, 0.8 * c); break;
        case 'o': DibujarPoligonoRegular(l, p.x, p.y, R(0.33 * c), modo, marca, 2, 0, 1, 45, 0.8 * c); break;
        case 't': DibujarPoligonoRegular(l, p.x, p.y, pluma3, modo, marca, 3, 0, 1, 90, 0.8 * c); break;
        case 'x': DibujarPoligonoRegular(l, p.x, p.y, R(0.22 * c), modo, marca, 2, 60, 3, 30, 0.7 * c); break;
        default: break;
    }
}

void DibujarEstrellaAspectos(char letra, double longitud, const TEstadoPares& e) {
    const TColor cuerpo = ColorDeSimbolo("t", std::string(1, letra));
    for (const TFilaAspecto& f : kAspectos)
        DibujarMarcaAspecto(f.Forma, cuerpo, ColorDeSimbolo("t", std::string(1, f.Cuerpo)), longitud + f.Desfase, e);
}

// The fractions a and b run from the inner inset radius to the outer one: with radii 100 and 200,
// 0.2 and 0.4 give a sub-band from 120 to 140, middle 130, and a colour marker size of 9.
void DibujarPar(const char* par, double a, double b, TEstadoPares& e) {
    const double ra = (1 - a) * e.R1 + a * e.R2, rb = (1 - b) * e.R1 + b * e.R2;
    e.rm = (ra + rb) / 2;
    e.c = double(R((DispositivoEnColor() ? 0.45 : 0.495) * (rb - ra)));
    char letras[2] = {par[0], par[1]};
    double signo[2], pos[2];
    for (int i = 0; i < 2; ++i) {
        const double x = NormalizarGrados(LongitudDeLetra(letras[i], e.puntos));
        signo[i] = 30.0 * std::floor(x / 30.0);
        pos[i] = x - signo[i];
    }
    // Positions within the sign are compared even for bodies in different signs, since their marks
    // can meet in any sign. Longitudes 50 and 95 give 20 and 5, so letter, sign and position swap
    // together; SepararEnSigno needs the smaller first.
    if (pos[1] < pos[0]) {
        std::swap(letras[0], letras[1]);
        std::swap(signo[0], signo[1]);
        std::swap(pos[0], pos[1]);
    }
    SepararEnSigno(pos[0], pos[1], 1.41 * e.delta, e.delta + 1);
    for (int i = 0; i < 2; ++i) DibujarEstrellaAspectos(letras[i], signo[i] + pos[i], e);
}

}  // namespace

// Each step is a share of the distance left, so p and q neither cross nor leave 0..30. With both
// at 10, minimo 5 and margen 3, the gap grows 1.5, 2.9, 4.3, 5.6, and the fifth round changes
// nothing. The round limit matters when margins and gap pull against each other.
void SepararEnSigno(double& p, double& q, double minimo, double margen) {
    for (int ronda = 0; ronda < 20; ++ronda) {
        const double p0 = p, q0 = q;
        if (p < margen) p += 0.05 * (q - p);
        if (q > 30 - margen) q -= 0.05 * (q - p);
        if (q - p < minimo) {
            p -= 0.05 * p;
            q += 0.05 * (30 - q);
        }
        if (p == p0 && q == q0) break;
    }
}

// The first match wins; codes longer than one character are passed over.
double LongitudDeLetra(char letra, std::span<const TPuntoFigura> puntos) {
    for (const TPuntoFigura& p : puntos)
        if (p.Codigo.size() == 1 && p.Codigo[0] == letra) return p.Longitud;
    return 0.0;
}

void DibujarCeldasAnillo(int cx, int cy, int rInterior, Lienzo& lienzo, int n, double g, double rotacion,
                         int rExterior) {
    if (n < 1) return;
    lienzo.Pen.Ancho = AnchosFigura.Grueso;
    lienzo.Pen.Color = ColorDeDispositivo(kNegro);
    lienzo.Pen.Estilo = EstiloPluma::Solida;
    // Insets both arcs by about the width g degrees have at the middle radius: 2.6 pixels for 1
    // degree between radii 100 and 200.
    const double k = std::atan(g * kPi / 180.0) * (rInterior + rExterior) / 2.0;
    const double a = rInterior + k, b = rExterior - k;
    auto angulo = [&](double fraccion) { return 360.0 * fraccion + 180.0 - rotacion; };
    const int pasos = std::max(1, 120 / n);
    for (int i = 0; i <= n; ++i) {
        // g / 720 of a turn is half the gap, so with n = 12 and g = 1 the first cell runs from 0.5
        // to 29.5 degrees.
        for (double f : {double(i) / n - g / 720.0, double(i) / n + g / 720.0}) {
            const TPunto p = PuntoPolar(cx, cy, angulo(f), a), q = PuntoPolar(cx, cy, angulo(f), b);
            lienzo.MoveTo(p.x, p.y);
            lienzo.LineTo(q.x, q.y);
        }
        if (i == 0) continue;
        const double f1 = double(i - 1) / n + g / 720.0, f2 = double(i) / n - g / 720.0;
        for (double radio : {a, b}) {
            std::vector<TPunto> arco;
            for (int j = 0; j <= pasos; ++j) arco.push_back(PuntoPolar(cx, cy, angulo(f1 + (f2 - f1) * j / pasos), radio));
            lienzo.Polyline(arco);
        }
    }
}

void DibujarAnilloPares(bool corto, int cx, int cy, Lienzo& lienzo, int cuenta, std::span<const TPuntoFigura> puntos,
                        double rotacion, int R2, int R1) {
    cuenta = std::clamp<int>(cuenta, 0, int(puntos.size()));
    DibujarCirculo(lienzo, cx, cy, R1, -1, ColorDeDispositivo(kNegro), 1);
    DibujarCeldasAnillo(cx, cy, R1, lienzo, 12, 1.0, rotacion, R2);

    TEstadoPares e;
    e.cx = cx;
    e.cy = cy;
    e.lienzo = &lienzo;
    e.rotacion = rotacion;
    e.puntos = puntos.first(cuenta);
    const double s = 0.45 * (R2 - R1) / (corto ? 3.0 : 5.0);
    const double base = 0.667 * R1 + 0.333 * R2;
    // One angular size, taken a third of the way out, serves every pair: radii 100 and 200 in the
    // long layout give s = 9 and about 3.9 degrees.
    e.delta = base > 0 ? std::atan(s / base) * 180.0 / kPi : 0.0;
    // The same inset as the cells' one-degree gap, which keeps the sub-bands inside the cell
    // outlines.
    const double l = std::atan(kPi / 180.0) * (R1 + R2) / 2.0;
    e.R1 = R(R1 + l);
    e.R2 = R(R2 - l);

    struct TPar {
        const char* Letras;
        double Desde, Hasta;
    };
    // Fractions must tile 0..1 in equal parts, as many as the divisor used for s.
    static constexpr TPar cortos[] = {{"ms", 2.0 / 3, 1}, {"eh", 1.0 / 3, 2.0 / 3}, {"vj", 0, 1.0 / 3}};
    static constexpr TPar largos[] = {{"up", 0.8, 1}, {"ms", 0.6, 0.8}, {"eh", 0.4, 0.6}, {"vj", 0.2, 0.4}, {"ln", 0, 0.2}};
    if (corto)
        for (const TPar& p : cortos) DibujarPar(p.Letras, p.Desde, p.Hasta, e);
    else
        for (const TPar& p : largos) DibujarPar(p.Letras, p.Desde, p.Hasta, e);
}
