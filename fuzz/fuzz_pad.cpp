// Pad files: at most 12 slots, and "anova.ryt" holds one object per block
// read between its header and its end.
#include <stdexcept>

#include "fuzz/comun.h"
#include "scenes3d/patches/superficies.h"
#include "scenes3d/patches/visorkino.h"

// Reads the input as a pad into the state that EstadoKino returns by reference, then checks the
// scene text that comes back. Both exits clear the slots, so no blocks stay behind for the next
// input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    TEstadoKino& e = EstadoKino();
    std::string ryt;
    try {
        ryt = LeerPadDeTexto(TextoDe(datos, largo), "fuzz.PAD", e);
    } catch (const std::exception&) {
        e.Pad.clear();
        return 0;
    }
    if (e.Pad.size() > std::size_t(MaxBloquesPad)) FalloFuzz("más de 12 bloques");
    if (ryt.rfind("n Fine ANOIVE\r\n", 0) != 0) FalloFuzz("escena sin cabecera");
    const std::string fin = "fin\r\n\r\n";
    if (ryt.size() < fin.size() || ryt.compare(ryt.size() - fin.size(), fin.size(), fin) != 0)
        FalloFuzz("escena sin final");
    std::size_t objetos = 0;
    for (std::size_t p = ryt.find("q fantome"); p != std::string::npos; p = ryt.find("q fantome", p + 1)) ++objetos;
    // Extra objects are allowed, except for an empty pad: 3 blocks pass with 3 or 4 objects, 0
    // blocks only with 0.
    if (objetos < e.Pad.size() || (objetos > 0 && e.Pad.empty())) FalloFuzz("objetos y bloques no casan");
    e.Pad.clear();
    return 0;
}
