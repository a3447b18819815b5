#include "harmonics/ondaarmonica.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/trazos.h"
#include "foundations/dispositivo.h"
#include "foundations/utilidades.h"

int ArmonicoDominanteMax = 0;
int ArmonicoDominanteMin = 0;

namespace {

constexpr double GradoRad = std::numbers::pi / 180.0;

// Rounded to a pixel, kept well inside int so that a wild value cannot overflow.
int Pixel(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(Round(std::clamp(v, -1e7, 1e7)));
}

int Cuenta(std::span<const double> h, std::span<const double> A, std::span<const double> f, int n) {
    const int dado = static_cast<int>(std::min({h.size(), A.size(), f.size()})) - 1;
    return std::clamp(n, 0, std::min(MaxComponentesOnda, std::max(dado, 0)));
}

// The font sizes of these pictures go through the device's font rule, which
// works on the current target's canvas: point it at ours for the call.
struct LienzoActual {
    ::Lienzo* antes;
    explicit LienzoActual(Lienzo& l) : antes(DispositivoActual.Lienzo) { DispositivoActual.Lienzo = &l; }
    ~LienzoActual() { DispositivoActual.Lienzo = antes; }
};

void TextoCentrado(Lienzo& l, int x, int arriba, const std::string& t) { l.TextOut(x - l.TextWidth(t) / 2, arriba, t); }

}  // namespace

double SumaOndaArmonica(std::span<const double> h, std::span<const double> A, std::span<const double> fase, int n,
                        double x, double& mayorTermino) {
    n = Cuenta(h, A, fase, n);
    ArmonicoDominanteMax = 0;
    ArmonicoDominanteMin = 0;
    double suma = 0.0, mayor = 0.0, menor = 0.0;
    for (int k = 1; k <= n; ++k) {
        const double termino = A[k] * std::cos((h[k] * x - fase[k]) * GradoRad);
        suma += termino;
        if (termino > mayor) {
            mayor = termino;
            ArmonicoDominanteMax = static_cast<int>(Round(std::clamp(h[k], -1e9, 1e9)));
        }
        if (termino < menor) {
            menor = termino;
            ArmonicoDominanteMin = static_cast<int>(Round(std::clamp(h[k], -1e9, 1e9)));
        }
    }
    mayorTermino = mayor;
    return suma;
}

double SumaOndaArmonica(std::span<const double> h, std::span<const double> A, std::span<const double> fase, int n,
                        double x) {
    double mayor;
    return SumaOndaArmonica(h, A, fase, n, x, mayor);
}

void DibujarOndaArmonica(std::span<const double> h, std::span<const double> A, std::span<const double> fase,
                         Lienzo& l, int izquierda, int arriba, int ancho, int alto, const std::string& opcion, int n,
                         double escala) {
    n = Cuenta(h, A, fase, n);
    if (n == 0 || !(escala > 0.0) || !std::isfinite(escala)) return;
    LienzoActual actual(l);

    const int y0 = arriba + alto / 2;
    const double Ay = Pixel(alto / 2.1);
    const int x0 = izquierda + ancho / 13;
    const int W = ancho * 11 / 13;
    auto X = [&](int i) { return x0 + Pixel(W * i / 430.0); };

    double alturaLetra = static_cast<double>(ancho) / (7.0 * n);
    if (n <= 5) alturaLetra = ancho / 36.0;
    if (n == 9) alturaLetra = ancho / 54.0;
    TamanoDeLetraParaAltura("Arial", alturaLetra);
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Pen.Color = ColorDeDispositivo(0);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Ancho = DecimasMmAPixeles(5);

    l.MoveTo(x0, y0);
    l.LineTo(x0 + W, y0);

    const bool contiene_g = opcion.find('g') != std::string::npos;
    const bool contiene_G = opcion.find('G') != std::string::npos;
    if (contiene_G) {
        l.Pen.Ancho = DecimasMmAPixeles(15);
    } else if (contiene_g) {
        l.Pen.Ancho = DecimasMmAPixeles(10);
    }
    const bool anotar = opcion.find('t') != std::string::npos;
    const bool colorear = opcion.find('c') != std::string::npos;
    const bool porComponente = opcion == "dom";

    double vmax = 0.0;
    int ymax = 0, xmax = x0;
    const int pasadas = porComponente ? n : 1;
    // Where each pass runs, column by column, so the degree labels can keep off it.
    std::vector<std::vector<int>> alturas(pasadas, std::vector<int>(431, y0));
    for (int p = 1; p <= pasadas; ++p) {
        bool armado = true;
        int xPrevio = X(0), yPrevio = y0;
        for (int i = 0; i <= 430; ++i) {
            double v;
            bool debido = false;
            if (porComponente) {
                v = 0.5 + 0.5 * A[p] * std::cos((h[p] * i - fase[p]) * GradoRad);
                double mayorTermino;
                SumaOndaArmonica(h, A, fase, n, i, mayorTermino);
                // The dominant harmonic is a harmonic number: compare it with
                // this component's number, not its place in the list.
                if (ArmonicoDominanteMax == Round(std::clamp(h[p], -1e9, 1e9)))
                    debido = std::cos(h[p] * GradoRad) <= mayorTermino;
                else
                    armado = true;
            } else {
                v = SumaOndaArmonica(h, A, fase, n, i);
            }
            const int y = Pixel(Ay * v / escala);
            const int x = X(i);
            alturas[p - 1][i] = y0 - y;
            if (v >= vmax) {
                vmax = v;
                ymax = y;
                if (i < 360) xmax = x;
            }
            if (i == 0)
                l.MoveTo(x, y0 - y);
            else
                l.LineTo(x, y0 - y);
            if (debido && armado) {
                const std::string t = std::to_string(Round(h[p]));
                TextoCentrado(l, x, y0 - y - Pixel(1.5 * l.TextHeight("M")), t);
                l.MoveTo(x, y0 - y);
                armado = false;
            }
            if (colorear && i > 0) {
                const int dominante = v > 0 ? ArmonicoDominanteMax : ArmonicoDominanteMin;
                const TColor c = ColorArmonico(dominante, 12);
                l.Pen.Color = ColorDeDispositivo(c);
                l.Brush.Color = ColorDeFondo(c);
                l.Polygon({{xPrevio, y0}, {xPrevio, yPrevio}, {x, y0 - y}, {x, y0}});
                l.MoveTo(x, y0 - y);
            }
            xPrevio = x;
            yPrevio = y0 - y;
        }
    }

    l.Brush.Color = ColorDeFondo(0xFFFFFF);
    l.Pen.Color = ColorDeDispositivo(0);
    l.Pen.Ancho = DecimasMmAPixeles(5);
    l.Font.Nombre = "Arial";
    if (anotar) {
        TamanoDeLetraParaAltura("Arial", (xmax - x0) * 1.3 / 12.0);
        const int alturaM = l.TextHeight("M");
        const int o = y0 - ymax - alturaM;
        const int medio = DecimasMmAPixeles(25);
        l.MoveTo(x0, o - medio);
        l.LineTo(x0, o + medio);
        const double unidad = l.TextWidth("a") / 3.0;
        TEstadoPatron fase1;
        TrazarLineaConFlechas(ancho, x0, o, xmax, o, "<025:007>Cc", fase1, unidad, l);
        const std::string textoFase = " Fase ";
        TextoCentrado(l, (x0 + xmax) / 2, o - l.TextHeight(textoFase) / 2, textoFase);
        TEstadoPatron fase2;
        TrazarLineaConFlechas(ancho, xmax, y0, xmax, y0 - ymax, "<025:007>Aa", fase2, unidad, l);
        const std::string textoAmplitud = "Amplitud";
        TextoCentrado(l, xmax, (3 * (y0 - ymax) + 4 * y0) / 7 - l.TextHeight(textoAmplitud) / 2, textoAmplitud);
    }

    // Degree scale under the axis.
    TamanoDeLetraParaAltura("Arial", ancho * 0.35 / 13.0);
    const int alturaCero = l.TextHeight("0");
    for (int d = 0; d <= 430; ++d) {
        const int largo = d % 30 == 0 ? 2 * alturaCero / 4 : alturaCero / 4;
        const int x = X(d);
        if (d % 10 == 0) {
            l.MoveTo(x, y0 + largo);
            l.LineTo(x, y0);
        }
        if (d % 60 != 0) continue;
        // Under the axis, unless the wave runs there: then above it, where it is free;
        // on no background, so a wave that crosses both places is never cut.
        const std::string t = std::to_string(d);
        const int medio = l.TextWidth(t) / 2 + 1;
        auto libre = [&](int y1, int y2) {
            for (const auto& pasada : alturas)
                for (int i = 0; i <= 430; ++i)
                    if (std::abs(X(i) - x) <= medio && pasada[i] >= y1 && pasada[i] <= y2) return false;
            return true;
        };
        const int abajo = y0 + 4 * alturaCero / 5, arribaEje = y0 - largo - alturaCero;
        const int y = libre(abajo, abajo + alturaCero) || !libre(arribaEje, y0 - 1) ? abajo : arribaEje;
        const ModoFondo fondo = l.Fondo;
        l.Fondo = ModoFondo::Transparente;
        TextoCentrado(l, x, y, t);
        l.Fondo = fondo;
    }
}

double AlturaNumerosEspectro(int ancho) {
    return std::min(ancho * 0.07, std::max(ancho * 0.35 / 13.0, double(DecimasMmAPixeles(25))));
}

void DibujarEspectroArmonico(std::span<const double> h, std::span<const double> A, std::span<const double> fase,
                             Lienzo& l, int izquierda, int arriba, int ancho, int alto, int armonicoMaximo, int n,
                             double escala) {
    n = Cuenta(h, A, fase, n);
    if (armonicoMaximo < 1 || !(escala > 0.0) || !std::isfinite(escala)) return;
    armonicoMaximo = std::min(armonicoMaximo, 10000);
    LienzoActual actual(l);

    l.Pen.Color = ColorDeDispositivo(0);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Ancho = DecimasMmAPixeles(5);
    // A tenth of the axis length is far larger than a reader needs: the
    // harmonic numbers take the size of the wave graph's degree numbers (at
    // least 2.5 mm), so that the two read alike side by side.
    TamanoDeLetraParaAltura("Arial", AlturaNumerosEspectro(ancho));

    const int y0 = arriba + alto / 2;
    const double B = Pixel(alto / 2.25);
    const int x0 = izquierda + ancho / 5;
    const int L = ancho * 3 / 5;
    l.MoveTo(x0, y0);
    l.LineTo(x0 + Pixel(static_cast<double>(armonicoMaximo + 1) / armonicoMaximo * L), y0);

    const int alturaCero = l.TextHeight("0");
    for (int m = 0; m <= armonicoMaximo; ++m) {
        const int x = x0 + Pixel(static_cast<double>(m) / armonicoMaximo * L);
        int barra = 0;
        for (int k = 1; k <= n; ++k)
            if (h[k] == m) barra = Pixel(B * A[k] / escala);
        // A scale smaller than the largest amplitude (given after ":") would
        // lift a bar out of the box: it stops at the box's top.
        barra = std::clamp(barra, -(alto - alto / 2), alto / 2);
        const int marca = m % 5 == 0 ? 2 * alturaCero / 3 : alturaCero / 3;
        l.MoveTo(x, y0 + marca);
        l.LineTo(x, y0 - barra);
        if (m % 5 == 0) TextoCentrado(l, x, y0 + alturaCero, std::to_string(m));
    }
}
