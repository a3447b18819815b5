// The rose coefficient files (harmonic n on line n: an integer, amplitude,
// phase) and the monthly table "sunspotter" turns into monthly lines. The
// count stays within the roses, and every converted line is a month of a
// year the converter keeps.
#include <cmath>
#include <stdexcept>

#include "foundations/utilidades.h"
#include "fuzz/comun.h"
#include "platform/archivos.h"
#include "signal/rosasarmonicas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    {
        TArmonicosArchivo a{}, f{};
        int maximo = 0;
        try {
            LeerArmonicosDeTexto(texto, a, f, maximo);
            if (maximo < 0 || maximo > MaxArmonicoRosa) FalloFuzz("cuenta de armónicos fuera de 0..360");
        } catch (const std::runtime_error&) {
        }
    }
    for (const std::string& l : DividirLineas(ConvertirTextoMensual(texto))) {
        if (l.empty()) continue;
        bool okA = false, okM = false;
        const int anio = TextoAEntero(l.substr(0, 4), 0, okA);
        const int mes = TextoAEntero(l.size() > 4 ? l.substr(4, 2) : std::string(), 0, okM);
        if (!okA || anio < 1749 || anio > UltimoAnoTablaMensual) FalloFuzz("año convertido fuera de 1749..2099: " + l);
        if (!okM || mes < 1 || mes > 12) FalloFuzz("mes convertido fuera de 1..12: " + l);
    }
    return 0;
}
