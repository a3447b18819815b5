// Coefficient files ("fourier.coe"): the count, then harmonic, amplitude and
// phase per line. What is read fits the table, and an unreadable file is
// reported, never half taken as numbers.
#include <stdexcept>

#include "fuzz/comun.h"
#include "signal/fourierfases.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    NumCoeficientes = 0;
    try {
        LeerCoeficientesDeTexto(texto);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (NumCoeficientes < 0 || NumCoeficientes > MaxCoeficientes)
        FalloFuzz("cuenta de coeficientes fuera de 0..24: " + std::to_string(NumCoeficientes));
    // The same text from a file of the working folder reads the same.
    const int antes = NumCoeficientes;
    EscribirEnTrabajo("fuzz.coe", texto);
    LeerCoeficientes("fuzz.coe");
    if (NumCoeficientes != antes) FalloFuzz("el archivo y el texto leen cuentas distintas");
    return 0;
}
