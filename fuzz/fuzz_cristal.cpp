// Crystal files: at most 12 waves, each direction a unit vector.
#include <cmath>
#include <stdexcept>

#include "fuzz/comun.h"
#include "scenes3d/patches/superficies.h"
#include "scenes3d/patches/visorkino.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    TEstadoKino& e = EstadoKino();
    try {
        LeerCristalDeTexto(TextoDe(datos, largo), "fuzz.xtl", e);
    } catch (const std::exception&) {
    }
    // These checks also run after a refused file, so waves kept before the throw must obey the
    // same limits.
    if (e.Cristal.size() > std::size_t(MaxEntradasCristal)) FalloFuzz("más de 12 ondas");
    for (const auto& [d, fase] : e.Cristal) {
        const double n = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
        // Written as a negated "less than" so that a NaN length fails too.
        if (!(std::fabs(n - 1.0) < 1e-5) || !std::isfinite(fase)) FalloFuzz("onda sin dirección unitaria");
    }
    e.K = 1.0;
    // Cosines multiply to at most 1 in size; 1e-9 allows for rounding.
    const double v = FuncionSuperficie('X', 0.1, 0.2, 0.3);
    if (!(std::fabs(v) <= 1.0 + 1e-9)) FalloFuzz("producto de cosenos fuera de -1..1");
    // The state outlives this call, so its waves are dropped before the next input.
    e.Cristal.clear();
    return 0;
}
