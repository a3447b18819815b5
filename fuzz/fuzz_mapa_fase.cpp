// Phase maps: the first line is a map's name (code, component, angles), the rest is read both as
// a daily sunspot file and as day-record lines. Every sunspot year record
// survives its 1560-byte form unchanged, a day line that reads has a real
// date and at most six harmonics, and accumulating it never leaves the grids.
#include <stdexcept>

#include "foundations/calendario.h"
#include "fuzz/comun.h"
#include "geomagnetic/mapafase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::vector<std::string> lineas = LineasDe(datos, largo, 200);
    if (lineas.empty()) return 0;
    const std::string texto = TextoDe(datos, largo);

    for (const TAnnoManchas& a : AnnosDeManchasDiarias(texto)) {
        const std::string b = CodificarAnnoManchas(a);
        if (b.size() != 1560) FalloFuzz("record not 1560 bytes");
        if (CodificarAnnoManchas(DecodificarAnnoManchas(b)) != b) FalloFuzz("record changed through its bytes");
        if (a.NumValores < 1) FalloFuzz("year record without a value");
    }

    static TMapaFase m;  // large: made once
    m.Onda = double(int(largo % 11) - 5);
    m.ArmonicoReal = double(int(largo % 13) - 6);
    m.Edad = (largo % 7) * 0.75;
    DecodificarNombreMapa(m, lineas[0]);
    CompletarAngulosDias(m);
    PrepararTablasFase(m);
    PrepararMapaFase(m, "magne");
    if (m.NX < 1 || m.NX > MaxColumnasFase || m.NY < 1 || m.NY > MaxFilasFase) FalloFuzz("grid size out of range");
    if (m.DerrameX < 1 || m.DerrameX > m.NX || m.DerrameY < 1 || m.DerrameY > m.NY) FalloFuzz("spill out of range");
    if (m.Etiqueta.size() > 180 || m.TextoComponente.size() > 64) FalloFuzz("label too long");

    bool primero = true;
    for (std::size_t i = 1; i < lineas.size(); ++i) {
        if (!LeerDiaFase(m, lineas[i], primero)) continue;
        primero = false;
        const TDiaArmonico& d = m.Dia;
        if (d.Mes < 1 || d.Mes > 12 || d.Dia < 1 || d.Dia > 31 || d.NumArmonicos < 0 || d.NumArmonicos > 6)
            FalloFuzz("day record read outside its ranges");
        try {
            AcumularDiaFase(m, m.Diferencia);
        } catch (const std::out_of_range&) {
            FalloFuzz("accumulation left the grids");
        }
    }
    const std::string nombre = NombreResultadoFase(m);
    if (nombre.find('/') != std::string::npos || nombre.find('\\') != std::string::npos || nombre.size() > 24)
        FalloFuzz("result name is not a bare name");
    return 0;
}
