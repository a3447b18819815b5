// The density map of random charts from the page values a user types: the
// first line's words are "ondaarm=" (w) and the harmonic (h), read as the
// option text reads numbers. A w past the limit is refused naming
// "ondaarm="; a small map counts max(rint(1000 w), 100) charts, each adding
// 10 to one cell of the grid's 0..150 range, whatever the harmonic (huge
// or not a number included).
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "foundations/utilidades.h"
#include "fuzz/comun.h"
#include "platform/aleatorio.h"
#include "scenes3d/raytracer/densidadazar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::vector<std::string> lineas = LineasDe(datos, largo, 1);
    if (lineas.empty()) return 0;
    std::vector<std::string> palabras;
    for (std::size_t i = 0, j; i < lineas[0].size(); i = j + 1) {
        j = lineas[0].find(' ', i);
        if (j == std::string::npos) j = lineas[0].size();
        if (j > i) palabras.push_back(lineas[0].substr(i, j - i));
    }
    const double w = palabras.size() > 0 ? TextoAReal(palabras[0], 1.0) : 1.0;
    const double h = palabras.size() > 1 ? TextoAReal(palabras[1], 1.0) : 1.0;
    // Within the limit only small maps are cast: a large one takes seconds.
    if (w <= LimiteDensidadOndaArm && w > 0.2) return 0;
    FijarSemilla(1);
    TCarta carta;
    try {
        const TDensidadAzar d = CalcularDensidadAzar(carta, w, h);
        if (!(w <= LimiteDensidadOndaArm)) FalloFuzz("ondaarm= pasado del límite y no rehusado");
        if (d.Cartas != 100 && d.Cartas != std::lrint(1000 * w)) FalloFuzz("cuenta de cartas");
        if (d.FilaMayor < 0 || d.FilaMayor > 150 || d.ColumnaMenor < 0 || d.ColumnaMayor > 150 ||
            d.ColumnaMenor > d.ColumnaMayor || d.CuentaMayor <= 0)
            FalloFuzz("celda fuera de la rejilla");
    } catch (const std::runtime_error& e) {
        if (w <= LimiteDensidadOndaArm || std::string(e.what()).find("\"ondaarm=\"") == std::string::npos)
            FalloFuzz(std::string("rehusado sin motivo: ") + e.what());
    }
    return 0;
}
