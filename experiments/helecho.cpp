/*
 * Plots a fern by moving one point again and again through a randomly chosen affine map and
 * setting a pixel at each stop. IterarHelecho makes the points and hues without knowing the canvas
 * and hands them to a callback, with which DibujarHelecho places them on the page. The caption
 * text is built separately, but takes its pass count and colour mode from the same two helpers, so
 * it agrees with the picture.
 */
#include "experiments/helecho.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/utilidades.h"
#include "platform/aleatorio.h"
#include "platform/texto1252.h"

// The last column must add up to 1, because MapaDeAzar compares its number with the running sums
// 0.85, 0.92, 0.99 and 1. The fourth map sends every x to 0 and so draws the stem.
const std::array<TMapaHelecho, 4> MapasHelecho = {{
    {0.85f, 0.04f, -0.04f, 0.85f, 0.0f, 1.6f, 0.85f},
    {-0.15f, 0.28f, 0.26f, 0.24f, 0.0f, 0.44f, 0.07f},
    {0.2f, -0.26f, 0.23f, 0.22f, 0.0f, 1.6f, 0.07f},
    {0.0f, 0.0f, 0.0f, 0.16f, 0.0f, 0.0f, 0.01f},
}};

namespace {

double Acumulada(int j) {
    double q = 0;
    for (int k = 0; k < j; ++k) q += MapasHelecho[k].p;
    return q;
}

// The passes of 1000 points for harmonic H: round(H), none below 1 or for no
// number, at most MaxPasadasHelecho.
long long PasadasDeArmonico(double armonico) {
    if (!std::isfinite(armonico) || Round(armonico) < 1) return 0;
    // A huge harmonic would keep the page busy for hours: at most MaxPasadasHelecho.
    return std::min<long long>(Round(armonico), MaxPasadasHelecho);
}

// The colour mode of wave W (0 for no number).
int ModoDeOnda(double onda) {
    return std::isfinite(onda) ? static_cast<int>(std::clamp<long long>(Round(onda), -1000000, 1000000)) : 0;
}

}  // namespace

// With r = 0.9 the first sum, 0.85, falls short and the second, 0.92, reaches it, so map 2 is
// chosen.
int MapaDeAzar(double r) {
    for (int j = 1; j <= 4; ++j)
        if (r <= Acumulada(j)) return j;
    return 1;
}

// The caller owns estado and contador and must pass the same ones for the whole run. In mode 3 the
// weights, being below 1, truncate to 0, so estado stays at 1 and the hue at 3 degrees, the red
// the caption names. The default mode comes round after 3600 points.
double TonoHelecho(int modo, int mapa, int& estado, long long& contador) {
    switch (modo) {
        case 1: return 360 * Acumulada(mapa);
        case 2: return 360.0 * mapa / 4;
        case 3: {
            const long long paso = static_cast<long long>(std::trunc(MapasHelecho[mapa - 1].p));
            estado = static_cast<int>(std::clamp<long long>(estado + (paso < 0 ? -paso : paso), 1, 13));
            return 3.0 * estado;
        }
        default: {
            const double tono = static_cast<double>(contador % 3600) / 10;
            ++contador;
            return tono;
        }
    }
}

void IterarHelecho(long long pasadas, int modo, const std::function<void(double x, double y, double tono)>& punto) {
    double x = 0, y = 0;
    int estado = 1;
    long long contador = 0;
    for (long long p = 0; p < pasadas; ++p)
        for (int i = 1; i <= 1000; ++i) {
            const int j = MapaDeAzar(Random());
            // Halving y first puts this stem point at half its height: y = 5 ends at 0.4 instead
            // of 0.8. The second random number is drawn only when both earlier tests hold, so
            // reordering them would change the sequence of points.
            if (j == 4 && i % 2 == 0 && Random() < 0.4) y /= 2;
            const TMapaHelecho& m = MapasHelecho[j - 1];
            // Both new coordinates need the old x and y, so neither is overwritten until both are
            // known.
            const double nx = m.a * x + m.b * y + m.e;
            const double ny = m.c * x + m.d * y + m.f;
            x = nx;
            y = ny;
            punto(x, y, TonoHelecho(modo, j, estado, contador));
        }
}

long long DibujarHelecho(TDispositivo& d, int alto, double armonico, double onda) {
    if (!d.Lienzo) return 0;
    const long long pasadas = PasadasDeArmonico(armonico);
    if (pasadas < 1) return 0;
    ConservarDispositivo conservar(d);
    const int modo = ModoDeOnda(onda);
    // For alto = 999, k is -75 and y0 is 833, so a point at y = 10 lands on row 83. Only the
    // vertical scale follows the height.
    const double k = -0.075 * (alto + 1);
    const long long y0 = Round(0.8333333333333333L * (alto + 1));
    long long puntos = 0;
    Lienzo& l = *d.Lienzo;
    IterarHelecho(pasadas, modo, [&](double x, double y, double tono) {
        l.SetPixel(static_cast<int>(Round(48 * x)) + 300, static_cast<int>(Round(k * y) + y0),
                   ColorDeDispositivo(ColorHsb(tono, 1, 1)));
        ++puntos;
    });
    return puntos;
}

std::vector<std::string> LeyendaHelecho(double armonico, double onda) {
    const long long pasadas = PasadasDeArmonico(armonico);
    if (pasadas < 1) return {};
    const int modo = ModoDeOnda(onda);
    char h[40];
    std::snprintf(h, sizeof h, "%g", armonico);
    std::vector<std::string> lineas;
    // H = 2.6 is reported as 3000 points with the rounding mentioned, H = 20000 as 10000000 points
    // with the cap.
    lineas.push_back("Helecho: " + std::to_string(pasadas * 1000) + " puntos, " +
                     (Round(armonico) > MaxPasadasHelecho
                          ? "el tope de " + std::to_string(MaxPasadasHelecho) + " veces 1000 (H = " + h + ")"
                          : (armonico == std::nearbyint(armonico) ? "1000 por unidad del armónico (H = "_cp
                                                                    : "1000 por unidad del armónico redondeado (H = "_cp) +
                                std::string(h) + ")"));
    const std::string w = "Color por W = " + std::to_string(modo) + ": ";
    switch (modo) {
        // Hues 360 times the running weight: 306, 331, 356 and 360 degrees.
        case 1:
            lineas.push_back(w + "cada punto en el tono de la transformación que lo dio,"_cp);
            lineas.push_back("magenta la principal (85 %), rosa y rojo las hojas bajas, rojo el tallo");
            break;
        case 2:
            lineas.push_back(w + "un tono por transformación: verde lima la principal (85 %),"_cp);
            lineas.push_back("cian y violeta las hojas bajas, rojo el tallo");
            break;
        case 3: lineas.push_back(w + "todo rojo"); break;
        default: lineas.push_back(w + "el tono gira una décima de grado por punto"_cp); break;
    }
    return lineas;
}

void EscribirLeyendaHelecho(TDispositivo& d, int izquierda, int abajo, const std::vector<std::string>& lineas) {
    if (!d.Lienzo || lineas.empty()) return;
    ConservarDispositivo conservar(d);
    Lienzo& l = *d.Lienzo;
    const double escala = EscalarAPixeles(1000) / 1000.0;
    l.Font.Nombre = "Arial";
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    l.Font.FijarSize(TamanoDeLetraParaAlturaEn(l, 9.5 * escala));
    l.Font.Color = 0;
    l.Fondo = ModoFondo::Transparente;
    const int h = l.TextHeight("M");
    const int paso = h + h / 4;
    const int x = izquierda + static_cast<int>(Round(6 * escala));
    // Counts up from the bottom so that the last line ends 4 scaled pixels above abajo. With h =
    // 10, paso = 12, escala = 1 and three lines, the first starts at abajo - 38 and the last at
    // abajo - 14.
    int y = abajo - static_cast<int>(Round(4 * escala)) - h - paso * static_cast<int>(lineas.size() - 1);
    for (const std::string& linea : lineas) {
        l.TextOut(x, y, linea);
        y += paso;
    }
}
