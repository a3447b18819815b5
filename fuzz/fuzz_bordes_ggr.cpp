// Border files of the map layers (".GGR" of each kind), the box list
// "Zggr.bnd" and the observatory list as the layer reads it.
#include <cmath>
#include <stdexcept>

#include "fuzz/comun.h"
#include "globes/capasmapa.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    std::size_t lineas = 1;
    for (char c : texto) lineas += c == '\n' || c == '\r';
    for (char tipo : {'X', 'W', 'Y', 'Z'}) {
        const auto pares = LeerParesGgr(texto, tipo, 0.0);
        // Each joined pair needs a line of its own after the first point.
        if (pares.size() >= lineas) FalloFuzz("mas pares que lineas");
        for (const auto& p : pares)
            if (!(p.Lon1 >= 0 && p.Lon1 <= 360 && p.Lon2 >= 0 && p.Lon2 <= 360))
                FalloFuzz("longitud fuera de 0..360");
    }
    try {
        const auto cajas = LeerTablaCajasGgr(texto);
        if (cajas.size() > MaximoCajasGgr) FalloFuzz("demasiadas cajas");
        for (const auto& c : cajas)
            if (c.LonMin < 0 && std::isfinite(c.LonMin)) FalloFuzz("caja con LonMin negativa");
    } catch (const std::runtime_error&) {
    }
    for (const auto& o : LeerObservatoriosMapa(texto))
        if (o.Codigo.size() != 3) FalloFuzz("codigo de observatorio");
    return 0;
}
