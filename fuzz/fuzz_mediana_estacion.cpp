// The station median file ("gho/median_" + component + "." + code): the
// reader, a write-and-read round trip, and the baseline the run builds from
// it (gap fill and smoothing), which must stay within the values read.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "foundations/estadoinicial.h"
#include "fuzz/comun.h"
#include "geomagnetic/analisisestacion.h"
#include "geomagnetic/medianasestacion.h"
#include "platform/archivos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    std::vector<double> m, w;
    try {
        LeerTextoMediana(texto, m, w);
    } catch (const std::runtime_error&) {
        return 0;  // an unreadable line is reported, not guessed
    }
    if (m.size() < std::size_t(BinsMediana) || m.size() > std::size_t(BinsMedianaMaximo) || w.size() != m.size())
        FalloFuzz("bins outside 7401..BinsMedianaMaximo");
    double bajo = 1e300, alto = -1e300, mayor = 0;
    for (std::size_t k = 0; k < m.size(); ++k) {
        if (!std::isfinite(m[k]) || !std::isfinite(w[k]) || w[k] < 0) FalloFuzz("bin not finite or negative weight");
        mayor = std::max({mayor, std::fabs(m[k]), w[k]});
        if (w[k] != 0) {
            bajo = std::min(bajo, m[k]);
            alto = std::max(alto, m[k]);
        }
    }
    // Written and read back: the means to 5 decimals, the weights to units.
    std::vector<double> m2, w2;
    LeerTextoMediana(TextoMedianaEstacion(m, w), m2, w2);
    if (m2.size() != m.size()) FalloFuzz("round trip changed the bin count");
    for (std::size_t k = 0; k < m.size(); ++k)
        if (std::fabs(m2[k] - m[k]) > 5.1e-6 + 1e-12 * std::fabs(m[k]) ||
            std::fabs(w2[k] - w[k]) > 0.51 + 1e-12 * w[k])
            FalloFuzz("round trip changed bin " + std::to_string(k));

    if (mayor > 1e12) return 0;  // sums of such values may overflow; the bounds below need finite sums
    std::filesystem::create_directories(CarpetaTrabajo() / "gho");
    if (!EscribirArchivoSeguro(CarpetaTrabajo() / "gho" / "median_Z.ABC", texto)) FalloFuzz("cannot write the file");
    TAnalisisEstacion r;
    r.Codigo = "ABC";
    r.Componente = 'Z';
    r.Componentes = "Z";
    r.Inicio = 30000;
    r.Fin = 30400;
    PrepararAnalisisEstacion(r);
    LeerMedianaComponente('Z', "median_Z.ABC", r);
    const TAcumuladoComponente& a = *r.Acumulados[3];
    for (long long k = a.BinBajoBase; k <= a.BinAltoBase; ++k) {
        double peso = 0;
        const double v = MedianaBin(r, 3, k, &peso);
        // Interpolations and weighted means never leave the range of the values read.
        if (!(peso > 0) || !(v >= bajo - 1e-6 * (1 + std::fabs(bajo))) || !(v <= alto + 1e-6 * (1 + std::fabs(alto))))
            FalloFuzz("baseline bin " + std::to_string(k) + " outside the values read");
    }
    return 0;
}
