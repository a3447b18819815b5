// The alias list "dieta.eqi": what is read, written back and read again is
// the same list, within its bounds.
#include "experiments/dieta.h"
#include "fuzz/comun.h"

// Reads the input into one TDieta as an alias list and checks the table's bounds, then passes its
// text form to a second, fresh TDieta and compares the two entry by entry, in order. A broken
// check ends in FalloFuzz.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    TDieta d;
    d.LeerEquivalencias(TextoDe(datos, largo));
    if (d.Alimentos.size() > std::size_t(MaxAlimentosDieta)) FalloFuzz("alias table past its room");
    for (const auto& e : d.Alimentos) {
        if (e.Alias.empty() || e.Alias.size() > LargoAliasDieta) FalloFuzz("alias of a wrong length");
        if (e.Nombre.size() > LargoNombreAlimento) FalloFuzz("name held uncut");
    }
    TDieta otra;
    otra.LeerEquivalencias(d.TextoEquivalencias());
    // Equal counts have to hold before the loop below, which indexes both tables with the same k.
    if (otra.Alimentos.size() != d.Alimentos.size()) FalloFuzz("list written back reads another count");
    for (std::size_t k = 0; k < d.Alimentos.size(); ++k)
        if (otra.Alimentos[k].Alias != d.Alimentos[k].Alias || otra.Alimentos[k].Nombre != d.Alimentos[k].Nombre)
            FalloFuzz("list written back reads other names: " + d.Alimentos[k].Alias + "<" + d.Alimentos[k].Nombre);
    return 0;
}
