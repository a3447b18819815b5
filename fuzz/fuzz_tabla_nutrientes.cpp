// A food-composition table: each line gives at most one report line and one
// nutrient, within the table's bounds; at a quantity of 100 per 100 the
// report's totals are the table's own values.
#include <cmath>

#include "experiments/dieta.h"
#include "foundations/utilidades.h"
#include "fuzz/comun.h"
#include "platform/archivos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    TDieta d;
    std::string informe;
    d.SumarTablaNutrientes(texto, "Dietas\\X", "Dietas\\x", 100, 100, 1, informe);
    std::size_t llenas = 0;
    for (const std::string& l : DividirLineas(texto)) llenas += !Recortar(l.substr(0, LargoLineaDieta)).empty();
    if (d.Nutrientes.size() > std::size_t(MaxNutrientes) || d.Nutrientes.size() > llenas)
        FalloFuzz("more nutrients than lines");
    std::size_t escritas = 0;
    for (const std::string& l : DividirLineas(informe)) escritas += l.rfind("******", 0) != 0;
    if (escritas > llenas + 1) FalloFuzz("more report lines than table lines");
    for (const auto& n : d.Nutrientes) {
        if (n.Nombre.size() > 64 || n.Unidad.size() > 12) FalloFuzz("nutrient held uncut");
        if (n.Nombre == "Energy" && n.Unidad == "kj") FalloFuzz("energy in kJ totalled");
    }
    return 0;
}
