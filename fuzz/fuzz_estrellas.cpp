// Star model lines ("id;name;coord1;coord2;class;mag;...") and the position
// they give: a line the reader takes must place its star somewhere real.
#include <cmath>

#include "astronomy/estrellas.h"
#include "fuzz/comun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    for (const std::string& linea : LineasDe(datos, largo, 16)) {
        TEstrellaFija e;
        std::string c1, c2;
        if (!LeerCatalogoEstrellas(linea, e, c1, c2)) continue;
        if (!std::isfinite(e.Longitud) || !std::isfinite(e.Latitud)) continue;
        double lon = 0.0, lat = 0.0;
        PosicionEstrella(e, 0.0, lon, lat);
        if (!std::isfinite(lon) || !std::isfinite(lat)) FalloFuzz("posición no finita de " + linea);
        NombreEstrellaBayer(e);
    }
    return 0;
}
