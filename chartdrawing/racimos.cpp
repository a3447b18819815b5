/*
 * Draws ticks and glyphs for the active points, each repeated N times at steps of 360/N degrees.
 * One nested loop serves the three item letters: the letter decides which partners j are visited
 * and how the angle w is formed, and the drawing after that is shared. The ring bounds are merged
 * into GeometriaFigura, while the symbol font, colours and list of drawn points come from state
 * shared with the rest of the program.
 */
#include "chartdrawing/racimos.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"

namespace {
// Only the first character of the code is looked up; an empty code counts as inactive.
bool Activo(const std::string& codigo) {
    return !codigo.empty() && PuntosDibujados.find(codigo[0]) != std::string::npos;
}
}  // namespace

void DibujarRacimos(int cx, int cy, int R, int b, double rotacion, char tipo, const std::string& referencia,
                    int N, std::span<const TPuntoFigura> puntos, std::span<const double> cuspides, Lienzo& l) {
    DibujarCirculo(l, cx, cy, b, -1, ColorDeDispositivo(0), AnchosFigura.Fino);
    GeometriaFigura.RadioInterior = std::min(GeometriaFigura.RadioInterior, R);
    GeometriaFigura.RadioExterior = std::max(GeometriaFigura.RadioExterior, b);
    if (N < 1) return;

    // A band of 84 pixels gives a height of 20 for '*' and 38 for the other letters.
    const int alto = static_cast<int>(Round((b - R) / (tipo == '*' ? 4.2 : 2.2)));
    l.Font.Nombre = FuenteSimbolosActual();
    l.Font.FijarSize(TamanoDeLetraParaAltura(FuenteSimbolosActual(), alto));
    l.Pen.Ancho = 2;
    l.Pen.Estilo = EstiloPluma::Solida;
    const double c = BuscarParametro("racimos") ? 0.75 : 0.5;

    double o = 0.0;
    const char r0 = referencia.empty() ? ' ' : referencia[0];
    if (r0 == 'a' && !cuspides.empty()) o = cuspides[0];
    else if (r0 == 'c' && cuspides.size() >= 10) o = cuspides[9];

    std::vector<double> dibujados;  // angles of the glyphs placed so far, for crowding
    const int n = static_cast<int>(puntos.size());
    for (int i = 0; i < n; ++i) {
        const TPuntoFigura& pi = puntos[i];
        if (!Activo(pi.Codigo)) continue;
        const TColor colorGlifo = ColorDeSimbolo("b", pi.Codigo);
        const TColor colorPluma = ColorDeDispositivo(ColorDeSimbolo("t", pi.Codigo));
        // '*' makes a single pass with j = i. 'P' visits each other active point, so a pair
        // appears twice, at w and at -w. '!' stops at i, so a pair appears once.
        const int hasta = tipo == '*' ? i : tipo == 'P' ? n - 1 : i;
        const int desde = tipo == '*' ? i : 0;
        for (int j = desde; j <= hasta; ++j) {
            const TPuntoFigura& pj = puntos[j];
            if (tipo != '*' && (j == i || !Activo(pj.Codigo))) continue;
            double w = pi.Longitud;
            // The midpoint lies on the shorter arc: points at 10 and 350 give a difference of -20,
            // half of it -10, hence 0 and not 180.
            if (tipo == 'P') w = pj.Longitud - pi.Longitud;
            else if (tipo == '!') w = NormalizarGrados(pi.Longitud + Normalizar180(pj.Longitud - pi.Longitud) / 2.0);
            double B = R + 0.36 * (b - R);
            if (tipo != '*') {
                // Angles are compared after multiplying by N because the pattern repeats every
                // 360/N degrees. With N = 4 and c = 0.5 the limit of 15 means 3.75 degrees on the
                // wheel. Each earlier glyph that close moves this one outward by c times the glyph
                // height.
                int cerca = 0;
                for (double x : dibujados)
                    if (DistanciaAngular(NormalizarGrados(N * x), NormalizarGrados(N * w)) < c * 30.0) ++cerca;
                B += c * alto * cerca;
                dibujados.push_back(w);
            }
            for (int k = 0; k < N; ++k) {
                const double angulo = 180.0 + NormalizarGrados(o + w + 360.0 * k / N) - rotacion;
                const TPunto t1 = PuntoPolar(cx, cy, angulo, R);
                const TPunto t2 = PuntoPolar(cx, cy, angulo, R + 0.16 * (b - R));
                l.Pen.Color = colorPluma;
                l.Pen.Ancho = 2;
                l.MoveTo(t1.x, t1.y);
                l.LineTo(t2.x, t2.y);
                int sa = 0, sh = 0;
                const TPunto g = PuntoPolar(cx, cy, angulo, B);
                DibujarGlifos(pi.Codigo, g.x, g.y, -1, colorGlifo, sa, sh, l);
                if (tipo != '*') {
                    const TPunto q = PuntoPolar(cx, cy, angulo, R + 0.76 * (b - R));
                    DibujarGlifos(pj.Codigo, q.x, q.y, -1, ColorDeSimbolo("b", pj.Codigo), sa, sh, l);
                }
            }
        }
    }
}
