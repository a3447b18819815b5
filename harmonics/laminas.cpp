/*
 * Draws four independent plates onto a Lienzo, each scaled from the box it is given. The sample
 * plate makes random longitudes by rejection and passes each sample to the ray drawer. The partile
 * plate takes its scale from a small table for H and uses it for both a ruler and a dial. The
 * nonagon plate draws its degree ring first, because the ring decides the radius left for the
 * bands. The 3D plate sends its points through one projection and paints from back to front. Pen,
 * brush, font and background mode are state held by the Lienzo, so the order of settings and
 * drawing calls matters.
 */
#include "harmonics/laminas.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/vectores.h"
#include "harmonics/ayudadibujo.h"
#include "platform/aleatorio.h"
#include "platform/texto1252.h"

using namespace ayuda;

namespace {

// Steps of a sample kept while a running budget never falls below -5 and
// ends at most `resto`.
bool PresupuestoValido(const TMuestraFigura& x, int desde, double presupuesto, double resto) {
    // The steps telescope, so the final budget is the start minus x[9] - x[desde - 1]. With a
    // start of 240 and a rest of 5, a sample passes when it spans 235 to 245 degrees. The
    // longitudes must come unwrapped, or passing 360 would count as a large negative step.
    for (int k = desde; k < 10; ++k) {
        presupuesto -= x[k] - x[k - 1];
        if (presupuesto < -5) return false;
    }
    return presupuesto <= resto;
}

// A sample is drawn again until it fits; after this many tries the last one
// stands, so a drawer never waits on luck.
constexpr int MaxIntentos = 200000;

}  // namespace

// Each attempt overwrites the sample in place. A break leaves the switch alone and so means
// "rejected, try again", while a return accepts the sample.
void GenerarFiguraAleatoria(int tipo, TMuestraFigura& x) {
    for (int intento = 0; intento < MaxIntentos; ++intento) {
        switch (tipo) {
        case 1: {
            x[0] = 0;
            int cortos = 0;
            // The budget is kept from the raw steps here, because x is wrapped at 360 and its
            // differences could not be summed afterwards.
            double presupuesto = 360;
            bool valido = true;
            for (int k = 1; k < 10; ++k) {
                const double paso = 59 * Random();
                x[k] = NormalizarGrados(x[k - 1] + paso);
                if (paso < 5) ++cortos;
                presupuesto -= paso;
                if (presupuesto < -5) valido = false;
            }
            // The nine steps must add up to between 301 and 365 degrees, which holds the gap back
            // to the start to 59 as well. At most one step may be shorter than 5 degrees.
            if (valido && cortos <= 1 && presupuesto <= 59) return;
            break;
        }
        case 2:
        case 3:
        case 4: {
            x[0] = 0;
            for (int k = 1; k < 10; ++k) {
                const double r = Random();
                double paso;
                if (tipo == 4) {
                    paso = 59 * r * r;
                } else {
                    const double r2 = Random();
                    // Either mix gives at most 59 for random numbers up to 1. Squaring favours
                    // small values, so type 3 bunches its points more than type 2. For uniform
                    // numbers a type 2 step averages about 26 degrees, and nine of them about 236,
                    // close to the span wanted.
                    paso = tipo == 2 ? 39 * r + 20 * r2 * r2 : 19 * r + 40 * r2 * r2;
                }
                x[k] = x[k - 1] + paso;
            }
            // Accepted spans are 235 to 245 degrees for type 2, 175 to 185 for type 3 and 115 to
            // 125 for type 4.
            if (PresupuestoValido(x, 1, tipo == 2 ? 240 : tipo == 3 ? 180 : 120, 5)) return;
            break;
        }
        case 6: {
            // The lone point at 270 to 275 faces the middle of the half circle from 0 to about 180
            // that the other nine points fill.
            x[0] = 270 + 5 * Random();
            x[1] = 0;
            for (int k = 2; k < 10; ++k) {
                const double r = Random(), r2 = Random();
                x[k] = x[k - 1] + 19 * r + 40 * r2 * r2;
            }
            // The check starts at step 2 because x[1] - x[0] is about -270 and would enlarge the
            // budget instead of spending it.
            if (PresupuestoValido(x, 2, 180, 5)) return;
            break;
        }
        case 7:
            for (double& v : x) {
                const double r = Random(), r2 = Random();
                // Points fall in 0 to 90 or in 180 to 270. The split is not tested, so one side
                // may stay empty.
                v = 45 * r + 45 * r2 * r2 + (Random() > 0.5 ? 180 : 0);
            }
            return;
        case 8: {
            bool grupos[3] = {false, false, false};
            for (double& v : x) {
                const double r = Random(), r2 = Random(), r3 = Random();
                const int g = r3 <= 0.33 ? 0 : r3 <= 0.66 ? 1 : 2;
                grupos[g] = true;
                // The groups begin at 0, 120 and 240 and are at most 55 degrees wide, which leaves
                // 65 or more empty degrees between them. The sample is kept once each group has a
                // point.
                v = 25 * r + 30 * r2 * r2 + 120 * g;
            }
            if (grupos[0] && grupos[1] && grupos[2]) return;
            break;
        }
        default:
            return;
        }
    }
}

void DibujarRadiosFigura(Lienzo& l, const TMuestraFigura& x, TColor color, int cx0, int cy0, int ancho, int alto) {
    const int m = std::min(ancho, alto);
    const int cx = cx0 + ancho / 2, cy = cy0 + alto / 2;
    DibujarCirculo(l, cx, cy, Px(0.45 * m), -1, 0, 2);
    l.Pen.Ancho = 6;
    l.Pen.Color = ColorDeDispositivo(color);
    // The rays start at 0.05 m so that they do not merge into a blot at the centre, and end at 0.4
    // m, inside the circle of 0.45 m.
    for (double v : x) Linea(l, PolarG(cx, cy, v + 180, Px(0.05 * m)), PolarG(cx, cy, v + 180, Px(0.4 * m)));
}

void DibujarMuestrasFiguras(Lienzo& l, int izquierda, int arriba, int W0, int H0) {
    // A width of at least 7 makes cw at least 1, so the division H0 / cw further down is well
    // defined.
    if (W0 < 7 || H0 < 1) return;
    const double cw = W0 / 7.0;
    static constexpr int tipos[7] = {1, 2, 3, 4, 6, 7, 8};
    // What each column's shape is, over it, under a title for the plate.
    static const char* const formas[7] = {"repartida, huecos < 60\xB0", "dentro de 240\xB0", "dentro de 180\xB0",
                                          "dentro de 120\xB0",         "180\xB0 y uno opuesto", "dos grupos opuestos",
                                          "tres grupos a 120\xB0"};
    LetraParaAltura(l, std::clamp(cw / 13.0, 9.0, 18.0));
    // One font size serves all seven captions: it shrinks as each is measured and does not grow
    // back. At size 6 it stops, even if a caption is still wider than 95 % of its column.
    for (const char* f : formas)
        while (l.TextWidth(f) > cw * 0.95 && l.Font.Size > 6) l.Font.FijarSize(l.Font.Size - 1);
    const int h = l.TextHeight("M");
    // The title and the two caption rows take 4.5 text heights. In a box of 8 heights or less they
    // are left out, and the charts get the whole height.
    const int cabecera = H0 > 8 * h ? 4 * h + h / 2 : 0;
    l.Font.Color = ColorDeDispositivo(0);
    l.Font.Negrita = false;
    l.Fondo = ModoFondo::Transparente;
    if (cabecera > 0) {
        TextoCentradoX(l, izquierda + W0 / 2, arriba,
                       "Muestras al azar de siete formas de carta, diez puntos cada una (0\xB0 a la izquierda)");
        for (int i = 1; i <= 7; ++i) {
            const int xc = izquierda + Px(cw * (i - 0.5));
            TextoCentradoX(l, xc, arriba + h + h / 2, "Tipo " + std::to_string(tipos[i - 1]));
            TextoCentradoX(l, xc, arriba + 2 * h + h / 2, formas[i - 1]);
        }
    }
    l.Fondo = ModoFondo::Opaco;
    arriba += cabecera;
    H0 -= cabecera;
    // The row count makes the cells nearly square: with W0 = 700 and H0 = 420 left, cw is 100 and
    // 4 rows of 105 result.
    const int filas = static_cast<int>(std::clamp<long long>(Round(H0 / cw), 1, 200));
    for (int j = 1; j <= filas; ++j) {
        // Each position is computed from the whole height, not by adding rounded cells, so
        // rounding errors do not pile up down the page.
        const int y = arriba + Px(static_cast<double>(H0) * (j - 1) / filas);
        for (int i = 1; i <= 7; ++i) {
            const int x = izquierda + Px(static_cast<double>(W0) * (i - 1) / 7);
            TMuestraFigura m{};
            GenerarFiguraAleatoria(tipos[i - 1], m);
            // Column 1 gets hue 322.5, column 2 352.5, column 3 wraps to 22.5, and so on in steps
            // of 30 degrees.
            const TColor color = ColorHsb(NormalizarGrados((i + 10 - 0.25) * 30), 1, 1);
            DibujarRadiosFigura(l, m, color, x, y, Px(W0 / 7.0), Px(static_cast<double>(H0) / filas));
        }
    }
}

bool AjustePartil(int H, TAjustePartil& a) {
    if (H < 1 || H > 6) return false;
    // With H limited to 1..6, 360 / H is exact: 120, 90, 72 and 60 for H = 3 to 6. The offset is
    // the longitude written at the middle of the ruler.
    if (H == 1) a = {3, 10, 0, 10};
    else if (H == 2) a = {3, 10, 180, 8};
    else a = {6, 5, 360 / H, 5};
    return true;
}

void DibujarPartil(Lienzo& l, int H, int izquierda, int arriba, int W0, int H0) {
    TAjustePartil aj;
    if (!AjustePartil(H, aj) || W0 <= 0 || H0 <= 0) return;
    const int s = aj.UnidadesGrado, v = aj.Intervalo, o = aj.Desfase;
    const double w = aj.Orbe;
    const int cx = izquierda + W0 / 2;
    int W, Hp;
    // The plate keeps a width to height ratio of 2:3. A box of 400 by 900 is limited by its width
    // and gives 400 by 600; one of 400 by 300 is limited by its height and gives 200 by 300.
    if (H0 / 1.5 > W0) {
        W = W0;
        Hp = W0 * 3 / 2;
    } else {
        W = Px(H0 / 1.5);
        Hp = H0;
    }
    const TColor verde = ColorDeDispositivo(0x8000);
    l.Pen.Ancho = 1;
    l.Pen.Color = verde;
    l.Brush.Color = 0xFFFFFF;
    l.Brush.Estilo = EstiloBrocha::Solida;
    LetraParaAltura(l, 0.02 * W);
    l.Font.Color = verde;
    // t is measured with the small font before the size changes, since it is the unit for the tick
    // lengths and gaps of both drawings.
    const int t = l.TextHeight("0");
    LetraParaAltura(l, 0.035 * W);

    const int ya = arriba + Px(1.2 * t + W / 3.25);
    // The 84 units on each side take 42.5 % of the width. They cover 28 degrees at 3 units per
    // degree and 14 degrees at 6.
    const double u = 0.425 * W / 84;
    // The degree labels and the longitudes under them: one line of their own height apart.
    const int renglon = l.TextHeight("0");
    auto Y = [&](int i) {
        // i / s is the distance in degrees. The curve peaks at 0 and falls to 1/e, about 0.37, at
        // the orb: for H = 1 that is i = 30, or 10 degrees.
        const double G = std::exp(-std::pow((static_cast<double>(i) / s) / w, 2));
        return ya - Px(0.3 * t + 0.18 * Hp * G);
    };
    std::vector<TPunto> curva;
    for (int i = -84; i <= 84; ++i) {
        const int x = cx + Px(i * u);
        const int a = std::abs(i);
        l.Pen.Ancho = DecimasMmAPixeles(1.5);
        int largo = Px(0.5 * t);
        if (a % s == 0) {
            l.Pen.Ancho = DecimasMmAPixeles(3);
            largo = a % (10 * s) == 0 ? Px(2.0 * t) : a % (5 * s) == 0 ? Px(1.5 * t) : Px(t);
        }
        Linea(l, x, ya, x, ya + largo);
        // Labels fall on whole multiples, so i / s is exact. For H = 2 the upper row reads -20 to
        // 20 and the lower row 160 to 200.
        if (a % (v * s) == 0) {
            TextoCentradoX(l, x, ya + Px(2.5 * t), std::to_string(i / s));
            TextoCentradoX(l, x, ya + Px(2.5 * t) + renglon, std::to_string(i / s + o));
        }
        curva.push_back({x, Y(i)});
    }
    l.Pen.Ancho = DecimasMmAPixeles(6);
    l.Polyline(curva);

    // Both ends are drawn in by half a unit, so the arrow touches neither the baseline nor the
    // curve. With y down, adding b to Y(0) moves the tip below the peak.
    const int b = Px(0.5 * u);
    l.Pen.Ancho = DecimasMmAPixeles(3);
    const int y1 = ya - b, y2 = Y(0) + b;
    Linea(l, cx, y1, cx, y2);
    const double ancho = Px(1.1 * u), largo = Px(4.5 * u);
    DibujarPuntaFlecha(cx, y2, cx, y1, 1, ancho, largo, largo, l);
    DibujarPuntaFlecha(cx, y1, cx, y2, 1, ancho, largo, largo, l);
    LetraParaAltura(l, 0.04 * W);
    l.Font.Color = verde;
    const int hp = l.TextHeight("partil");
    TextoCentradoX(l, cx, (ya + Y(0) + b - hp) / 2, "partil");
    LetraParaAltura(l, 0.035 * W);

    LetraParaAltura(l, 0.02 * W);
    const int cy = arriba + W + Px(0.5 * t);
    const double R = W / 2.55;
    for (int d = 0; d <= 360; ++d) {
        double lt = 0.3 * t;
        l.Pen.Ancho = DecimasMmAPixeles(1.5);
        if (d % 5 == 0) {
            l.Pen.Ancho = DecimasMmAPixeles(3);
            lt = d % 30 == 0 ? 1.2 * t : d % 10 == 0 ? 0.9 * t : 0.6 * t;
        }
        Linea(l, PolarG(cx, cy, d + 180, R), PolarG(cx, cy, d + 180, R - lt));
        // 360 is excluded because its label would be written over that of 0.
        if (d % 10 == 0 && d < 360) {
            const TPunto p = PolarG(cx, cy, d + 180, R - 2.2 * t);
            TextoCentrado(l, p.x, p.y, std::to_string(d));
        }
        // H divides 360 for each accepted value, so the spokes land on whole degrees; H = 5 gives
        // one every 72.
        if (d % (360 / H) == 0) Linea(l, TPunto{cx, cy}, PolarG(cx, cy, d + 180, R - 5 * t));
    }
    std::vector<TPunto> lobulos;
    for (int d = 0; d <= 360; ++d) {
        // Multiplying by H turns the H points of the circle into one, and dividing e by H returns
        // to real degrees. For H = 4 and d = 93, 372 is 12 past a full turn, so the distance is 3
        // degrees, G is about 0.70 and the radius grows by 14 %.
        const double e = DiferenciaAngular180(static_cast<double>(d) * H);
        // The cut at 90 leaves no visible step: in the widest case, H = 6, the curve there is
        // already down to exp(-9).
        const double G = std::abs(e) < 90 ? std::exp(-std::pow((e / H) / w, 2)) : 0;
        lobulos.push_back(PolarG(cx, cy, d + 180, (0.5 * t + R) * (1 + 0.2 * G)));
    }
    l.Pen.Ancho = DecimasMmAPixeles(6);
    l.Polyline(lobulos);
}

namespace {

// The band between the chords of fractions f1 and f2 at radii R and R - th.
void SegmentoPoligono(Lienzo& l, int cx, int cy, TColor color, double th, double R, double f2, double f1) {
    // The end fraction f2 comes before the start f1 in the parameter list. Fractions are parts of
    // a turn, and adding Pi puts 0 at the left.
    auto A = [](double f) { return 2 * Pi * f + Pi; };
    const TPunto a = Polar(cx, cy, A(f1), R), b = Polar(cx, cy, A(f2), R);
    const TPunto c = Polar(cx, cy, A(f2), R - th), d = Polar(cx, cy, A(f1), R - th);
    l.Pen.Color = ColorDeFondo(color);
    l.Brush.Color = ColorDeFondo(color);
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Pen.Ancho = 1;
    l.Polygon({a, b, c, d});
    l.Pen.Color = ColorDeDispositivo(0);
    l.Pen.Ancho = DecimasMmAPixeles(3);
    // The two long sides alone are outlined, so neighbouring bands join at the corners without a
    // black line across them.
    Linea(l, a, b);
    Linea(l, d, c);
}

// The degree ring of the nonagon; returns the radius left inside it.
double AnilloGrados(Lienzo& l, int cx, int cy, int Z) {
    l.Pen.Color = ColorDeDispositivo(0);
    l.Pen.Ancho = DecimasMmAPixeles(2);
    LetraParaAltura(l, 0.025 * Z);
    l.Font.Color = ColorDeDispositivo(0);
    // The widest label is reserved with the larger font, which puts the label centres at Z / 2.2
    // and the ring one label width inside.
    const double R1 = Z / 2.2 - l.TextWidth("360 ");
    const double rRotulo = R1 + l.TextWidth("360 ");
    const int w0 = l.TextWidth("0");
    LetraParaAltura(l, 0.0225 * Z);
    for (int d = 1; d <= 360; ++d) {
        const double largo = d % 10 == 0 ? 2.0 * w0 : d % 5 == 0 ? 1.5 * w0 : w0;
        Linea(l, PolarG(cx, cy, d + 180, R1), PolarG(cx, cy, d + 180, R1 + largo));
        if (d % 10 == 0) {
            const TPunto p = PolarG(cx, cy, d + 180, rRotulo);
            TextoCentrado(l, p.x, p.y, std::to_string(d));
        }
    }
    const int rd = Px(w0 * 1.4142 / 2);
    for (int i = 30; i <= 360; i += 30) {
        // Each disc is centred its own radius outside the ring and so touches it. The hue lags by
        // 30 degrees: the disc at 30 has hue 0, the one at 360 has 330.
        const TPunto p = PolarG(cx, cy, i + 180, R1 + rd);
        DibujarElipseLlena(l, p.x, p.y, rd, rd, ColorHsb(NormalizarGrados(i - 30), 1, 1), 0, DecimasMmAPixeles(2));
    }
    return R1 - w0;
}

}  // namespace

void DibujarEneagono(Lienzo& l, int izquierda, int arriba, int W0, int H0) {
    const int Z = std::min(W0, H0);
    if (Z <= 0) return;
    const int cx = izquierda + Px(W0 / 2.0), cy = arriba + Px(H0 / 2.0);
    double R = AnilloGrados(l, cx, cy, Z);
    double th = 0.03 * R;
    const TColor azul = LeerColor("Azul", 0xFFFFFF);
    for (int i = 0; i <= 8; ++i) SegmentoPoligono(l, cx, cy, azul, th, R, (i + 1) / 9.0, i / 9.0);
    // The triangles start at the inner edge of the nonagon, so their corners meet its inner
    // corners.
    R -= th;
    th *= 1.25;
    struct Triangulo {
        int n;
        double tono, saturacion;
    };
    // Triangle n has corners at 40 n degrees plus 0, 120 and 240. The one for n = 0 comes last and
    // lies over the others where they cross.
    for (const Triangulo tr : {Triangulo{2, 10, 0.85}, Triangulo{1, 60, 1}, Triangulo{0, 110, 0.85}}) {
        const TColor c = ColorHsb(tr.tono, tr.saturacion, 1);
        for (int i = 0; i <= 2; ++i)
            SegmentoPoligono(l, cx, cy, c, th, R, tr.n / 9.0 + (i + 1) / 3.0, tr.n / 9.0 + i / 3.0);
    }
}

namespace {

// Oblique projection of strength p, harmonic q and orb r, the orb as a fraction of 360 degrees.
// Strength rises straight up, harmonics run right and slightly down, orbs run left and down. With
// S = 1000, harmonic 16 lies 471 right and 240 below the origin, and strength 0.5 lies 343 above
// it.
struct Proyeccion {
    double S;
    int x0, y0;
    TPunto operator()(double p, double q, double r) const {
        return {x0 + Px(-2 * S * r + (S / 34) * q), y0 + Px(1.7 * S * r + (0.75 * S / 50) * q - (0.35 * S / 0.51) * p)};
    }
};

}  // namespace

void DibujarOrbeArmonico3D(Lienzo& l, int izquierda, int arriba, int W0, int H0) {
    const double S = std::min(W0, H0);
    if (S <= 0) return;
    const Proyeccion P{S, izquierda + Px(S / 2.25), arriba + Px(S / 2.65)};
    auto Linea3 = [&](double p1, double q1, double r1, double p2, double q2, double r2) {
        Linea(l, P(p1, q1, r1), P(p2, q2, r2));
    };
    auto Texto3 = [&](double p, double q, double r, const std::string& t) {
        const TPunto a = P(p, q, r);
        TextoCentrado(l, a.x, a.y, t);
    };
    const TColor negro = ColorDeDispositivo(0);
    l.Pen.Color = negro;
    l.Font.Color = negro;
    l.Fondo = ModoFondo::Transparente;
    LetraParaAltura(l, S / 50);
    for (int q = 0; q <= 15; ++q) {
        l.Pen.Ancho = DecimasMmAPixeles(q == 0 ? 2.25 : 1.5);
        Linea3(0, q, 0, 0, q, 65.0 / 360);
        if (q > 0) Texto3(0, q, 70.0 / 360, std::to_string(q));
    }
    LetraParaAltura(l, S / 40);
    for (int k = 0; k <= 5; ++k) {
        const double p = k / 10.0;
        Linea3(p, 0, 0, p, 0, 65.0 / 360);
        Linea3(p, 0, 0, p, 16, 0);
        if (k > 0) {
            const std::string t = Recortar(Formato("%8.1f", p));
            Texto3(p, 0, 70.0 / 360, t);
            Texto3(p, 17, 0, t);
        }
    }
    l.Pen.Ancho = DecimasMmAPixeles(2.25);
    l.Font.Negrita = true;
    Linea3(0, 0, 0, 0, 16, 0);
    Linea3(0, 0, 0, 0.5, 0, 0);
    l.Font.Negrita = false;

    // Larger orbs lie nearer the viewer, so going from 10 to 60 lets each front curve cover the
    // ones behind it.
    for (int i = 1; i <= 6; ++i) {
        const double orbe = 10.0 * i, r = orbe / 360;
        const TColor color = ColorHsb(20.0 * i - 10, 1, 1);
        l.Pen.Ancho = DecimasMmAPixeles(1.5);
        l.Pen.Color = negro;
        LetraParaAltura(l, S / 40);
        l.Font.Color = ColorDeDispositivo(color);
        Linea3(0, 0, r, 0, 16, r);
        Texto3(0, 17, r, Recortar(Formato("%8.0f", orbe)) + "º"_cp);
        TPunto previo{};
        // The curve is sampled every eighth of a harmonic, up to 15.875.
        for (int j = 0; j <= 127; ++j) {
            const double q = 0.125 * j;
            const TPunto a = P(PesoOrbeGauss(orbe, q), q, r);
            l.Pen.Color = ColorDeDispositivo(color);
            l.Pen.Ancho = DecimasMmAPixeles(2.25);
            if (j > 0) Linea(l, previo, a);
            // Whole harmonics also get a bar from the floor to the curve. The wider white stroke
            // beneath leaves a light edge on both sides, and the curve segment is drawn again
            // because the bar has covered its end.
            if (j > 0 && j % 8 == 0) {
                const TPunto base = P(0, q, r);
                l.Pen.Color = ColorDeDispositivo(0xFFFFFF);
                l.Pen.Ancho = DecimasMmAPixeles(18);
                Linea(l, base, a);
                l.Pen.Color = ColorDeDispositivo(color);
                l.Pen.Ancho = DecimasMmAPixeles(14);
                Linea(l, base, a);
                l.Pen.Ancho = DecimasMmAPixeles(2.25);
                Linea(l, previo, a);
            }
            previo = a;
        }
    }
    // The text must be in the one-byte code page, since the loops below cut it by bytes: the
    // accented letter would take two bytes in UTF-8 and be split.
    const std::string orbe = "ORBE", armonico = "ARMÓNICO"_cp;
    // The orb falls from 45 to 27 degrees along the word, because a smaller orb lies further right
    // and the word has to read from left to right.
    for (int k = 0; k < 4; ++k) Texto3(0, 19, (45.0 - 6 * k) / 360, orbe.substr(k, 1));
    for (int k = 0; k < 8; ++k) Texto3(0, 4.5 + k, 80.0 / 360, armonico.substr(k, 1));
    l.Fondo = ModoFondo::Opaco;
}
