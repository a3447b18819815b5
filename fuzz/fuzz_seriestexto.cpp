// The text-file sources of the wave analysis: haroscil, psi-cos², Earth
// orientation and the nine-column error series. The first line of the input
// is taken as the parameter table line; the rest is the file.
#include <memory>
#include <stdexcept>

#include "foundations/textoopciones.h"
#include "fuzz/comun.h"
#include "signal/fuentesondas.h"
#include "signal/lectorestexto.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    const std::size_t corte = texto.find('\n');
    VaciarParametros();
    TablaParametros[1] = texto.substr(0, std::min<std::size_t>(corte, 200));
    const std::string archivo = corte == std::string::npos ? std::string() : texto.substr(corte + 1);

    auto principal = std::make_unique<TSerieOndas>(), segundo = std::make_unique<TSerieOndas>();
    for (int fuente = 0; fuente < 4; ++fuente) {
        TContextoCarga c;
        c.Principal = principal.get();
        c.Segundo = segundo.get();
        c.Cuentas = std::make_unique<TSerieOndas>();
        ContextoOndas = &c;
        IniciarFuenteOndas();
        int n = -1;
        try {
            switch (fuente) {
            case 0: LeerSerieHaroscil(archivo, n); break;
            case 1: LeerSeriePsiCos2(archivo, n); break;
            case 2: LeerSerieIers("eopy.txt", archivo, n); break;
            default: LeerSerieErrores("err.txt", archivo, n); break;
            }
        } catch (const std::runtime_error&) {
            ContextoOndas = nullptr;
            continue;  // text that is no number where one is due
        }
        ContextoOndas = nullptr;
        if (n < 0 || n > CapacidadOndas || c.NumMuestras != n) FalloFuzz("cuenta de muestras fuera de la serie");
        if (TituloSerie.size() > 36) FalloFuzz("titulo de mas de 36 caracteres");
    }
    VaciarParametros();
    return 0;
}
