// A team list: one natal-data line and one design cell per counted member,
// every natal line in the tagged layout and readable, every cell with the
// harmogram model and a place inside the grid, one summary line per group.
#include "experiments/equipos.h"
#include "fuzz/comun.h"
#include "nataldata/archivonatal.h"
#include "platform/archivos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    TListaEquipos l("1", "x9");
    l.PrepararPlantillaNatal();
    l.Convertir(TextoDe(datos, largo));
    if (l.Grupos.size() > std::size_t(MaxGruposEquipos)) FalloFuzz("group table past its room");
    const auto natal = DividirLineas(l.TextoNatal);
    if (natal.size() != std::size_t(l.Miembros)) FalloFuzz("natal lines and members differ");
    for (const std::string& n : natal) {
        if (n.rfind(l.BloqueArchivo + "\\S>", 0) != 0 || n.size() < 6 || n.substr(n.size() - 6) != " s( 0)")
            FalloFuzz("natal line out of layout: " + n);
        TFichaNatal a, p;
        std::string desc;
        try {
            LeerLineaNatal(n, a, p, desc);
        } catch (const std::exception&) {
            FalloFuzz("natal line unreadable: " + n);
        }
        // A date in its full form keeps the time where it belongs.
        const std::string f = n.substr(l.BloqueArchivo.size() + 3, 10);
        bool completa = f[4] == '-' && f[7] == '-';
        for (int k : {0, 1, 2, 3, 5, 6, 8, 9}) completa = completa && f[k] >= '0' && f[k] <= '9';
        if (completa && (p.Hora != 12 || p.Minuto != 0)) FalloFuzz("natal line not at noon: " + n);
    }
    std::size_t celdas = 0;
    int cabecera = 0;  // lines of a page heading still to come
    for (const std::string& d : DividirLineas(l.TextoDiseno)) {
        if (d.rfind("==*", 0) == 0) {
            cabecera = 5;
            continue;
        }
        if (cabecera > 0) {
            --cabecera;
            continue;
        }
        if (d.rfind("nombre=", 0) != 0) FalloFuzz("design line that is no cell: " + d);
        ++celdas;
        const auto p = d.find("; harmograma=Pomu02.dhq,0.95,1.00,");
        if (p == std::string::npos) FalloFuzz("cell without its model: " + d);
        const std::string sitio = d.substr(p + 34);
        if (sitio.size() != 6 || sitio[0] < '1' || sitio[0] > '3' || sitio[2] < '1' || sitio[2] > '3')
            FalloFuzz("cell outside the grid: " + d);
    }
    if (celdas != std::size_t(l.Miembros)) FalloFuzz("cells and members differ");
    const std::size_t resumen = DividirLineas(l.TextoResumen()).size();
    if (resumen != l.Grupos.size() + (l.GruposDeMas > 0)) FalloFuzz("summary lines and groups differ");
    return 0;
}
