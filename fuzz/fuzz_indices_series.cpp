// The index and sunspot sources of the wave analysis: Kp/Ap, Dst, solar wind
// (one file's text each), daily and monthly sunspot numbers. The first byte
// picks the source and its settings, the rest is the file. Samples never pass
// the request or the buffer, and the daily series' title and start day tell
// the same date as its first line.
#include <cmath>
#include <memory>
#include <stdexcept>

#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/textofecha.h"
#include "fuzz/comun.h"
#include "signal/fuentesondas.h"
#include "signal/lectoresindices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    if (largo == 0) return 0;
    const std::uint8_t modo = datos[0];
    const std::string texto = TextoDe(datos + 1, largo - 1);
    static auto principal = std::make_unique<TSerieOndas>();
    static auto segundo = std::make_unique<TSerieOndas>();
    principal->fill(0);
    segundo->fill(0);
    TContextoCarga c;
    c.Principal = principal.get();
    c.Segundo = segundo.get();
    c.Cuentas = std::make_unique<TSerieOndas>();
    c.Cuentas->fill(0);
    ContextoOndas = &c;
    IniciarFuenteOndas();
    TextoGuante = (modo & 0x80) ? "apap nofill" : "";
    DecimacionOndas = 1 + (modo >> 5 & 3);
    const int r = (modo & 8) ? 8 : ((modo & 16) ? 4 : 1);
    const int pedidas = 300;
    const double inicio = FechaANumeroDia(1998 + (modo >> 3 & 3), 1, 1, 0, 0, 0);
    try {
        switch (modo % 5) {
        case 0: LeerArchivoKpAp("kpap9899.kpa", texto, r, pedidas, inicio); break;
        case 1: LeerArchivoDst("dstp9899.dst", texto, r, pedidas, inicio); break;
        case 2: LeerArchivoViento("om1999.hwn", texto, r, pedidas, inicio); break;
        case 3: {
            int muestras = pedidas;
            const int salto = (modo & 0x40) ? -20000 : 0;
            LeerManchasDiarias(texto, salto, muestras, inicio);
            if (muestras < 1 || muestras > pedidas) FalloFuzz("muestras diarias fuera de 1..pedidas");
            // The file's name and the start day: the same day as the series starts.
            const std::string esperado = "dayssn2.dat desde " + FechaATexto(c.DiaInicio);
            if (TituloSerie != esperado && std::fabs(c.DiaInicio) < 1e7)
                FalloFuzz("título " + TituloSerie + " y día de inicio " + esperado + " no coinciden");
            break;
        }
        default: LeerManchasMensuales(texto, pedidas, inicio); break;
        }
    } catch (const std::runtime_error&) {
        ContextoOndas = nullptr;
        return 0;
    }
    if (c.NumMuestras < 0 || c.NumMuestras > pedidas * r)
        FalloFuzz("muestras fuera de 0.." + std::to_string(pedidas * r) + ": " + std::to_string(c.NumMuestras));
    if (TituloSerie.size() > 36) FalloFuzz("título de más de 36 caracteres");
    ContextoOndas = nullptr;
    return 0;
}
