// The point file of the harmonic world map ("puntos=") and the border lines
// it reads on the globe.
#include <cmath>

#include "fuzz/comun.h"
#include "globes/superposicionmapa.h"

// Feeds the same text to the point file reader and to the border line reader, checking lengths,
// coordinates and totals against the number of input lines.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    // Starts at one because the last line may lack a newline: "a\nb" counts as 2.
    std::size_t lineas = 1;
    for (char c : texto) lineas += c == '\n';
    const TArchivoPuntosMapa a = LeerArchivoPuntosMapa(texto);
    if (a.TituloA.size() > 255 || a.TituloB.size() > 36 || a.TituloC.size() > 36) FalloFuzz("titulo largo");
    if (a.Puntos.size() > lineas) FalloFuzz("mas puntos que lineas");
    for (const auto& p : a.Puntos) {
        if (!std::isfinite(p.Longitud) || !std::isfinite(p.Latitud)) FalloFuzz("coordenada no finita");
        if (p.Nombre.size() > 36) FalloFuzz("nombre largo");
    }
    std::size_t puntos = 0;
    for (double giro : {0.0, 123.5, -400.0})
        for (const auto& trazo : LeerTrazosGgrGlobo(texto, giro)) {
            if (trazo.empty()) FalloFuzz("trazo vacio");
            puntos += trazo.size();
            for (const TLatLon& p : trazo)
                if (!(p.Longitud >= 0 && p.Longitud <= 360) || !std::isfinite(p.Latitud))
                    FalloFuzz("longitud fuera de 0..360");
        }
    // The total runs over all three turns of the same text, so each line may add up to three
    // points: 10 lines allow 30.
    if (puntos > 3 * lineas) FalloFuzz("mas puntos de borde que lineas");
    return 0;
}
