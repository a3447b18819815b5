#include "scenes3d/raytracer/densidadazar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "astronomy/carta.h"
#include "astronomy/codigospunto.h"
#include "astronomy/esfera.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/limites.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "foundations/vistas.h"
#include "platform/aleatorio.h"
#include "platform/coloresescala.h"
#include "platform/lienzo.h"
#include "platform/texto1252.h"

bool DentroDeOrbe(double& separacion, double orbe, double a, double b) {
    separacion = Normalizar360(b - a);
    if (separacion > 180) separacion = 360 - separacion;
    return separacion <= orbe;
}

void AnadirCartaDensidad(TDensidadAzar& d, const std::array<double, 10>& angulos, double& r, double& s) {
    double l[11], w[11];
    for (int k = 0; k < 10; ++k) l[k + 1] = angulos[std::size_t(k)], w[k + 1] = 1;
    double fase = 0;
    CalcularVectorArmonico(l, w, 10, 1, r, fase);
    s = 0;
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b) {
            double sep = 0;
            if (DentroDeOrbe(sep, 24, angulos[std::size_t(a)], angulos[std::size_t(b)]))
                s += 1 - (sep / 24) * (sep / 24);
        }
    d.RMayor = std::max(d.RMayor, r);
    d.SMayor = std::max(d.SMayor, s);
    const double q = std::sqrt(2 * s + 10) / 10;
    // Trunc is clamped (and gives 0 for NaN): angles from an unbounded
    // harmonic never make an out-of-range conversion.
    const int fila = static_cast<int>(std::clamp<long long>(Trunc(r * 150), 0, 150));
    const int columna = static_cast<int>(std::clamp<long long>(Trunc(q * 150), 0, 150));
    int& c = d.En(fila, columna);
    c += 10;
    d.CuentaMayor = std::max(d.CuentaMayor, c);
    d.FilaMayor = std::max(d.FilaMayor, fila);
    d.ColumnaMayor = std::max(d.ColumnaMayor, columna);
    d.ColumnaMenor = std::min(d.ColumnaMenor, columna);
    ++d.Cartas;
}

void SuavizarDensidad(TDensidadAzar& d) {
    const std::vector<int> copia = d.Celdas;
    auto en = [&](int f, int c) {
        return copia[std::size_t(f - TDensidadAzar::Primero) * TDensidadAzar::Lado +
                     std::size_t(c - TDensidadAzar::Primero)];
    };
    d.CuentaMayor = 0;
    for (int f = -2; f <= d.FilaMayor + 2; ++f)
        for (int c = -2; c <= d.ColumnaMayor + 2; ++c) {
            const int suma = en(f - 1, c - 1) + 2 * en(f - 1, c) + en(f - 1, c + 1) + 2 * en(f, c - 1) +
                             4 * en(f, c) + 2 * en(f, c + 1) + en(f + 1, c - 1) + 2 * en(f + 1, c) +
                             en(f + 1, c + 1);
            const int v = static_cast<int>(std::rint(suma / 16.0));
            d.En(f, c) = v;
            d.CuentaMayor = std::max(d.CuentaMayor, v);
        }
}

namespace {

// Hides the progress window however the computation ends.
struct ProgresoVisible {
    ProgresoVisible() {
        MostrarProgreso("");
        AvanzarProgreso(0);
    }
    ~ProgresoVisible() { OcultarProgreso(); }
};

}  // namespace

TDensidadAzar CalcularDensidadAzar(const TCarta& carta, double w, double h, const std::string& cuerpos,
                                   const std::string& elemento) {
    if (!(w <= LimiteDensidadOndaArm))
        throw ErrorLimite(MensajeLimite(elemento, "ondaarm=", w, LimiteDensidadOndaArm));
    TDensidadAzar d;
    const int n = static_cast<int>(std::max<long long>(Round(1000 * w), 100));
    // The page's chart stays where it is: the dates are set on a copy.
    TCarta copia = carta;
    ProgresoVisible progreso;
    for (int k = 1; k <= n; ++k) {
        copia.FijarFecha((Random() - 0.9) * 365250);
        std::array<double, 10> angulos{};
        for (std::size_t b = 0; b < 10; ++b) {
            const char letra = b < cuerpos.size() ? cuerpos[b] : 'e';
            angulos[b] = Normalizar360(ValorDePunto(copia, std::string(1, letra)) * h);
        }
        double r = 0, s = 0;
        AnadirCartaDensidad(d, angulos, r, s);
        if (k % 10 == 0) {
            AvanzarProgreso(static_cast<int>(std::rint(k * 100.0 / n)));
            if (ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado(elemento));
        }
    }
    for (int k = 0; k < 4; ++k) SuavizarDensidad(d);
    return d;
}

namespace {

// The colour of a cell at share p (0..1] of the largest count, in six bands
// that read as contours: from pale yellow for the sparse cells to dark red
// for the densest, each band darker than the one below it, so that the map
// reads by lightness alone (in black and white too).
TColor ColorDensidad(double p) {
    const double t = std::clamp(std::floor(6 * p), 0.0, 5.0) / 5;
    return ColorHsb(60 * (1 - t), 0.15 + 0.85 * t, 1 - 0.5 * t);
}

}  // namespace

void DibujarDensidadCartasAzar(const std::string& nombre, TDispositivo& dispositivo, const TCarta& carta, double w,
                               double h, int ancho, int alto, int arriba, int izquierda) {
    if (!dispositivo.Lienzo) return;
    const TDensidadAzar d = CalcularDensidadAzar(carta, w, h, "elhvmjsunp", nombre.empty() ? "WAV" : nombre);
    Lienzo& l = *dispositivo.Lienzo;
    ConservarDispositivo vigente(dispositivo);
    l.Pen = TPluma{ColorDeDispositivo(ColorHsb(240, 1, 1)), 1, EstiloPluma::Solida};
    l.Brush = TBrocha{};
    l.Brush.Color = ColorDeFondo(0xFFFFFF);
    l.Font.Nombre = "Arial";
    // 12 points on the 1000-pixel page, growing with it.
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(12)));
    l.Font.Color = 0;
    l.Fondo = ModoFondo::Transparente;
    const int altoM = l.TextHeight("M");
    const int ancho00 = l.TextWidth("00");
    // The square leaves room in the box for the title above, the score
    // numbers and the turned axis name on the left, the resultant numbers
    // and axis name below and the colour key on the right.
    const int margenIzq = 2 * ancho00 + 2 * altoM, margenArriba = 2 * altoM, margenAbajo = 4 * altoM;
    const int margenDer =
        altoM / 2 + std::max(altoM + 2 + l.TextWidth("100 %"), l.TextWidth("densidad")) + 2;
    const int a = std::min(ancho - margenIzq - margenDer, alto - margenArriba - margenAbajo);
    if (a <= 0) return;
    const int caja = izquierda, cajaArriba = arriba;
    izquierda += margenIzq;
    arriba += margenArriba;
    l.TextOut(izquierda, cajaArriba, std::to_string(d.Cartas) + " cartas   "_cp + "Armónico "_cp +
                                         std::to_string(Round(h)));
    auto linea = [&](int x1, int y1, int x2, int y2) {
        l.MoveTo(x1, y1);
        l.LineTo(x2, y2);
    };
    // Resultant lines (tenths), labelled under the square; a label that would touch the one before is
    // left out, its line kept.
    const int filas = d.FilaMayor + 1;
    int finEtiqueta = std::numeric_limits<int>::min();
    for (int n = 0; n <= static_cast<int>(std::trunc(d.RMayor * 10)) + 1; ++n) {
        int x = izquierda + static_cast<int>(std::rint(15.0 * n / filas * a));
        if (x > izquierda + a) {
            x = izquierda + a;
        } else {
            const std::string t = std::to_string(n);
            const int xt = x - l.TextWidth(t) / 2;
            if (xt >= finEtiqueta) {
                l.TextOut(xt, arriba + a + altoM / 3, t);
                finEtiqueta = xt + l.TextWidth(t) + l.TextWidth(" ");
            }
        }
        linea(x, arriba, x, arriba + a);
    }
    const std::string nombreR = "Resultante armónica R × 10"_cp;
    l.TextOut(izquierda + (a - l.TextWidth(nombreR)) / 2, arriba + a + 3 * altoM / 2, nombreR);
    // The score lines crowd upwards: a reader must be told the scale is not even.
    std::string nota = "S en escala de raíz cuadrada (de 2·S + 10)"_cp;
    if (l.TextWidth(nota) > ancho) nota = "S en raíz cuadrada"_cp;
    l.TextOut(std::max(caja, izquierda + (a - l.TextWidth(nota)) / 2), arriba + a + 5 * altoM / 2, nota);
    linea(izquierda, arriba, izquierda, arriba + a);
    linea(izquierda + a, arriba, izquierda + a, arriba + a);
    // Score lines, labelled left of the square (a square-root scale: the lines crowd together as the
    // score grows, so a label closer than a line of text to the one below it is left out).
    const int columnas = d.ColumnaMayor - d.ColumnaMenor + 1;
    int yEtiqueta = std::numeric_limits<int>::max();
    for (int n = 0; n <= static_cast<int>(std::trunc(d.SMayor)) + 1; ++n) {
        int y = arriba + a -
                static_cast<int>(std::rint(a * (std::sqrt(2.0 * n + 10) * 15 - d.ColumnaMenor) / columnas));
        if (y < arriba) {
            y = arriba;
        } else if (y > arriba + a) {
            y = arriba + a;
        } else {
            if (yEtiqueta - y >= altoM + 1) {
                const std::string t = std::to_string(n);
                l.TextOut(izquierda - ancho00 / 2 - l.TextWidth(t), y - altoM / 2, t);
                yEtiqueta = y;
            }
        }
        linea(izquierda, y, izquierda + a, y);
    }
    {
        const std::string nombreS = "Puntuación de aspectos S"_cp;
        TFuente recta = l.Font;
        l.Font.Escapamiento = 900;
        l.TextOut(caja, arriba + (a + l.TextWidth(nombreS)) / 2, nombreS);
        l.Font = recta;
    }
    linea(izquierda, arriba, izquierda + a, arriba);
    linea(izquierda, arriba + a, izquierda + a, arriba + a);
    if (d.CuentaMayor <= 0) return;
    // The key: the colours from the largest count down to none.
    const int xk = izquierda + a + altoM / 2, yk = arriba + altoM, hk = a / 2;
    l.TextOut(xk, arriba - altoM / 4, "densidad");
    l.Brush.Estilo = EstiloBrocha::Solida;
    // The band colours do not darken with the density: a black-and-white
    // file is told each colour's place, so that its greys still do.
    auto colorDe = [&](double p) {
        const TColor c = ColorDeFondo(ColorDeDispositivo(ColorDensidad(p)));
        ColorDeEscala(l, c, p);
        return c;
    };
    for (int k = 0; k < 30; ++k) {
        l.Brush.Color = colorDe(1.0 - (k + 0.5) / 30);
        l.FillRect(TRect{xk, yk + hk * k / 30, xk + altoM, yk + hk * (k + 1) / 30});
    }
    l.TextOut(xk + altoM + 2, yk, "100 %");
    l.TextOut(xk + altoM + 2, yk + hk - altoM, "0 %");
    // Cells, in bands of a third of the density.
    for (int i = 0; i <= d.FilaMayor; ++i)
        for (int j = d.ColumnaMenor; j <= d.ColumnaMayor; ++j) {
            const int cuenta = d.En(i, j);
            if (cuenta <= 0) continue;
            const double p = double(cuenta) / d.CuentaMayor;
            l.Brush.Color = colorDe(p);
            l.Brush.Estilo = EstiloBrocha::Solida;
            const int x1 = izquierda + static_cast<int>(std::rint(double(a) * i / filas));
            const int x2 = izquierda + static_cast<int>(std::rint(double(a) * (i + 1) / filas));
            const int y1 = arriba + a - static_cast<int>(std::rint(double(a) * (j - d.ColumnaMenor) / columnas));
            const int y2 = arriba + a - static_cast<int>(std::rint(double(a) * (j - d.ColumnaMenor + 1) / columnas));
            l.FillRect(TRect{x1, std::min(y1, y2), x2, std::max(y1, y2)});
        }
}
