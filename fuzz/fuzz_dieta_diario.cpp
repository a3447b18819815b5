// The food diary: any text is read into a table that keeps its bounds, every
// listing line carries its value, and the alias list written from the table
// reads back as the same names.
#include "experiments/dieta.h"
#include "foundations/utilidades.h"
#include "fuzz/comun.h"
#include "platform/archivos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    TDieta d;
    d.IniciarDieta();
    d.LeerDiario(TextoDe(datos, largo));
    if (d.Alimentos.size() > std::size_t(MaxAlimentosDieta)) FalloFuzz("food table past its room");
    if (d.LineasDefinicion.size() > std::size_t(MaxLineasDefinicion)) FalloFuzz("definition lines past their room");
    for (const auto& l : d.LineasDefinicion)
        if (l.size() > LargoLineaDefinicion) FalloFuzz("definition line held uncut");
    if (d.Dias() < 1) FalloFuzz("fewer than one day");
    long long cuentas = 0;
    for (const auto& e : d.Alimentos) {
        if (e.Nombre.size() > LargoNombreAlimento) FalloFuzz("name held uncut");
        if (e.Cuenta < 1) FalloFuzz("a diary food with no line");
        cuentas += e.Cuenta;
    }
    const auto sim = DividirLineas(d.TextoSim);
    if (cuentas > static_cast<long long>(sim.size())) FalloFuzz("more intakes than simulated lines");
    for (const std::string& l : sim) {
        // Every line ends with its value, 2 decimals, in 8 characters at least.
        if (l.size() < 8 || l[l.size() - 3] != '.') FalloFuzz("simulated line without its value: " + l);
    }
    // Diary foods carry no alias: their list reads back as nothing.
    TDieta otra;
    otra.LeerEquivalencias(d.TextoEquivalencias());
    if (!otra.Alimentos.empty()) FalloFuzz("an alias out of nowhere");
    return 0;
}
