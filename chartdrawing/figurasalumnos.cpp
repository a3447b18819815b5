#include "chartdrawing/figurasalumnos.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"

namespace {

int Redondo(double x) { return static_cast<int>(Round(x)); }

// Pixels per millimetre of the device (at least a tenth of a pixel).
double PixelesPorMm(const TDispositivo& d) { return std::max(0.1, d.PuntosPulgadaX / 25.4); }

void Linea(Lienzo& l, int x1, int y1, int x2, int y2) {
    l.MoveTo(x1, y1);
    l.LineTo(x2, y2);
}

}  // namespace

double PolinomioEjercicio1(double x) {
    return 0.25 * std::pow(x, 5) - 0.75 * std::pow(x, 4) - 0.25 * std::pow(x, 3) - 0.25 * x * x + 0.375 * x + 0.375;
}

double PolinomioEjercicio2(double x) { return std::pow(1.3 * x - 0.7, 4) + 0.28925; }

void DibujarPapelMilimetrado(int izquierda, int arriba, int ancho, int alto, TDispositivo& d) {
    Lienzo& l = *d.Lienzo;
    const double p = PixelesPorMm(d);
    l.Pen.Ancho = DecimasMmAPixeles(1.5);
    l.Pen.Estilo = EstiloPluma::Solida;
    const auto color = [](int i) {
        if (i % 10 == 0) return ColorHsb(210, 1, 1);
        if (i % 5 == 0) return ColorHsb(195, 0.7, 1);
        return ColorHsb(180, 0.5, 1);
    };
    for (int i = 0;; ++i) {
        const int x = izquierda + Redondo(i * p);
        l.Pen.Color = ColorDeDispositivo(color(i));
        Linea(l, x, arriba, x, arriba + alto);
        if (x >= izquierda + ancho) break;
    }
    for (int i = 0;; ++i) {
        const int y = arriba + Redondo(i * p);
        l.Pen.Color = ColorDeDispositivo(color(i));
        Linea(l, izquierda, y, izquierda + ancho, y);
        if (y >= arriba + alto) break;
    }

    // The exercise curve: four branches of 31 points, drawn and listed.
    l.Pen.Ancho = DecimasMmAPixeles(4);
    l.Pen.Color = ColorDeDispositivo(RGB(255, 0, 0));
    EscritorTexto lista(RutaDe1252("zil.zil"));
    struct Rama {
        double e, dd, signo;
        bool segunda;
    };
    for (const Rama& r : {Rama{-0.3, 0.7, 1, false}, Rama{0.7, 1, 1, true}, Rama{-0.3, 0.7, -1, false},
                          Rama{0.7, 1, -1, true}}) {
        for (int i = 0; i <= 30; ++i) {
            const double x = r.e + (r.dd - r.e) * i / 30.0;
            const double u = r.signo * (r.segunda ? PolinomioEjercicio2(x) : PolinomioEjercicio1(x));
            const int X = izquierda + Redondo((x + 0.5) * 100 * p);
            const int Y = arriba + Redondo(120 * p) - Redondo((u + 0.6) * 100 * p);
            if (i == 0) l.MoveTo(X, Y);
            else l.LineTo(X, Y);
            lista.EscribirLinea(CampoReal(x, 9, 4) + CampoReal(u, 9, 4) + CampoEntero(X, 9) + CampoEntero(Y, 9));
        }
    }
    if (!lista.Cerrar()) throw std::runtime_error("Error de escritura en el archivo zil.zil");
}

void DibujarRejillaToroide(int izquierda, int arriba, int ancho, int alto, TDispositivo& d) {
    Lienzo& l = *d.Lienzo;
    const double cm = 10 * PixelesPorMm(d);
    const int derecha = izquierda + ancho, abajo = arriba + alto;
    l.Pen.Ancho = DecimasMmAPixeles(1.5);
    l.Pen.Estilo = EstiloPluma::Solida;
    const auto color = [](int i) {
        if (i % 10 == 0) return ColorHsb(5, 1, 1);
        if (i % 5 == 0) return ColorHsb(350, 0.7, 1);
        return ColorHsb(330, 0.5, 1);
    };
    for (int i = 0; izquierda + i * cm <= derecha; ++i) {
        const int x = izquierda + Redondo(i * cm);
        l.Pen.Color = ColorDeDispositivo(color(i));
        Linea(l, x, arriba, x, abajo);
    }
    for (int i = 0; abajo - i * cm >= arriba; ++i) {
        const int y = abajo - Redondo(i * cm);
        l.Pen.Color = ColorDeDispositivo(color(i));
        Linea(l, izquierda, y, derecha, y);
    }

    // Lines every 2 pi centimetres.
    const int pluma = DecimasMmAPixeles(2.5);
    l.Pen.Color = ColorDeDispositivo(ColorHsb(5, 0.8, 1));
    const std::string estilo = "Ab:" + std::to_string(pluma);
    const double dosPi = 2 * std::numbers::pi * cm;
    for (int i = 0; izquierda + i * dosPi <= derecha; ++i) {
        const int x = izquierda + Redondo(i * dosPi);
        TEstadoPatron estado;
        TrazarLineaConFlechas(cm, x, abajo, x, arriba, estilo, estado, DecimasMmAPixeles(5), l);
    }
    for (int i = 0; abajo - i * dosPi >= arriba; ++i) {
        const int y = abajo - Redondo(i * dosPi);
        TEstadoPatron estado;
        TrazarLineaConFlechas(cm, izquierda, y, derecha, y, estilo, estado, DecimasMmAPixeles(5), l);
    }

    if (!BuscarParametro("toroide")) return;
    l.Pen.Ancho = DecimasMmAPixeles(4);
    l.Pen.Color = ColorDeDispositivo(RGB(0, 100, 0));
    const int pasos[7] = {290, 390, 390, 390, 490, 590, 690};
    for (int k = 0; k < 7; ++k) {
        const double b = 2 * std::numbers::pi * k;
        std::vector<TPunto> curva;
        for (int i = 0; i <= pasos[k]; ++i) {
            const double x = 10.1 * i / pasos[k];
            const double y = x * x - b;
            if (y < 0) continue;  // not yet above the bottom edge
            const TPunto P{izquierda + Redondo(x * cm), abajo - Redondo(y * cm)};
            if (P.y < arriba) break;  // it has left the box at the top
            curva.push_back(P);
        }
        if (curva.size() >= 2) l.Polyline(curva);
    }
}

void DibujarFiguraAlumnos(int izquierda, int arriba, int ancho, int alto, TDispositivo& d) {
    if (!d.Lienzo || ancho <= 0 || alto <= 0) return;
    if (BuscarParametro("alumnos")) DibujarRejillaToroide(izquierda, arriba, ancho, alto, d);
    else DibujarPapelMilimetrado(izquierda, arriba, ancho, alto, d);
}
