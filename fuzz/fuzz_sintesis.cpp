// Synthesis files (".SYN") of the wheel's synthesis ring.
#include <cmath>
#include <string>
#include <vector>

#include "chartdrawing/sintesisarmonica.h"
#include "fuzz/comun.h"
#include "platform/archivos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    static const std::vector<float> longitudes{100.0f, 40.0f, 250.0f, 300.0f, 12.5f};
    static const std::vector<std::string> codigos{"e", "l", "h", "v", "m"};
    const TPuntosSintesis puntos{longitudes, codigos};
    const TSintesis s = LeerTextoSintesis(TextoDe(datos, largo), puntos);
    if (int(s.Terminos.size()) > MaxTerminosSintesis) FalloFuzz("tabla de terminos desbordada");
    for (const TTerminoSintesis& t : s.Terminos) {
        double angulo = 0;
        // Every kept term names a point of the chart, and its angle is the one stored.
        if (t.Punto.size() > 4 || !AnguloDePunto(t.Punto, puntos, angulo) || angulo != t.Angulo)
            FalloFuzz("termino con un punto que no esta en la carta: " + t.Punto);
        if (!std::isfinite(t.Armonico) || !std::isfinite(t.Amplitud) || !std::isfinite(t.Fase))
            FalloFuzz("termino con un numero no finito");
    }
    // The listing holds one line per term.
    if (DividirLineas(TextoTerminos(s)).size() != s.Terminos.size() && !s.Terminos.empty())
        FalloFuzz("listado con otro numero de lineas");
    return 0;
}
