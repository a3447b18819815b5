// Stepping increments of the date fields ("/lm", "g<js>"): moving a record by
// a step of a planetary cycle ends on a finite day number.
#include <cmath>
#include <stdexcept>

#include "astronomy/carta.h"
#include "astronomy/trazadociclos.h"
#include "foundations/registronatal.h"
#include "foundations/tablascompartidas.h"
#include "fuzz/comun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    static const bool listo = [] {
        IniciarTablasCompartidas();
        CrearCartasCompartidas();
        return true;
    }();
    (void)listo;
    TRegistroNatal r;
    r.Nombre = "Prueba";
    r.Fecha = "15/6/1990";
    r.Hora = "6";
    r.DifGMT = "0:00";
    r.Lugares[0].Latitud = "40:24 N";
    r.Lugares[0].Longitud = "3:41 W";
    for (const std::string& t : LineasDe(datos, largo, 4)) {
        const std::string paso = t.substr(0, 24);  // the field keeps 24 characters
        for (const auto& [unidad, cantidad] : {std::pair{'/', 4.0}, std::pair{'g', -30.0}}) {
            double dia = 0.0;
            try {
                dia = TrazarCiclo(r, unidad, paso, cantidad);
            } catch (const std::runtime_error&) {
                continue;
            }
            if (!std::isfinite(dia)) FalloFuzz("día no finito: " + paso);
        }
    }
    return 0;
}
