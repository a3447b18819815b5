// Native ".pol" grids: counts within the tables, every face corner one of
// the grid's vertices (or none), both ends of every edge vertices of the
// grid, and every refusal naming the file and its line.
#include <stdexcept>

#include "platform/texto1252.h"

#include "fuzz/comun.h"
#include "globes/rejillapoliedro.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    static auto r = std::make_unique<TRejillaPoliedro>();
    for (const char* marco : {"", "ECLIPTI", "ECUATOR"}) {
        try {
            LeerArchivoPol(*r, "fuzz.pol", texto, marco, 12.5);
        } catch (const std::out_of_range& e) {
            const std::string m = e.what();
            if (m.find("fuzz.pol") == std::string::npos || m.find("línea "_cp) == std::string::npos)
                FalloFuzz("rechazo sin archivo ni línea: " + m);
            continue;
        }
        if (r->NumVertices < 0 || r->NumVertices > MaxVerticesPoliedro || r->NumAristas < 0 ||
            r->NumAristas > MaxAristasPoliedro || r->NumCaras < 0 || r->NumCaras > MaxCarasPoliedro)
            FalloFuzz("cuenta fuera de la tabla");
        for (int k = 1; k <= r->NumAristas; ++k)
            for (int j = 0; j < 2; ++j)
                if (r->Aristas[k][j] < 1 || r->Aristas[k][j] > r->NumVertices)
                    FalloFuzz("arista con el extremo " + std::to_string(r->Aristas[k][j]) + " sin vértice");
        for (int k = 1; k <= r->NumCaras; ++k)
            for (int v : r->Caras[k])
                if (v < 0 || v > r->NumVertices) FalloFuzz("esquina " + std::to_string(v) + " sin vértice");
        int cara = -1;
        BuscarCaraPoliedro(*r, 33.0, 12.0, cara);
        if (cara < 0 || cara > r->NumCaras) FalloFuzz("cara buscada fuera de la rejilla");
    }
    // The whole load from a file of the working folder goes the same way.
    EscribirEnTrabajo("fuzz.pol", texto);
    std::unique_ptr<TRejillaPoliedro> g;
    try {
        CargarRejillaPoliedro("fuzz.pol", "", "", g, 0.0);
    } catch (const std::out_of_range&) {
    }
    if (!g) FalloFuzz("sin rejilla tras la carga");
    return 0;
}
