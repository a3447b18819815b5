// Earthquake catalogue lines and the natal-data lines made of them: a taken
// earthquake's date and time read back from its line; the keys of an event's
// description give a known intensity class and bounded station values.
#include "fuzz/comun.h"
#include "nataldata/archivonatal.h"
#include "solarterrestrial/sismoslod.h"
#include "solarterrestrial/tablassolares.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    TEstudioSismos e;
    PlantillaSismo(e);
    for (const std::string& linea : LineasDe(datos, largo, 16)) {
        const int clase = ClaseIntensidad(linea);
        if (clase % 10 > 1 || clase < 0 || clase > 80) FalloFuzz("intensity class");
        if (ValoresEstacion(linea).size() > 28) FalloFuzz("station values too long");
        TSismoCatalogo s;
        if (!LeerLineaCatalogo(linea, s)) continue;
        const std::string natal = EscribirSismoNatal(e, s);
        const bool normal = s.Mes >= 1 && s.Mes <= 12 && s.Dia >= 1 && s.Dia <= 31 && s.Hora >= 0 && s.Hora <= 23 &&
                            s.Minuto >= 0 && s.Minuto <= 59;
        if (!normal) continue;
        TFichaNatal a, p;
        std::string d;
        LeerLineaNatal(natal, a, p, d);
        if (p.Anno != s.Anio || p.Mes != s.Mes || p.Dia != s.Dia || p.Hora != s.Hora || p.Minuto != s.Minuto)
            FalloFuzz("natal line does not read back: " + natal);
    }
    return 0;
}
