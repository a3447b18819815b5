// Lines of the ";"-separated star list the star statistics read: a line the
// reader takes has finite values on every axis, a nature of known planet
// letters, and counts only into the table's cells.
#include <cmath>
#include <cstring>

#include "astronomy/catalogos.h"
#include "fuzz/comun.h"
#include "sky/estadisticaestrellas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::vector<std::string> lista = ListaSeleccionEstrellas("elhvmjs");
    TTablaNaturalezas tabla{};
    for (const std::string& linea : LineasDe(datos, largo, 32)) {
        TEstrellaTexto e;
        if (!LeerLineaEstrella(linea, e)) continue;
        for (char eje : std::string("msdzlbae"))
            if (!std::isfinite(ValorDeEje(eje, e))) FalloFuzz("valor de eje no finito: " + linea);
        const std::string n = NaturalezaPlanetaria(e.Texto);
        if (n.size() > 6) FalloFuzz("más de seis letras de naturaleza");
        for (char c : n)
            if (!std::strchr("lhvmjs", c)) FalloFuzz("letra de naturaleza desconocida");
        EstrellaFueraDeSeleccion(n, lista);
        AnotarEstrellaTabla(tabla, e.Texto, e.Campo3);
    }
    SumarTablaNaturalezas(tabla);
    for (int j = 1; j <= 8; ++j)
        for (int s = 1; s <= 8; ++s)
            if (tabla[0][j][s] != 0) FalloFuzz("cuenta fuera de la tabla");
    return 0;
}
