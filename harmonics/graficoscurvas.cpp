/*
 * Draws curves sampled round a circle, as spoke dial, ring or flat line, and their harmonic
 * spectra as coloured bars. The cell and curve entry points take amplitudes and phases from
 * EspectroDeCurva. Each bar's height is its amplitude times the cosine of its phase, divided by
 * the scale from Escala, and DibujarEjeValores gets that same height and scale, so its ticks
 * measure the bars. The aspect, hue, curve and table spectra all end in DibujarEspectroRotulado,
 * which also writes the titles. Labelling depends on three shared settings that some entry points
 * change before drawing and do not put back.
 */
#include "harmonics/graficoscurvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"

// The first step thins the value labels, the second the harmonic numbers; the offset is the
// remainder a harmonic must leave to be labelled. DibujarEspectroAspecto, DibujarEspectroCurva and
// DibujarEspectroTabla overwrite the second step, so a later direct call of DibujarEspectroTonos
// works with whatever was set last.
int PasoRotulosEspectro = 1;
int PasoNumerosEspectro = 1;
int DesfaseRotulos = 0;

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double GradoRad = Pi / 180.0;

// Clamps before the cast, because converting a double outside the int range is undefined; a NaN or
// an infinity becomes 0, so a bad value still gives a drawable point.
int Pixel(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(Round(std::clamp(v, -1e7, 1e7)));
}

TColor Azul() { return ColorHsb(240, 1, 0.85); }

void FijarLetra(Lienzo& l, double tamano) {
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(std::max<int>(1, static_cast<int>(EscalarAPixeles(tamano))));
}

void TextoCentrado(Lienzo& l, int x, int arriba, const std::string& t) { l.TextOut(x - l.TextWidth(t) / 2, arriba, t); }

void Linea(Lienzo& l, int x1, int y1, int x2, int y2) {
    l.MoveTo(x1, y1);
    l.LineTo(x2, y2);
}

// The angle is in radians. Screen y grows downwards, so subtracting the sine turns the angle
// counter-clockwise; callers add Pi to put 0 degrees on the left.
TPunto PuntoPolar(int cx, int cy, double angulo, double radio) {
    return {cx + Pixel(radio * std::cos(angulo)), cy - Pixel(radio * std::sin(angulo))};
}

// With step 5 and offset 0 this takes 0, 5, 10; with offset 2 it takes 2, 7, 12. A step below 1
// labels nothing and is tested first, which also keeps the remainder from dividing by zero.
bool Rotulado(int k, int paso) { return paso >= 1 && k % paso == DesfaseRotulos; }

// "%9.0f" of a value, trimmed.
std::string Entero9(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%9.0f", std::isfinite(v) ? std::clamp(v, -1e15, 1e15) : 0.0);
    return Recortar(b);
}

// A printf conversion "w.pf" given without its "%": only width and
// precision are taken from it, so no other text reaches the formatter.
std::string FormatoValor(const std::string& formato, double v) {
    // These defaults stand for whatever sscanf cannot read. "7.4f" gives width 7 and precision 4,
    // so 0.02 becomes " 0.0200".
    int ancho = 0, precision = 3;
    std::sscanf(formato.c_str(), "%d.%d", &ancho, &precision);
    ancho = std::clamp(ancho, 0, 12);
    precision = std::clamp(precision, 0, 10);
    char b[64];
    std::snprintf(b, sizeof b, "%*.*f", ancho, precision, v);
    return std::string(b).substr(0, 12);
}

// A1: the largest amplitude whose phase lies within 120 degrees of 0; A2 the
// largest within 60 of 180; S their sum, at least 0.01.
void Escala(std::span<const double> A, std::span<const double> fase, int K, double& A1, double& A2, double& S) {
    // Phases are expected in 0..360 and K must be a valid index of both spans. A phase of 100
    // counts towards A1 although its bar falls a little (cos 100 = -0.17); a negative amplitude
    // raises neither maximum.
    A1 = 0.0;
    A2 = 0.0;
    for (int k = 0; k <= K; ++k) {
        if (fase[k] <= 120.0 || fase[k] >= 240.0)
            A1 = std::max(A1, A[k]);
        else
            A2 = std::max(A2, A[k]);
    }
    S = A1 + A2;
    // Callers divide by S, so the floor keeps an all-zero spectrum from dividing by zero and a
    // tiny one from being blown up to full height.
    if (S < 0.01) S = 0.01;
}

// The last index readable in both spans within the harmonic limit, or -1 when a span is empty;
// callers must cope with that -1.
int UltimoIndice(int n, std::span<const double> a, std::span<const double> b) {
    return std::min({n, MaxArmonicoEspectro, static_cast<int>(a.size()) - 1, static_cast<int>(b.size()) - 1});
}

}  // namespace

void DibujarEjeValores(Lienzo& l, int x, int y0, int alto, const std::string& formato, int& lineaBase,
                       double segundoPaso, double paso, double mayor, double menor, double rango) {
    l.Font.Color = ColorDeDispositivo(0);
    // Set before the early return, so the caller gets a base line even when no scale is drawn.
    lineaBase = y0;
    if (!(paso > 0.0) || !(segundoPaso > 0.0) || !(rango > 0.0) || !std::isfinite(mayor) || !std::isfinite(menor))
        return;
    const double menorDatos = menor;
    // The two offsets widen the range outwards to whole steps: with step 0.02, a range of
    // -0.05..0.31 becomes -3..16, that is -0.06..0.32. The trimming below takes back what goes too
    // far.
    long long lo = Round(menor / paso - 0.45), hi = Round(mayor / paso + 0.5);
    menor = lo * paso;
    mayor = hi * paso;
    // Labels closer than a line of text would print over each other.
    if (static_cast<double>(l.TextHeight("M")) * rango > alto * paso) {
        // Example: alto 200, rango 0.36 and step 0.02 put ticks 11 pixels apart, too close for a
        // 15 pixel line of text; step 0.05 gives 28 pixels. The range -0.06..0.32 then becomes
        // -1..6, ticks from -0.05 to 0.30.
        paso = segundoPaso;
        lo = Round(menor / paso);
        hi = Round(mayor / paso);
    }
    // The scale keeps to the room its element gave it: the top tick no higher
    // than the full height `alto` stands for, and no tick below the lowest
    // value, for under the base there is room only for the bars.
    const double tolerancia = 1e-6 * paso;
    while (hi > lo && hi * paso > rango + tolerancia) --hi;
    while (lo < hi && lo * paso < menorDatos - tolerancia) ++lo;
    menor = lo * paso;
    mayor = hi * paso;
    // Zero falls on y0 and a value of rango lies alto pixels above it. The bars use the same
    // ratio, so both must change together.
    auto Y = [&](double v) { return y0 - Pixel(alto * v / rango); };
    Linea(l, x, Y(menor), x, Y(mayor));
    // A scale a thousand steps long is no axis anyone can read; keep the loop bounded.
    hi = std::min(hi, lo + 1000);
    const int anchoM = l.TextWidth("M");
    for (long long j = lo; j <= hi; ++j) {
        const double v = j * paso;
        const int y = Y(v);
        Linea(l, x, y, x + anchoM / 2, y);
        const std::string t = FormatoValor(formato, v);
        l.TextOut(x + anchoM, y - l.TextHeight(t) / 2, t);
    }
}

void DibujarDialCurva(Lienzo& l, const std::string& titulo1, const std::string& titulo2, const std::string& titulo3,
                      int cy, int R, int cx, double divisor, int n, const CurvaOrbe& curva) {
    n = std::clamp(n, 0, UltimoIndiceCurva);
    // Zero lies on the circle of radius 2e, a value equal to divisor reaches R and its negative
    // reaches e. With R 90 and divisor 1, a value of 0.5 draws a spoke from radius 60 to 75.
    const double e = R / 3.0;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Ancho = 4;
    // Without samples or with a zero divisor only the spokes are left out; the degree scale and
    // the titles still appear.
    if (n > 0 && divisor != 0.0) {
        for (int i = 0; i <= n; ++i) {
            const double a = 2.0 * Pi * i / n + Pi;
            const double v = curva[i];
            l.Pen.Color = ColorDeDispositivo(v >= 0 ? ColorHsb(0, 1, 1) : ColorHsb(180, 1, 1));
            const TPunto p1 = PuntoPolar(cx, cy, a, 2 * e);
            const TPunto p2 = PuntoPolar(cx, cy, a, e * (v / divisor + 2));
            Linea(l, p1.x, p1.y, p2.x, p2.y);
        }
    }

    FijarLetra(l, 12);
    l.Font.Color = ColorDeDispositivo(0);
    l.Pen.Color = ColorDeDispositivo(0);
    for (int d = 0; d < 360; ++d) {
        const double a = d * 2.0 * Pi / 360.0 + Pi;
        l.Pen.Ancho = d % 5 == 0 ? 4 : 2;
        // Later tests override earlier ones, so their order matters: 30 passes all three and ends
        // at 1.6, 10 ends at 1.8. The outer end stays at 2e, so a smaller factor makes a longer
        // tick.
        double f = 1.95;
        if (d % 5 == 0) f = 1.9;
        if (d % 10 == 0) f = 1.8;
        if (d % 30 == 0) f = 1.6;
        const TPunto p1 = PuntoPolar(cx, cy, a, e * f);
        const TPunto p2 = PuntoPolar(cx, cy, a, 2 * e);
        Linea(l, p1.x, p1.y, p2.x, p2.y);
        if (d % 30 == 0) {
            const std::string t = std::to_string(d);
            const TPunto c = PuntoPolar(cx, cy, a, e * (f - 0.2));
            l.TextOut(c.x - l.TextWidth(t) / 2, c.y - l.TextHeight(t) / 2, t);
        }
    }

    FijarLetra(l, 16);
    l.Font.Color = ColorDeDispositivo(0);
    const int H = l.TextHeight(titulo1);
    // Starts one and a half lines above the centre, so the three titles together are centred on
    // cy.
    int arriba = cy - H - H / 2;
    for (const std::string* t : {&titulo1, &titulo2, &titulo3}) {
        TextoCentrado(l, cx, arriba, *t);
        arriba += H;
    }
}

// A value of 0 lies at two thirds of c, 1 at c and -1 at one third. The last point has the angle
// of the first but reads curva[n], so the ring closes only if that sample equals curva[0].
void DibujarCurvaPolar(Lienzo& l, int cx, int cy, int c, int n, const CurvaOrbe& curva) {
    n = std::clamp(n, 0, UltimoIndiceCurva);
    if (n == 0) return;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Ancho = 2;
    l.Pen.Color = ColorDeDispositivo(Azul());
    std::vector<TPunto> puntos;
    puntos.reserve(n + 1);
    for (int i = 0; i <= n; ++i)
        puntos.push_back(PuntoPolar(cx, cy, 2.0 * Pi * i / n + Pi, (curva[i] + 2.0) * c / 3.0));
    l.Polyline(puntos);
}

void DibujarCurvaLineal(Lienzo& l, int izquierda, int base, int ancho, int alto, int n, const CurvaOrbe& curva) {
    n = std::clamp(n, 0, UltimoIndiceCurva);
    if (n == 0) return;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Ancho = 4;
    l.Pen.Color = ColorDeDispositivo(Azul());
    std::vector<TPunto> puntos;
    puntos.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        const int x = izquierda + Pixel(static_cast<double>(i) / n * ancho);
        // Reads the curve half a turn ahead, to put 0 degrees in the middle under the labels
        // -180..180. With n 360, i = 0 reads sample 180, i = 180 reads 0 and i = 360 wraps to 180
        // again.
        puntos.push_back({x, base - Pixel(alto * curva[(i + n / 2) % n])});
    }
    l.Polyline(puntos);
    l.Pen.Ancho = 1;
    for (int i = 0; i <= n; i += 20) Linea(l, puntos[i].x, base, puntos[i].x, puntos[i].y);

    l.Pen.Ancho = 2;
    Linea(l, izquierda, base, izquierda + ancho, base);
    const int alturaM = l.TextHeight("M");
    for (int j = 0; j <= 360; j += 30) {
        const int x = izquierda + Pixel(static_cast<double>(ancho) * j / 360.0);
        Linea(l, x, base, x, base + alturaM / 2);
        TextoCentrado(l, x, base + alturaM, std::to_string(j - 180));
    }
}

void DibujarBarrasEspectro(Lienzo& l, std::span<const double> amplitudes, std::span<const double> fases, int K,
                           int alto, int ancho, int base, int izquierda) {
    K = UltimoIndice(K, amplitudes, fases);
    // The bar positions divide by K, so at least harmonic 1 is needed.
    if (K < 1) return;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Ancho = 5;
    double A1, A2, S;
    Escala(amplitudes, fases, K, A1, A2, S);
    // A fifth of the height is kept under the base for falling bars, and H leaves two text lines
    // above for number and value: alto 200 with 15 pixel text gives H 130.
    const int ybase = base - alto / 5;
    const int alturaCero = l.TextHeight("0");
    const int H = alto - alto / 5 - 2 * alturaCero;
    for (int k = 0; k <= K; ++k) {
        l.Pen.Color = ColorDeDispositivo(ColorHsb(NormalizarGrados(27.5 * (k - 1)), 1, 1));
        // Amplitude 0.4 at phase 60 with S 0.5 gives 0.4 * 0.5 / 0.5 = 0.4, a rise of 52 pixels
        // when H is 130. Phases near 180 turn the bar downwards.
        const double v = std::cos(-fases[k] * GradoRad) * amplitudes[k] / S;
        const int x = izquierda + Pixel(static_cast<double>(ancho) * k / K);
        const int arriba = ybase - Pixel(H * v);
        Linea(l, x, ybase, x, arriba);
        // A bar off the label step is still labelled when it dominates. As S adds both groups, a
        // rising one passes 0.95 S only if A2 is below about a nineteenth of A1.
        if (std::fabs(amplitudes[k]) > 0.95 * S || Rotulado(k, PasoRotulosEspectro)) {
            const std::string numero = std::to_string(k);
            TextoCentrado(l, x, arriba - 2 * l.TextHeight(numero), numero);
            const std::string valor = Entero9(10000.0 * amplitudes[k]);
            TextoCentrado(l, x, arriba - l.TextHeight(valor), valor);
        }
    }
    l.Pen.Ancho = 3;
    Linea(l, izquierda, ybase, izquierda + ancho, ybase);
    int lineaBase;
    DibujarEjeValores(l, izquierda + ancho + l.TextWidth("MM"), ybase, H, "7.4f", lineaBase, 0.05, 0.02, A1, -A2,
                      S);
}

void DibujarCeldaModelo(Lienzo& l, const std::string& titulo1, const std::string& titulo2, double tamano, int lineaBase,
                        int ancho, int izquierda, int K, int n, const CurvaOrbe& curva, double tamanoTitulo) {
    EspectroCurva amplitudes{}, fases{};
    K = std::clamp(K, 0, MaxArmonicoEspectro);
    EspectroDeCurva(curva, n, K, amplitudes, fases);
    FijarLetra(l, 12);
    l.Pen.Color = ColorDeDispositivo(Azul());
    l.Pen.Estilo = EstiloPluma::Solida;

    const int s = Pixel(tamano);
    const int d = std::min(ancho / 2, s);
    const int e = s / 2;
    int arribaTitulos, xTitulos;
    // The text of the second title chooses the layout: with "180" in it the flat curve stands
    // above the spectrum, otherwise the ring stands to the left of it.
    if (titulo2.find("180") != std::string::npos) {
        // The curve takes the upper half less three and a half text lines, which leave room for
        // its degree labels. With s 400 and 16 pixel text, h is 144 and the curve's base lies 256
        // above lineaBase.
        const int h = e - (7 * l.TextHeight("M")) / 2;
        const int m = l.TextWidth("MM");
        DibujarCurvaLineal(l, izquierda + m, lineaBase + h - s, ancho - m, h, n, curva);
        DibujarBarrasEspectro(l, amplitudes, fases, K, e, ancho - m, lineaBase - l.TextHeight(titulo1),
                              izquierda + m);
        arribaTitulos = lineaBase - 9 * l.TextHeight(titulo1) / 4;
        xTitulos = izquierda + ancho / 2;
    } else {
        DibujarCurvaPolar(l, izquierda + d / 2, lineaBase - e, Pixel(0.9 * (d / 2)), n, curva);
        // Ring and bars share the height d about the middle of the cell, hence the base d / 2
        // below that middle.
        DibujarBarrasEspectro(l, amplitudes, fases, K, d, ancho - d, lineaBase + d / 2 - e, izquierda + d);
        arribaTitulos = lineaBase - e - l.TextHeight(titulo1);
        xTitulos = izquierda + d / 2;
    }
    // Must follow the picture: the layout above is measured in the size 12 font, and
    // DibujarEjeValores leaves its own font colour behind.
    FijarLetra(l, tamanoTitulo);
    l.Font.Color = ColorDeDispositivo(Azul());
    TextoCentrado(l, xTitulos, arribaTitulos, titulo1);
    TextoCentrado(l, xTitulos, arribaTitulos + l.TextHeight(titulo1), titulo2);
}

void DibujarEspectroRotulado(Lienzo& l, const std::string& titulo1, const std::string& titulo2,
                             const std::string& titulo3, double tamano, int base, int ancho, int izquierda,
                             int divisorHueco, int anchoPluma, int n, std::span<const TColor> colores,
                             std::span<const double> fases, std::span<const double> amplitudes, double umbral,
                             double factor, bool numerosAbajo, bool tituloUnaLinea, int xTitulo) {
    // The colours limit n as well. If any span is empty n is -1 and only the titles are drawn.
    n = std::min(UltimoIndice(n, amplitudes, fases), static_cast<int>(colores.size()) - 1);
    l.Pen.Color = ColorDeDispositivo(0);
    l.Pen.Estilo = EstiloPluma::Solida;
    FijarLetra(l, 12);
    if (n >= 0) {
        l.Font.Color = ColorDeDispositivo(0);
        l.Pen.Ancho = anchoPluma;
        double A1, A2, S;
        Escala(amplitudes, fases, n, A1, A2, S);
        const int t = Pixel(tamano);
        // The part of the height kept below the base for falling bars: a divisor of 5 keeps a
        // fifth, 2 keeps half, and 0 keeps none.
        const int f = divisorHueco != 0 ? t / divisorHueco : 0;
        const int alturaCero = l.TextHeight("0");
        const int H = t - f - 2 * alturaCero;
        const int b = base - f;
        int x0 = izquierda + Pixel(static_cast<double>(ancho) / (n + 1));
        for (int k = 0; k <= n; ++k) {
            l.Pen.Color = ColorDeDispositivo(colores[k]);
            const double v = std::cos(-fases[k] * GradoRad) * amplitudes[k] / S;
            // Harmonic 0 stands one slot in from the left and n on the right edge: with n 9 and
            // ancho 500 they lie at 50 and 500. Dividing by n + 1 also allows n = 0.
            const int x = izquierda + Pixel(static_cast<double>(ancho) * (k + 1) / (n + 1));
            const int arriba = b - Pixel(H * v);
            Linea(l, x, b, x, arriba);
            const std::string numero = std::to_string(k);
            const int h = l.TextHeight(numero);
            // Here both conditions must hold, strength and label step, whereas
            // DibujarBarrasEspectro accepts either.
            const bool rotuloValor = std::fabs(amplitudes[k]) > umbral * S && Rotulado(k, PasoRotulosEspectro);
            if (rotuloValor) {
                TextoCentrado(l, x, arriba - 2 * h, numero);
                const std::string valor = Entero9(factor * amplitudes[k]);
                TextoCentrado(l, x, arriba - l.TextHeight(valor), valor);
            }
            if (Rotulado(k, PasoNumerosEspectro)) {
                if (k == 0) x0 = x;
                if (!numerosAbajo) {
                    // Over a rising bar that carries its value the number is already written.
                    if (!(rotuloValor && arriba < b))
                        TextoCentrado(l, x, std::min(arriba, b) - h - anchoPluma / 2, numero);
                } else {
                    TextoCentrado(l, x, b + 2 * h, numero);
                    // The pen width is set only once before the loop, so the thin tick must
                    // restore it or the following bars would be drawn thin.
                    const int anchoAntes = l.Pen.Ancho;
                    l.Pen.Ancho = 3;
                    Linea(l, x, b + h, x, b + h + h / 2);
                    l.Pen.Ancho = anchoAntes;
                }
            }
        }
        l.Pen.Ancho = 3;
        Linea(l, x0, b, izquierda + ancho, b);
        if (numerosAbajo && tituloUnaLinea) Linea(l, x0, b + alturaCero, izquierda + ancho, b + alturaCero);
        int lineaBase;
        DibujarEjeValores(l, izquierda + ancho + l.TextWidth("M "), b, H, "6.3f", lineaBase, 0.5, 0.2, A1, -A2, S);
    }

    FijarLetra(l, 16);
    l.Font.Color = ColorDeDispositivo(0);
    const int h = l.TextHeight(titulo1);
    if (tituloUnaLinea) {
        TextoCentrado(l, izquierda + ancho / 2, base - 2 * h, titulo1 + " " + titulo2 + " " + titulo3);
    } else {
        // Stacked titles start a line above three quarters of the height, 300 pixels over the base
        // for tamano 400. Only this branch uses xTitulo.
        int arriba = base - Pixel(3.0 * Pixel(tamano) / 4.0) - h;
        for (const std::string* t : {&titulo1, &titulo2, &titulo3}) {
            TextoCentrado(l, xTitulo, arriba, *t);
            arriba += h;
        }
    }
}

// Near 0 and 180 degrees, within about half a degree, the hue is 60. Otherwise the quadrant
// decides: 45 gives 120, 135 gives 180, 225 gives 285 and 315 gives 15.
TColor ColorBarraAspecto(double w) {
    const double r = w * GradoRad;
    const double seno = std::sin(r), coseno = std::cos(r);
    if (std::fabs(seno) < 0.01) return ColorHsb(60, 1, 1);
    if (coseno >= 0) return ColorHsb(-seno >= 0 ? 15 : 120, 1, 1);
    return ColorHsb(-seno >= 0 ? 285 : 180, 0.85, 1);
}

void DibujarEspectroAspecto(Lienzo& l, const std::string& titulo1, const std::string& titulo2,
                            const std::string& titulo3, double tamano, int base, int ancho, int izquierda, int n,
                            double denominador, double numerador, int xTitulo) {
    if (denominador == 0.0 || !std::isfinite(denominador) || !std::isfinite(numerador)) return;
    n = std::clamp(n, 0, MaxArmonicoEspectro);
    std::vector<double> A(n + 1), fases(n + 1, 0.0);
    std::vector<TColor> colores(n + 1);
    for (int k = 0; k <= n; ++k) {
        // The angle numerador / denominador of the circle, multiplied by k. For 1/3, k = 1 gives
        // 120 degrees and a bar of -0.5, while k = 3 comes back to 0 and a bar of 1.
        const double w = NormalizarGrados(k * 360.0 * numerador / denominador);
        // Harmonic 0 would be 1 for every angle and would fix the scale by itself, so it is
        // blanked. The phases stay 0, leaving the sign of the cosine to turn the bar.
        A[k] = k == 0 ? 0.0 : std::cos(w * GradoRad);
        colores[k] = ColorBarraAspecto(w);
    }
    DesfaseRotulos = 0;
    PasoNumerosEspectro = 1;
    DibujarEspectroRotulado(l, titulo1, titulo2, titulo3, tamano, base, ancho, izquierda, 2, 10, n, colores, fases, A,
                            1.0, 1.0, false, true, xTitulo);
}

void DibujarEspectroTonos(Lienzo& l, const std::string& titulo1, const std::string& titulo2,
                          const std::string& titulo3, double tamano, int base, int ancho, int izquierda, int n,
                          std::span<const double> fases, std::span<const double> amplitudes, double umbral,
                          double factor, bool bandera, int xTitulo) {
    n = UltimoIndice(n, amplitudes, fases);
    // n can be -1 here; a negative size would convert to a huge unsigned one.
    std::vector<TColor> colores(std::max(n + 1, 0));
    for (int k = 0; k <= n; ++k) colores[k] = ColorHsb(NormalizarGrados(27.5 * (k - 1)), 1, 1);
    // bandera serves twice: it puts the numbers under the base and joins the titles into one line,
    // in which case xTitulo has no effect.
    DibujarEspectroRotulado(l, titulo1, titulo2, titulo3, tamano, base, ancho, izquierda, 5, 5, n, colores, fases,
                            amplitudes, umbral, factor, bandera, bandera, xTitulo);
}

void DibujarEspectroCurva(Lienzo& l, const std::string& titulo1, const std::string& titulo2,
                          const std::string& titulo3, double tamano, int base, int ancho, int izquierda, int K, int n,
                          const CurvaOrbe& curva, int xTitulo) {
    EspectroCurva amplitudes{}, fases{};
    K = std::clamp(K, 0, MaxArmonicoEspectro);
    EspectroDeCurva(curva, n, K, amplitudes, fases);
    // Numbers every fifth harmonic only. Value labels still follow PasoRotulosEspectro and need
    // more than 0.15 of the scale; an amplitude of 0.25 is printed as 250.
    PasoNumerosEspectro = 5;
    DibujarEspectroTonos(l, titulo1, titulo2, titulo3, tamano, base, ancho, izquierda, K, fases, amplitudes, 0.15,
                         1000.0, false, xTitulo);
}

void DibujarEspectroTabla(Lienzo& l, const std::string& titulo1, const std::string& titulo2,
                          const std::string& titulo3, double tamano, int base, int ancho, int izquierda, int K,
                          std::span<const double> tabla, int xTitulo) {
    // An empty table gives K = -1 and leaves before the vector is sized.
    K = std::min({K, MaxArmonicoEspectro, static_cast<int>(tabla.size()) - 1});
    if (K < 0) return;
    // Zero phases make the cosine 1, so positive table entries rise and negative ones fall. Values
    // are printed times 100: 0.7 reads 70.
    const std::vector<double> fases(K + 1, 0.0);
    PasoNumerosEspectro = 5;
    DibujarEspectroTonos(l, titulo1, titulo2, titulo3, tamano, base, ancho, izquierda, K, fases, tabla.first(K + 1),
                         0.65, 100.0, true, xTitulo);
}
