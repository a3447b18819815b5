// "Harmonic.txt": a count line, then coded longitudes and labels. The table
// never holds more than its 46 entries, each a longitude of the circle.
#include <cmath>

#include "fuzz/comun.h"
#include "shell/principal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    EscribirEnTrabajo("Harmonic.txt", TextoDe(datos, largo));
    CargarTablaHarmonic(nullptr);
    if (NumPuntosHarmonic < 0 || NumPuntosHarmonic > MaxPuntosHarmonic) FalloFuzz("tabla desbordada");
    for (int i = 1; i <= NumPuntosHarmonic; ++i)
        if (!std::isfinite(TablaHarmonic[i].Longitud)) FalloFuzz("longitud no finita");
    return 0;
}
