#include "experiments/helecho.h"

#include <algorithm>
#include <cmath>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/utilidades.h"
#include "platform/aleatorio.h"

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

}  // namespace

int MapaDeAzar(double r) {
    for (int j = 1; j <= 4; ++j)
        if (r <= Acumulada(j)) return j;
    return 1;
}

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
            if (j == 4 && i % 2 == 0 && Random() < 0.4) y /= 2;
            const TMapaHelecho& m = MapasHelecho[j - 1];
            const double nx = m.a * x + m.b * y + m.e;
            const double ny = m.c * x + m.d * y + m.f;
            x = nx;
            y = ny;
            punto(x, y, TonoHelecho(modo, j, estado, contador));
        }
}

long long DibujarHelecho(TDispositivo& d, int alto, double armonico, double onda) {
    if (!d.Lienzo) return 0;
    if (!std::isfinite(armonico) || Round(armonico) < 1) return 0;
    // A huge harmonic would keep the page busy for hours: at most MaxPasadasHelecho.
    const long long pasadas = std::min<long long>(Round(armonico), MaxPasadasHelecho);
    ConservarDispositivo conservar(d);
    const int modo = std::isfinite(onda) ? static_cast<int>(std::clamp<long long>(Round(onda), -1000000, 1000000)) : 0;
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
