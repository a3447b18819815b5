// Sunspot-group files read by the phase maps: blocks, fits and the weighted cells.
#include <cmath>

#include "fuzz/comun.h"
#include "geomagnetic/mapafase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    const auto grupos = LeerBloquesGrupos(texto);
    // A block needs at least its three head lines and the status line.
    if (grupos.size() * 4 > LineasDe(datos, largo, 1u << 20).size()) FalloFuzz("mas bloques que lineas");
    for (const TGrupoManchas& g : grupos)
        if (g.Observaciones < 0 || (g.Ajustado && g.Observaciones == 0)) FalloFuzz("grupo imposible");
    if (grupos.size() > 200) return 0;
    auto m = std::make_unique<TMapaFase>();
    m->Codigo = "SSG";
    m->ParteComponente = "VL";
    m->ParteAngulos = "@TL";
    PrepararTablasFase(*m);
    PrepararMapaFase(*m, "SSG");
    TCuentaGrupos cuenta;
    AgregarGruposManchas(*m, grupos, cuenta);
    if (cuenta.Leidos != int(grupos.size()) || cuenta.Usados > cuenta.Leidos) FalloFuzz("cuenta de grupos");
    return 0;
}
