// Yearly sunspot-group files: every used line of a window is counted once in
// each body row of the sector table and in the pair table, the buffer holds
// at most 400 observations and a history at most 20, the area order is
// sorted, the chart comes back to its moment and the log closes with its
// totals and both grid dumps.
#include <algorithm>
#include <memory>

#include "astronomy/carta.h"
#include "foundations/calendario.h"
#include "foundations/utilidades.h"
#include "fuzz/comun.h"
#include "solarterrestrial/gruposmanchas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::vector<std::string> lineas = LineasDe(datos, largo, 48);
    std::string texto;
    for (const std::string& l : lineas) texto += l + "\r\n";

    static TCarta carta;
    const double T = FechaANumeroDia(1950, 1, 1, 6, 0, 0);
    carta.FijarFecha(T);
    auto e = std::make_unique<TEstadoGrupos>();
    e->Carta = &carta;
    e->Span = 20000;
    IniciarHistorias(e->Historias);
    IniciarTablasGrupos(*e);

    // What the reader must take: lines of the window up to the first one after it.
    const double inicio = double(Trunc(T));
    int esperadas = 0;
    for (const std::string& l : lineas) {
        TObservacionGrupo o;
        double sello = 0;
        if (!LeerLineaGrupo(l, o, sello)) continue;
        if (o.FechaTexto.find(' ') != std::string::npos) FalloFuzz("blank left in the date text");
        if (o.Dia < inicio) continue;
        if (o.Dia > inicio + e->Span) break;
        ++esperadas;
    }
    LeerTextoGrupos(*e, texto);

    if (carta.Dia != T) FalloFuzz("chart not put back");
    if (e->Cuenta != std::min(esperadas, CapacidadBuffer)) FalloFuzz("buffer count");
    for (int i = 1; i <= NumCuerposSector; ++i) {
        double n = 0;
        for (const auto& c : e->Sectores[std::size_t(i)]) n += c.Cuenta;
        if (n != esperadas) FalloFuzz("body row count");
    }
    double n = 0;
    for (const auto& fila : e->Parejas)
        for (const auto& c : fila) n += c.Cuenta;
    if (n != esperadas) FalloFuzz("pair table count");
    int enHistorias = 0;
    for (int h = 1; h <= e->Historias.Cuenta; ++h) {
        const int k = HistoriaGrupo(e->Historias, h).N;
        if (k < 1 || k > MaxObservacionesHistoria) FalloFuzz("history size");
        enHistorias += k;
    }
    if (enHistorias > esperadas) FalloFuzz("more observations in histories than read");
    for (std::size_t i = 1; i < e->OrdenArea.size(); ++i)
        if (e->Buffer[std::size_t(e->OrdenArea[i - 1])].Area > e->Buffer[std::size_t(e->OrdenArea[i])].Area)
            FalloFuzz("area order");
    const std::string registro = TextoRegistroGrupos(*e);
    if (registro.find(">Total de Grupos " + std::to_string(e->Contados)) == std::string::npos ||
        e->Contados != e->Historias.Cuenta)
        FalloFuzz("log totals");
    if (std::count(registro.begin(), registro.end(), '\n') < 2 * 86 + 2) FalloFuzz("grid dumps missing");
    return 0;
}
