// Ephemeris tables between "$$SOE" and "$$EOE": a table with numbers out of
// range is refused naming its line; the rows kept respect the row step and
// the store's size, the span and motion stay finite, the events stay
// within their stores (none but nodes without "rdot") and the KNT text has one
// line per event.
#include <cmath>
#include <stdexcept>
#include <string>

#include "foundations/vectores.h"
#include "fuzz/comun.h"
#include "solarterrestrial/tablasorbitales.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    const int k = int(largo % 4);  // 0 counts as 1
    TTablaOrbital t, todas;
    // A row with numbers no table holds refuses the whole table, naming its line.
    try {
        LeerTablaVectores(texto, k, t, MaxFilasTablaOrbital, true, "fuzz.txt");
        LeerTablaVectores(texto, 1, todas, MaxFilasTablaOrbital, true, "fuzz.txt");
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).rfind("fuzz.txt, l\xEDnea ", 0) != 0) FalloFuzz("refusal without file and line");
        return 0;
    }
    if (t.Filas.size() > std::size_t(MaxFilasTablaOrbital)) FalloFuzz("more rows than the store");
    const std::size_t paso = std::size_t(k < 1 ? 1 : k);
    if (todas.Filas.size() < MaxFilasTablaOrbital && t.Filas.size() != (todas.Filas.size() + paso - 1) / paso)
        FalloFuzz("row step not kept");
    for (std::size_t i = 0; i < t.Filas.size() && todas.Filas.size() < MaxFilasTablaOrbital; ++i)
        if (t.Filas[i].Dia != todas.Filas[i * paso].Dia) FalloFuzz("row step took the wrong row");
    if (!t.Filas.empty() && !(t.Primero <= t.Ultimo && std::isfinite(t.PasoMedio))) FalloFuzz("span not finite");
    if (t.Filas.size() < 2 && t.MovimientoMedio) FalloFuzz("motion from fewer than two rows");
    if (t.MovimientoMedio && !std::isfinite(*t.MovimientoMedio)) FalloFuzz("motion not finite");

    // A body whose latitude and distance never turn: every search gives up.
    const TCuerpoPropio plano = [](double dia) { return TPuntoCuerpo{Normalizar360(dia), 1.0, 2e8 + dia}; };
    CalcularNodosYPerihelios(plano, t, nullptr);
    if (t.Nodos.size() > MaxEventosOrbitales || t.Apsides.size() > MaxEventosOrbitales) FalloFuzz("too many events");
    if (!t.ConVelocidad && !t.Apsides.empty()) FalloFuzz("apsides without a rate column");
    for (const auto& n : t.Nodos)
        if (n.TPropio) FalloFuzz("a node found on a body that never crosses");
    const std::string knt = TextoKNT(t);
    std::size_t lineas = 0;
    for (char c : knt) lineas += c == '\n';
    if (lineas != t.Nodos.size() + t.Apsides.size()) FalloFuzz("KNT lines differ from the events");
    return 0;
}
