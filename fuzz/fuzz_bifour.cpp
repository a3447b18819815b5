// The term file "bifour.zil" read back by the synthesis: every kept term
// comes from a line of the file, and the passes keep at least one term of a
// file that has any, and never more than 690.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "fuzz/comun.h"
#include "solarterrestrial/meteo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    std::string t1, t2;
    std::vector<TTerminoBifour> t;
    LeerBifour(texto, t1, t2, t);
    const std::size_t lineas = LineasDe(datos, largo, 1u << 30).size();
    if (t.size() + 2 > std::max<std::size_t>(lineas, 2)) FalloFuzz("mas terminos que lineas");
    for (const auto& x : t)
        if (!std::isfinite(x.Amplitud) || !std::isfinite(x.Fase)) FalloFuzz("termino no finito");
    for (int pasadas = 1; pasadas <= 3; ++pasadas) {
        double u = 0;
        try {
            const auto k = SeleccionarTerminosBifour(t, 0.5, pasadas, u);
            if (!t.empty() && k.empty()) FalloFuzz("ningun termino conservado");
            if (k.size() > 690) FalloFuzz("mas de 690 terminos");
        } catch (const std::out_of_range&) {
        }
    }
    return 0;
}
