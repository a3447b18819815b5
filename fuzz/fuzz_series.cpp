// Generated series ("<BUSCAR>" queries) and the records they give.
#include <cmath>

#include "fuzz/comun.h"
#include "nataldata/archivonatal.h"
#include "nataldata/series.h"

// Parses each input line as a series query and, for accepted ones, builds records from the days at
// both ends of the series.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    for (const std::string& t : LineasDe(datos, largo, 8)) {
        SerieFechas serie;
        std::string error;
        if (!LeerConsultaSerie(t, serie, error)) continue;
        // Cuenta itself is one past the last index, and a one-item series repeats 0 and 1.
        for (std::int64_t k : {std::int64_t{0}, std::int64_t{1}, serie.Cuenta - 1, serie.Cuenta}) {
            const double dia = DiaDeSerie(serie, k);
            if (!std::isfinite(dia)) continue;
            TFichaNatal a, p;
            std::string d;
            FichasDeSerie(dia, a, p, d);
        }
    }
    return 0;
}
