// The WDC one-minute reader of the converters: a day it returns has a real
// date (month 1-12, a day its month has), values the six-column fields can
// hold or the missing markers, and the reader always moves on through the input.
#include <cmath>
#include <string>
#include <vector>

#include "foundations/calendario.h"
#include "fuzz/comun.h"
#include "geomagnetic/wdc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    TConversionWDC c;
    AbrirTextoWdc(c.Entrada, TextoDe(datos, largo));
    std::vector<TMuestra> muestras(MuestrasDia);
    int vueltas = 0;
    while (!c.Entrada.Fin()) {
        const std::size_t antes = c.Entrada.Siguiente;
        int a = 0, m = 0, d = 0;
        const bool dia = LeerDiaMinutosWdc(c, 2003, muestras, a, m, d);
        if (c.Entrada.Siguiente <= antes) FalloFuzz("the reader did not move on");
        if (++vueltas > 100000) FalloFuzz("too many days");
        if (!dia) continue;
        if (m < 1 || m > 12 || d < 1) FalloFuzz("a day with an impossible date");
        int aa = 0, mm = 0, dd = 0, h = 0, mi = 0, s = 0;
        NumeroDiaAFecha(FechaANumeroDia(a, m, d, 12, 0, 0), aa, mm, dd, h, mi, s);
        if (aa != a || mm != m || dd != d) FalloFuzz("a day its month does not have");
        for (const TMuestra& x : muestras)
            for (int e = 0; e < 5; ++e)
                if (!(std::fabs(x[std::size_t(e)]) <= 999999.0f)) FalloFuzz("a value beyond six columns");
    }
    if (c.RegistrosSaltados < 0) FalloFuzz("negative count of skipped records");
    return 0;
}
