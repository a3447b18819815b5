/*
 * Draws the directions of a harmonic as points on a circle round a centre, joined, ticked or given
 * medallions as the option letters ask. The radius, colour, pen and font are settled first, then
 * one loop takes the directions in order, keeping the previous point for the polygon's edges. The
 * scale, colour and wheel composition come from shared settings, not from the arguments. The
 * canvas keeps the pen and font set here.
 */
#include "chartdrawing/escalaarmonica.h"

#include <cmath>
#include <vector>

#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"

namespace {
bool Tiene(const std::string& texto, char c) { return texto.find(c) != std::string::npos; }
}  // namespace

void DibujarEscalaArmonica(const std::string& opciones, int cuenta, int cx, Lienzo& l, double anchoPluma,
                           double s, int cy, double rotacion, double fase, double A, double numero, double H) {
    if (Tiene(opciones, '0')) {
        fase = 0.0;
        A = 1.0;
    }
    const double t = TextoAReal(EscalaOndas, 0.3333) * s * A;
    const TColor color = Recortar(ColorOndas).empty() ? ColorArmonico(static_cast<int>(Round(H)), 12)
                                                       : LeerColor(ColorOndas, 0);
    const int pluma = static_cast<int>(Round(anchoPluma));
    const int plumaFina = static_cast<int>(Round(0.7 * anchoPluma));
    l.Pen.Color = ColorDeDispositivo(color);
    l.Pen.Ancho = pluma;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(TamanoDeLetraParaAltura("Arial", s / 10.0));

    const bool marcas = Tiene(opciones, 't'), flechas = Tiene(opciones, 'r'), poligono = Tiene(opciones, 'p');
    const double absH = std::abs(H);
    if (!(marcas || flechas || cuenta > 1 || (poligono && absH > 2))) return;
    // H divides both the phase and the full turn below.
    if (H == 0.0) return;  // no directions to take

    // Two adjacent A's in the composition give 'm', a single one 'B', none 'N'.
    const char medalla = Tiene(ComposicionRueda, 'A')
                             ? (ComposicionRueda.find("AA") != std::string::npos ? 'm' : 'B')
                             : 'N';
    // The last direction is included: for H = 5, i = 5 lies 360 degrees past i = 0, and that
    // closes the polygon.
    const int ultimo = static_cast<int>(Round(absH));
    TPunto anterior{};
    for (int i = 0; i <= ultimo; ++i) {
        // The phase is divided by H too: a phase of 50 turns a harmonic 5 star by 10 degrees. A
        // negative H runs round the other way.
        const double theta = 180.0 - rotacion + fase / H + i * 360.0 / H;
        const TPunto P = PuntoPolar(cx, cy, theta, t);
        if (marcas && absH > 2) {
            const TPunto a = PuntoPolar(cx, cy, theta, t - 0.025 * s);
            const TPunto b = PuntoPolar(cx, cy, theta, t + 0.025 * s);
            l.Pen.Ancho = plumaFina;
            l.MoveTo(a.x, a.y);
            l.LineTo(b.x, b.y);
            l.Pen.Ancho = pluma;
        }
        if (flechas) {
            DibujarMedalla(medalla, color, cx, cy, P.x, P.y, Round(s), l);
            // Set again so that later strokes do not depend on the pen the medallion leaves.
            l.Pen.Color = ColorDeDispositivo(color);
            l.Pen.Ancho = pluma;
            if (Tiene(opciones, 'T')) {
                const std::string texto = std::to_string(static_cast<long long>(Round(numero))).substr(0, 3);
                // The number is centred 3.2 digit widths beyond the star's circle, so the gap
                // follows the font size.
                const TPunto q = PuntoPolar(cx, cy, theta, t + 0.8 * (4.0 * l.TextWidth("0")));
                l.Font.Color = ColorDeDispositivo(color);
                l.TextOut(q.x - l.TextWidth(texto) / 2, q.y - l.TextHeight(texto) / 2, texto);
            }
        }
        // Direction 0 has no previous point, so edges start at i = 1.
        if (poligono && absH > 2 && i >= 1) {
            l.Pen.Ancho = plumaFina;
            l.MoveTo(anterior.x, anterior.y);
            l.LineTo(P.x, P.y);
            l.Pen.Ancho = pluma;
        }
        anterior = P;
    }
}
