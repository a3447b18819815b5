// Biography pages and the page collection: any text read as a saved page
// gives at most three marked lines of at most 132 characters; read as
// "math.dtt" it gives counts that nest (persons <= well formed <= groups
// read), four lines a person plus the count block, and every person's dates
// read back in day/month/year form.
#include <algorithm>
#include <string>

#include "experiments/biografias.h"
#include "fuzz/comun.h"
#include "platform/archivos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    if (const auto l = LineasDePaginaBiografia(texto)) {
        const char* marcas[3] = {"Biogra", "Born:", "Died:"};
        for (int k = 0; k < 3; ++k) {
            if ((*l)[k].size() > LargoLineaBio) FalloFuzz("a page line held uncut");
            if (k == 2 && (*l)[k].empty()) continue;
            // The kept line is the start of a page line whose first 255 characters hold the mark
            // (the mark may lie past the 132 kept).
            bool hallada = false;
            for (const std::string& e : DividirLineas(texto))
                hallada = hallada || (e.compare(0, (*l)[k].size(), (*l)[k]) == 0 &&
                                      e.substr(0, 255).find(marcas[k]) != std::string::npos);
            if (!hallada) FalloFuzz("a line without its mark");
        }
    }
    TCuentasBiografia n;
    const std::string dtc = ProcesarTextoBiografias(texto, n);
    const auto entrada = DividirLineas(texto);
    if (n.Leidos != static_cast<int>((entrada.size() + 3) / 4)) FalloFuzz("groups miscounted");
    if (n.Personas > n.Sintaxis || n.Sintaxis > n.Leidos) FalloFuzz("counts do not nest");
    const auto salida = DividirLineas(dtc);
    if (salida.size() != static_cast<std::size_t>(4 * n.Personas + 4)) FalloFuzz("output lines miscounted");
    for (int p = 0; p < n.Personas; ++p)
        for (int k = 2; k <= 3; ++k) {
            const TFechaBiografia f = LeerFechaBiografia(salida[4 * p + k]);
            if (std::count(f.Fecha.begin(), f.Fecha.end(), '/') < 2) FalloFuzz("a date without day and month");
            if (f.Lugar.size() > LargoLineaBio) FalloFuzz("a place held uncut");
        }
    const TFechaLugar s = SepararFechaLugar(texto.substr(0, 300));
    if (s.Fecha.size() > 24 || s.Lugar.size() > LargoLineaBio) FalloFuzz("date or place held uncut");
    if (QuitarEntidades(texto.substr(0, 132)).size() > 132) FalloFuzz("entities made the text longer");
    return 0;
}
