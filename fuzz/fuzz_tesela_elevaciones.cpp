// Elevation tile rows (big-endian 16-bit samples, 9600-byte rows). The input
// is repeated to fill one to three whole rows and a short tail: the log has
// one line per whole row, numbered in order, and every pixel written lies
// inside the box.
#include <cstdio>
#include <sstream>

#include "foundations/dispositivo.h"
#include "fuzz/comun.h"
#include "platform/archivos.h"
#include "platform/lienzo_grabador.h"
#include "sky/teselaelevaciones.h"

namespace {

class LienzoContador : public LienzoGrabador {
public:
    void SetPixel(int x, int y, TColor) override {
        if (x < 0 || x > 60 || y < 0 || y > 40) FalloFuzz("píxel fuera de la caja");
        ++escritos;
    }
    long long escritos = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    if (largo == 0) return 0;
    const int filas = static_cast<int>(largo % 3) + 1;
    const std::size_t total = static_cast<std::size_t>(filas) * BytesFilaTesela + largo % 7;
    std::string bytes(total, '\0');
    for (std::size_t i = 0; i < total; ++i) bytes[i] = static_cast<char>(datos[i % largo]);
    std::istringstream entrada(bytes);
    LienzoContador lienzo;
    TDispositivo d;
    d.Lienzo = &lienzo;
    const std::vector<std::string> lineas = DividirLineas(DibujarFilasTesela(entrada, d, 0, 0, 60, 40));
    if (static_cast<int>(lineas.size()) != filas) FalloFuzz("una línea del registro por fila entera");
    for (int k = 1; k <= filas; ++k) {
        char cabeza[32];
        std::snprintf(cabeza, sizeof cabeza, "%12d%6d", k, k);
        const std::string& l = lineas[static_cast<std::size_t>(k - 1)];
        if (l.compare(0, 18, cabeza) != 0) FalloFuzz("línea del registro mal numerada");
        if (l.size() != 18 && l.size() != 18 + 40) FalloFuzz("línea del registro de largo inesperado");
    }
    return 0;
}
