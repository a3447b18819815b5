/*
 * Draws three figures on a canvas: mirrored orb curves over a degree scale, a dial of rings with
 * the sectors reached by multiples of a step, and a wheel of rings cut into coloured sectors. Each
 * figure first bounds its counts, then turns degree, ring or sector numbers into pixels. The dial
 * paints its sectors through ColorMultiploFases and DibujarSectorConArco, and the lobes call
 * NotaLobuloOmitido for a lobe that is left out. What the figures share is the canvas, whose pen
 * and font settings mostly stay changed after a call.
 */
#include "harmonics/lobulosfases.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "chartdrawing/glifos.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/registronatal.h"
#include "foundations/vectores.h"
#include "harmonics/ayudadibujo.h"

using namespace ayuda;

namespace {

TColor Azul() { return ColorDeDispositivo(0xFF0000); }

// "conjunción / omitida" centred at (x, y) in a lobe `ancho` pixels wide.
void NotaLobuloOmitido(Lienzo& l, int x, int y, int ancho) {
    // The caller is in the middle of its own drawing, so the whole font is put back at the end.
    const TFuente antes = l.Font;
    const std::string lineas[] = {"conjunci\xF3n", "omitida"};
    double tamano = 12;
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(std::max<int>(1, static_cast<int>(EscalarAPixeles(tamano))));
    // Only the first line is measured, being the longer one. The size drops a point at a time from
    // 12 and stops at 6, even if the text is still too wide for a narrow lobe.
    while (tamano > 6 && l.TextWidth(lineas[0]) > ancho)
        l.Font.FijarSize(std::max<int>(1, static_cast<int>(EscalarAPixeles(--tamano))));
    l.Font.Color = ColorDeDispositivo(0x808080);
    l.Font.Negrita = false;
    const int h = l.TextHeight("M");
    TextoCentradoX(l, x, y - h, lineas[0]);
    TextoCentradoX(l, x, y, lineas[1]);
    l.Font = antes;
}

}  // namespace

// Lobe t is centred 2u(t - 0.5 - f/2) from cx with u = c/f, so f lobes fill a width of 2c. Each
// draws 0.9u to either side, which leaves 0.2u between neighbours. The upper three quarters of
// tamano hold the curve and the lower quarter the scale; yc is the line between them.
void DibujarLobulosOrbe(Lienzo& l, const std::string& titulo1, const std::string& titulo2, int xTitulo,
                        double tamano, int base, int c, int cx, int cuenta, std::span<const float> pesos,
                        const std::set<int>& omitidos, double paso, int n, int f) {
    if (f < 1 || n < 1) return;
    f = std::min(f, 360);
    // The curve reads pesos at |i| up to cuenta, so cuenta may not pass the last weight.
    cuenta = std::clamp(cuenta, 0, static_cast<int>(pesos.size()) - 1);
    n = std::min(n, 360);
    l.Pen.Color = ColorDeDispositivo(0);
    l.Pen.Estilo = EstiloPluma::Solida;
    const double u = static_cast<double>(c) / f;
    const int m = Px(tamano - 0.75 * tamano);
    const int yc = base - m;
    const double escala = 0.75 * tamano;
    // Half the width of a small sign glyph: the two small glyphs either side of
    // a sign boundary stand clear of the boundary line and of each other.
    const TFuente letraAntes = l.Font;
    l.Font.Nombre = "Wingdings";
    l.Font.FijarSize(TamanoDeLetraParaAltura("Wingdings", m / 3));
    const int medioGlifo = (l.TextWidth(std::string(1, char(0x5E))) + 1) / 2 + 2;
    l.Font = letraAntes;
    for (int t = 1; t <= f; ++t) {
        const double o = t - 0.5 - f / 2.0;
        if (omitidos.contains(t)) {
            // A lobe left out says so in its place, so the gap is not read as a missing drawing.
            NotaLobuloOmitido(l, cx + Px(2 * u * o), yc - Px(escala / 2), Px(1.8 * u));
            continue;
        }
        // A is the longitude at the lobe's centre: f = 3 gives o = -1, 0, 1 and A = -120, 0, 120,
        // while f = 2 gives -90 and 90.
        const double A = (360.0 / f) * o;
        const int xt = cx + Px(2 * u * o);
        l.Pen.Ancho = 5;
        std::vector<TPunto> pts;
        // Weight i lies i * paso degrees from the centre and n degrees take 0.9u, hence paso * i /
        // n. A weight of 1 reaches 0.75 tamano above yc.
        for (int i = -cuenta; i <= cuenta; ++i)
            pts.push_back({xt + Px(0.9 * u * paso * i / n), yc - Px(pesos[std::abs(i)] * escala)});
        if (!pts.empty()) l.Polyline(pts);
        l.Pen.Ancho = 3;
        for (int j = -n; j <= n; ++j) {
            const int D = static_cast<int>(Round(NormalizarGrados(j + A)));
            const int x = xt + Px(j * 0.9 * u / n);
            // The factors build up: a multiple of 5 gets 0.18m, a multiple of 10 gets 0.324m, and
            // a sign boundary replaces both with the full strip m.
            double largo = 0.1 * m;
            if (D % 5 == 0) largo *= 1.8;
            if (D % 10 == 0) largo *= 1.8;
            if (D % 30 == 0) largo = m;
            Linea(l, x, yc, x, Px(yc + largo));
            const int resto = D % 30;
            // The large glyph marks the middle of a sign. At the lobe's ends, |j| = n, it is left
            // out, as half of it would hang over the edge.
            if (resto == 15 && std::abs(j) < n)
                EstamparSimboloGrueso(SignoDeLongitud(D), x, Px((5.0 * base + 4.0 * yc) / 9), m * 4 / 6, 1, 1, 0, l);
            else if (resto == 2 || resto == 28) {
                // The boundary is two degrees back from 2 and two ahead of 28. Where degrees are
                // only a few pixels wide, xg is pushed out to medioGlifo from it.
                const int limite = xt + Px((j + (resto == 2 ? -2 : 2)) * 0.9 * u / n);
                const int xg = resto == 2 ? std::max(x, limite + medioGlifo) : std::min(x, limite - medioGlifo);
                EstamparSimboloGrueso(SignoDeLongitud(D), xg, Px((9.0 * base + 4.0 * yc) / 13), m / 3, 1, 1, 0, l);
            }
        }
        const int x1 = xt + Px(-n * 0.9 * u / n), x2 = xt + Px(n * 0.9 * u / n);
        Linea(l, x1, yc, x2, yc);
        Linea(l, x1, base, x2, base);
    }
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(std::max<int>(1, static_cast<int>(EscalarAPixeles(12))));
    l.Font.Color = ColorDeDispositivo(0);
    const int h1 = l.TextHeight(titulo1);
    // The two title lines meet at half the curve's full height, level with the note of an omitted
    // lobe.
    const int arriba = yc - Px(escala / 2) - h1;
    TextoCentradoX(l, xTitulo, arriba, titulo1);
    TextoCentradoX(l, xTitulo, arriba + h1, titulo2);
}

// The arc's radius is rInterior less the pen width, so the white line runs beside the sector and
// not over it. A width that rounds to 0 still draws with a pen of 1.
void DibujarSectorConArco(TColor color, Lienzo& l, double a1, double a2, double rExterior, double rInterior, int cy,
                          int cx, double anchoPluma) {
    DibujarSectorAnillo(color, l, cx, cy, rInterior, rExterior, a1, a2);
    const int ancho = Px(anchoPluma);
    l.Pen.Color = ColorDeDispositivo(0xFFFFFF);
    l.Pen.Ancho = std::max(1, ancho);
    const double r = rInterior - ancho;
    // About one segment for every two degrees: a quarter turn gives 1.571 * 57 / 2, so 45. At
    // least 1 is needed because the loop divides by m.
    const int m = std::max<int>(1, std::min<long long>(Round(std::abs(a1 - a2) * 57 / 2), 3600));
    std::vector<TPunto> pts;
    for (int i = 0; i <= m; ++i) pts.push_back(Polar(cx, cy, a1 + (a2 - a1) * i / m, r));
    l.Polyline(pts);
}

// The second value swings between 0.25 and 0.75 with the hue: 0.625 for J = 0, about 0.741 for J =
// 1.
TColor ColorMultiploFases(int J) { return ColorHsb(45.0 * J, 0.25 * std::cos((45.0 * J - 60) * Rad) + 0.5, 1); }

void DibujarDialFases(Lienzo& l, const std::string& opciones, int M, int q, int D, int G, int cy, int cx, int e,
                      int ultimo, int primero) {
    // Rings from 1 and a last ring of at least 1; a step of 0 under "m" has
    // no multiples to mark. Counts are held so a typed id cannot ask for
    // millions of sectors.
    const bool conM = opciones.find('m') != std::string::npos;
    if (ultimo < 1 || primero < 1 || (conM && q < 1)) return;
    // Capped before the radii are worked out: they divide by ultimo, so 48 rings still fill the
    // whole of D.
    ultimo = std::min(ultimo, MaxAnillosDialFases);
    M = std::clamp(M, 0, 16);
    e = std::max(e, 1);
    const bool conD = opciones.find('d') != std::string::npos;
    const bool conI = opciones.find('i') != std::string::npos;
    const bool conn = opciones.find('n') != std::string::npos;
    const bool conN = opciones.find('N') != std::string::npos;
    for (int t = primero; t <= ultimo; ++t) {
        const int r = static_cast<int>(std::min<long long>(static_cast<long long>(e) * t, MaxSectoresAnillo));
        const int Ro = Px(static_cast<double>(D) * t / ultimo + G);
        const int Ri = std::max(0, Px(G + static_cast<double>(D) * (t - 1) / ultimo));
        auto angulo = [&](double i) { return 2 * Pi * i / r + Pi; };
        l.Pen.Ancho = 2;
        l.Pen.Color = Azul();
        if (conD)
            for (int i = 0; i <= r; ++i) Linea(l, Polar(cx, cy, angulo(i), Ri), Polar(cx, cy, angulo(i), Ro));
        for (int I = 1; I <= M; ++I) {
            const int J = I - 1;
            const TColor color = ColorMultiploFases(J);
            const long long paso = q;
            // Adding r before the second % keeps the result in 0..r - 1 for a negative q. With r =
            // 5 and q = 7, I = 1 marks sector 2; I = 5 gives 0, drawn from angulo(-1) to
            // angulo(0), the same place as sector r.
            const long long marcado = ((static_cast<long long>(I) * paso) % r + r) % r;
            for (int i = 0; i <= r; ++i) {
                const bool coloreado = conM ? (i > 0 && i % q == 0) : i == marcado;
                if (!coloreado) continue;
                const double a1 = angulo(i - 1);
                const double a2 = angulo(i - 1 + (1.0 - J / 18.0));
                // Each further multiple is thinner, so the earlier ones stay visible around it. In
                // a band of 90 pixels J = 4 is inset by 40 and keeps a grosor of 9; J = 5 is inset
                // by 50, grosor turns negative and the labels are skipped.
                const double inset = static_cast<double>(J * (Ro - Ri)) / 9;
                const double ri = Ri + Px(inset), ro = Ro - Px(inset) - 1;
                DibujarSectorConArco(color, l, a1, a2, ro, ri, cy, cx, DecimasMmAPixeles(2));
                const double medio = (ri + ro) / 2, aMedio = (a1 + a2) / 2, grosor = ro - ri;
                if (conn && grosor > 0) {
                    const std::string t = std::to_string(conM ? i : q);
                    LetraParaAltura(l, 0.8 * grosor * (t.size() > 1 ? 0.8 : 1.0));
                    l.Font.Negrita = true;
                    l.Font.Color = ColorDeDispositivo(0xFFFFFF);
                    l.Brush.Color = ColorDeFondo(color);
                    l.Brush.Estilo = EstiloBrocha::Solida;
                    const TPunto p = Polar(cx, cy, aMedio, medio);
                    TextoCentrado(l, p.x, p.y, t);
                }
                if (conN && grosor > 0 && medio > 0) {
                    const std::string t = std::to_string(r);
                    LetraParaAltura(l, 0.45 * grosor);
                    l.Font.Color = ColorDeDispositivo(0);
                    // 0.6 grosor is a length along the arc; dividing by the mid radius turns it
                    // into radians, hence the test medio > 0.
                    const TPunto p = Polar(cx, cy, a1 + 0.6 * grosor / medio, medio);
                    TextoCentrado(l, p.x, p.y, t);
                }
            }
        }
        if (conI) {
            DibujarCirculo(l, cx, cy, Ri, -1, 0xFF0000, 2);
            DibujarCirculo(l, cx, cy, Ro, -1, 0xFF0000, 2);
        }
    }
    l.Font.Negrita = false;
}

void DibujarRuedaDestino(Lienzo& l, int K, int cx, int cy, double c) {
    K = std::clamp(K, 1, 360);
    for (int k = 1; k <= K; ++k) {
        // Radii are in units of c / (K - 0.333), so ring K ends at c. Ring 1 would start at -0.333
        // units and is held to 0, which leaves a disc two thirds as thick as the other rings.
        const int Ro = Px(c * (k - 0.333) / (K - 0.333));
        const int Ri = std::max(0, Px(c * (k - 1.333) / (K - 0.333)));
        // j = 0 only draws the starting line; sector j lies between lines j - 1 and j.
        for (int j = 0; j <= k; ++j) {
            const double a = 2 * Pi * j / k + Pi;
            l.Pen.Ancho = 2;
            l.Pen.Color = Azul();
            Linea(l, Polar(cx, cy, a, Ri), Polar(cx, cy, a, Ro));
            if (j > 0) {
                // An even j takes the hue opposite the odd one before it: 15 and 195 for j = 1 and
                // 2, then 45 and 225.
                const TColor color =
                    j % 2 == 1 ? ColorHsb(15.0 * j, 1, 1) : ColorHsb(15.0 * j + 165, 0.6667, 1);
                DibujarSectorAnillo(color, l, cx, cy, Ri, Ro - 1, 2 * Pi * (j - 1) / k + Pi, a);
            }
        }
        DibujarCirculo(l, cx, cy, Ri, -1, 0xFF0000, 2);
        DibujarCirculo(l, cx, cy, Ro, -1, 0xFF0000, 2);
    }
}
