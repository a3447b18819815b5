// Planetary series files: a file that evaluates without an error code gives
// finite coordinates, at full and at reduced precision.
#include <array>
#include <cmath>
#include <stdexcept>

#include "astronomy/vsop87.h"
#include "fuzz/comun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    EscribirEnTrabajo("VSOP87B.MARS", TextoDe(datos, largo));
    for (double precision : {0.0, 1e-6, 1e-3}) {
        std::array<double, 7> r{};
        int error = 0;
        try {
            EvaluarVsopArchivo("VSOP87B.MARS", r, error, precision, 2451545.0);
        } catch (const std::runtime_error&) {
            continue;
        }
        if (error != 0) continue;
        for (int k = 1; k <= 6; ++k)
            if (!std::isfinite(r[k])) FalloFuzz("coordenada no finita");
    }
    return 0;
}
