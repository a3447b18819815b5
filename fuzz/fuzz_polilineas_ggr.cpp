// The coast and border files of the eclipse maps (".GGR": "latitude
// longitude" per line, an empty line between polylines): every point is
// finite, no polyline is empty, and no line gives more than one point.
#include <cmath>

#include "fuzz/comun.h"
#include "sky/eclipses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    std::size_t lineas = 1;
    for (char c : texto) lineas += c == '\n';
    std::size_t puntos = 0;
    for (const auto& p : LeerPolilineasGGR(texto)) {
        if (p.empty()) FalloFuzz("polilínea vacía");
        puntos += p.size();
        for (const auto& [lat, lon] : p)
            if (!std::isfinite(lat) || !std::isfinite(lon)) FalloFuzz("punto no finito");
        for (std::size_t i = 1; i < p.size(); ++i)
            SegmentoDeCosta(0.0, p[i - 1].first, p[i - 1].second, p[i].first, p[i].second);
    }
    if (puntos > lineas) FalloFuzz("más puntos que líneas");
    return 0;
}
