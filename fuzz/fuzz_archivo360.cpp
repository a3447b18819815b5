// The bin-file reader of the "magnetico" element: the text is read twice into
// one state, which must double every count and sum; the averaged bins must
// stay finite and within the extremes found. A text the converters take for
// one without samples adds no sample either.
#include <cmath>

#include "fuzz/comun.h"
#include "geomagnetic/magnetico.h"
#include "geomagnetic/wdc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    TAcumulado360 uno, dos;
    LeerTexto360(uno, texto);
    LeerTexto360(dos, texto);
    LeerTexto360(dos, texto);
    if (uno.Total < 0 || dos.Total != 2 * uno.Total) FalloFuzz("sample count not additive");
    if (!Texto360ConMuestras(texto) && uno.Total != 0) FalloFuzz("samples read from a text without samples");
    for (int b = 0; b < 360; ++b)
        if (uno.CuentaBin[b] < 0 || dos.CuentaBin[b] != 2 * uno.CuentaBin[b]) FalloFuzz("bin count not additive");
    for (const auto& c : uno.Cabecera)
        if (c.size() > 60) FalloFuzz("header line past 60 characters");
    std::array<double, 3> medias{};
    if (PromediarAcumulado360(uno, medias)) {
        for (int k = 0; k < 3; ++k) {
            if (!std::isfinite(medias[k])) FalloFuzz("mean not finite");
            for (int b = 0; b < 360; ++b) {
                const double v = uno.SumaBin[b][k];
                if (!std::isfinite(v)) FalloFuzz("bin mean not finite");
                if (uno.CuentaBin[b] > 0 && (v > uno.Maximo[k] || v < uno.Minimo[k])) FalloFuzz("bin outside extremes");
            }
        }
        if (!(EscalaMagnetica(uno) > 0)) FalloFuzz("scale not positive");
    }
    return 0;
}
