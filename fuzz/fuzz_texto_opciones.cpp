// Option texts (page parameter lines, "file=" parameter files).
#include <stdexcept>

#include "foundations/textoopciones.h"
#include "fuzz/comun.h"

// Feeds the input to the option parser twice, line by line with a lookup after each, then whole as
// fuzz.piz through "file=fuzz"; the parameters are emptied at both ends so that inputs stay
// independent.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    VaciarParametros();
    EscribirEnTrabajo("fuzz.piz", TextoDe(datos, largo));
    for (const std::string& t : LineasDe(datos, largo, 64)) {
        try {
            AnadirLineaParametro("+", t);
            if (!t.empty()) AnadirLineaParametro(t.substr(0, 3), t);
        } catch (const std::runtime_error&) {
        }
        int linea;
        BuscarParametro(t, linea);
    }
    AnadirLineaParametro("+", "file=fuzz");
    VaciarParametros();
    return 0;
}
