// The hourly Legendre tables of the field maps: a table's text is added to
// the averaging sums, the mean table is written, and that mean read back as
// one more table must give the same terms with the same mean vectors.
#include <cmath>
#include <memory>

#include "fuzz/comun.h"
#include "geomagnetic/mapacampo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    auto t = ReservarTablasLegendre();
    AcumularTextoTablaLegendre(*t, texto);
    if (t->Omitidas < 0) FalloFuzz("negative skipped count");
    for (const auto& fila : t->SumaCos)
        for (double v : fila)
            if (std::isnan(v)) FalloFuzz("NaN in the sums");

    const std::string media = TextoMediaLegendre(*t);
    auto r = ReservarTablasLegendre();
    AcumularTextoTablaLegendre(*r, media);
    if (r->Omitidas != 0) FalloFuzz("the mean table holds a term beyond 48");
    for (std::size_t n = 0; n < 49; ++n)
        for (std::size_t m = 0; m < 49; ++m) {
            const double c = t->Cuenta[n][m];
            if ((c > 0 && m <= n) != (r->Cuenta[n][m] == 1)) FalloFuzz("a term lost or added by the mean table");
            if (!(c > 0) || m > n) continue;
            const double x = t->SumaCos[n][m] / c, y = t->SumaSen[n][m] / c;
            const double a = std::hypot(x, y);
            if (!std::isfinite(a) || a > 1e5) continue;  // beyond the table's printed widths
            const double tolerancia = 1e-3 + 2e-4 * a;
            if (std::fabs(r->SumaCos[n][m] - x) > tolerancia || std::fabs(r->SumaSen[n][m] - y) > tolerancia)
                FalloFuzz("the mean table does not read back as its mean");
        }
    return 0;
}
