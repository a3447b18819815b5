// Point codes and point expressions, evaluated one after another on one chart
// and the shared search charts, as a page does: every position is finite.
#include <cmath>

#include "astronomy/carta.h"
#include "astronomy/codigospunto.h"
#include "astronomy/expresionespunto.h"
#include "foundations/opcionescarta.h"
#include "foundations/tablascompartidas.h"
#include "fuzz/comun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    static TCarta* carta = [] {
        IniciarTablasCompartidas();
        CrearCartasCompartidas();
        auto* c = new TCarta;
        c->FijarFecha(33340.0);
        c->FijarLugar(0.0, 40.4, -3.68);
        return c;
    }();
    FijarOpcionesPorDefecto();
    carta->FijarFecha(33340.0);
    for (const std::string& t : LineasDe(datos, largo, 8)) {
        double lat = 0, dist = 0;
        const double l = Posicion(*carta, t.substr(0, 40), lat, dist);
        if (!std::isfinite(l) || !std::isfinite(lat) || !std::isfinite(dist)) FalloFuzz("posicion no finita: " + t);
        const double v = ValorDePunto(*carta, t.substr(0, 40));
        if (!std::isfinite(v)) FalloFuzz("valor no finito: " + t);
    }
    return 0;
}
