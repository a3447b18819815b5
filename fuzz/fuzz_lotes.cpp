// Record ranges of a batch run ("1-5,9"): the ranges come out ascending,
// disjoint and from 1 on, and membership agrees with them.
#include "fuzz/comun.h"
#include "shell/lotes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    for (const std::string& t : LineasDe(datos, largo, 8)) {
        const TConjuntoRegistros c = LeerRangosRegistros(t);
        long long anterior = 0;
        for (const auto& [a, b] : c.Tramos) {
            if (a < 1 || b < a || a <= anterior) FalloFuzz("tramos desordenados o solapados: " + t);
            anterior = b;
            if (!c.Contiene(a) || !c.Contiene(b)) FalloFuzz("un extremo no pertenece: " + t);
        }
        if (!c.Todos && c.Tramos.empty() && c.Contiene(1)) FalloFuzz("vacío que contiene 1: " + t);
    }
    return 0;
}
