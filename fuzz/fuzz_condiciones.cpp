// Condition rows of the record search: ranges ("AR", "10+5", "1/4-1/3"),
// house conditions and chains of alternatives, tested on one chart.
#include <cmath>

#include "astronomy/busquedacondiciones.h"
#include "astronomy/carta.h"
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
    for (const std::string& t : LineasDe(datos, largo, 8)) {
        // An empty range always holds, whatever the angle.
        for (double x : {0.0, 123.4, 359.99}) {
            AnguloEnRango(t, x);
            CumpleCondicion(0, t, x, *carta);
        }
        int casa = 0;
        if (EsCondicionDeCasa(t, casa) && (casa < 1 || casa > 12)) FalloFuzz("casa fuera de 1..12: " + t);
        const double v = LeerValorOFraccion(t, 7.0, 360.0);
        if (std::isnan(v)) FalloFuzz("valor NaN: " + t);
    }
    if (!AnguloEnRango("", 42.0)) FalloFuzz("rango vacío que no se cumple");
    return 0;
}
