// Reference files of the star visibility diagram: a title and five numbers.
// A text the reader takes gives finite values and a title of at most 120
// characters, and the values written back read the same.
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "fuzz/comun.h"
#include "sky/diagramazacuto.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    TReferenciaZacuto r;
    try {
        r = LeerReferenciaZacuto(TextoDe(datos, largo));
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (r.Titulo.size() > 120) FalloFuzz("título de más de 120 caracteres");
    const double v[5] = {r.Declinacion, r.Latitud, r.MedioCielo, r.Ascendente, r.Descendente};
    std::string texto = r.Titulo.find_first_of("\r\n") == std::string::npos ? r.Titulo : std::string("t");
    for (double x : v) {
        if (!std::isfinite(x)) FalloFuzz("valor no finito");
        char b[40];
        std::snprintf(b, sizeof b, "%.17g", x);
        texto += std::string("\r\n") + b;
    }
    const TReferenciaZacuto s = LeerReferenciaZacuto(texto + "\r\n");
    const double w[5] = {s.Declinacion, s.Latitud, s.MedioCielo, s.Ascendente, s.Descendente};
    for (int i = 0; i < 5; ++i)
        if (v[i] != w[i]) FalloFuzz("el valor escrito no se lee igual");
    return 0;
}
