// Monthly sunspot numbers ("montssn.txt") and the phase map they are spread into.
#include <cmath>

#include "fuzz/comun.h"
#include "geomagnetic/mapafase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    const auto meses = LeerMesesManchas(texto);
    for (const TMesManchas& m : meses)
        if (m.Anno < 1749 || m.Mes < 1 || m.Mes > 12 || !std::isfinite(m.Valor)) FalloFuzz("mes fuera de rango leido");
    if (meses.size() > 24) return 0;  // the spread computes positions for every day: keep inputs small
    EscribirEnTrabajo("montssn.txt", texto);
    auto m = std::make_unique<TMapaFase>();
    m->Codigo = "SSN";
    m->ParteComponente = "R ";
    m->ParteAngulos = "@jR";
    PrepararTablasFase(*m);
    PrepararMapaFase(*m, "WOLFF");
    ExpandirManchasMensuales(*m, "montssn.txt");
    // Every point lands in one cell of every grid: the counts agree across the 13 grids.
    double uno = 0, otro = 0;
    for (int i = 0; i < m->NX; ++i)
        for (int j = 0; j < m->NY; ++j) uno += m->RejillaDe(1)(i, j).Cuenta, otro += m->RejillaDe(-6)(i, j).Cuenta;
    if (uno != otro) FalloFuzz("las rejillas no coinciden");
    CalcularCeldasFase(*m);
    return 0;
}
