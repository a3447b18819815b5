// Lines of the Earth-orientation series: the rows read and their local
// polynomials, which must pass through each row's own LOD.
#include <cmath>

#include "foundations/calendario.h"
#include "fuzz/comun.h"
#include "solarterrestrial/orientaciontierra.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    std::vector<TFilaEOP> filas = LeerFilasEOP(TextoDe(datos, largo));
    for (const TFilaEOP& f : filas)
        if (f.DiaNumero != FechaANumeroDia(f.Anio, f.Mes, f.Dia, 0, 0, 0)) FalloFuzz("day number of a row");
    AjustarPolinomiosEOP(filas);
    const int n = static_cast<int>(filas.size());
    for (int i = 4; i <= n - 4; ++i) {
        const TFilaEOP& f = filas[std::size_t(i - 1)];
        if (std::isfinite(f.LOD) && f.C[0] != f.LOD) FalloFuzz("polynomial off its row's value");
    }
    return 0;
}
