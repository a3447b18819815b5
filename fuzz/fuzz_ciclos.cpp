// Cycle commands ("lm^12<1/4", "sj&1/1/2000<90") and the periods of point
// pairs: a search ends with a finite day number and a positive period.
#include <cmath>
#include <stdexcept>

#include "astronomy/carta.h"
#include "astronomy/ciclos.h"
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
    for (const std::string& t : LineasDe(datos, largo, 4)) {
        const std::string orden = t.substr(0, 40);
        // A point the search cannot read is refused with a range error, which
        // the page line and the record command catch and report.
        try {
            const double p = PeriodoArmonicoDePar(orden.substr(0, 2));
            if (!(p > 0)) FalloFuzz("periodo no positivo: " + orden);
            const std::size_t corte = orden.find_first_of("^<&");
            const std::string segundo = corte == std::string::npos ? "" : orden.substr(corte);
            const double dia = EvaluarCondicionCiclo(orden, segundo, OpcionesCarta, *carta);
            if (!std::isfinite(dia)) FalloFuzz("día no finito: " + orden);
        } catch (const std::out_of_range&) {
        }
        FijarCicloFicticio('f', orden);
        FijarCicloFicticio('c', orden);
    }
    return 0;
}
