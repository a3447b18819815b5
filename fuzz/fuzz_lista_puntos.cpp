// Point-selection expressions (page keyword "partes", "partes.mod").
#include "chartdrawing/listapuntos.h"
#include "foundations/tablascompartidas.h"
#include "fuzz/comun.h"

// Applies each line to one shared selection, without emptying it in between, so later lines meet
// what earlier ones left. It is cleared at both ends to keep runs independent.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    VaciarListaPuntos();
    for (const std::string& t : LineasDe(datos, largo, 16)) {
        if (!t.empty() && (t[0] == '!' || t[0] == '+')) EditarListaPuntos(t[0], t.substr(1));
        else ExpandirPuntos(t);
        if (NumPuntosSeleccion < 0 || NumPuntosSeleccion > MaxPuntosSeleccion) FalloFuzz("lista desbordada: " + t);
    }
    // Entries count from 1, and an empty selection skips the loop.
    for (int i = 1; i <= NumPuntosSeleccion; ++i) TextoCodigoGrado(ListaSeleccionPuntos[i]);
    VaciarListaPuntos();
    return 0;
}
