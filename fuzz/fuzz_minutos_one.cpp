// The line reader of the observatory minute months: only 100-character
// lines of the component are taken, a value marked usable lies in the
// component's range, and a line written back from what was read reads the
// same usable values.
#include <cstdio>
#include <string_view>

#include "fuzz/comun.h"
#include "scenes3d/models/fouriermagnetico.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    std::size_t i = 0;
    while (i <= texto.size()) {
        std::size_t j = texto.find('\n', i);
        if (j == std::string::npos) j = texto.size();
        std::string_view linea(texto.data() + i, j - i);
        i = j + 1;
        if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
        for (char letra : {'D', 'F', 'H', 'Z', 'X'}) {
            TLineaMinutos l;
            const bool leida = LeerLineaMinutos(linea, letra, l);
            if (leida != (linea.size() == 100 && linea[18] == letra)) FalloFuzz("línea aceptada o rechazada sin motivo");
            if (!leida) continue;
            const TRangoComponente r = RangoDeComponente(letra);
            for (int k = 0; k < 10; ++k)
                if (l.Valido[k] && (l.Valores[k] < r.Bajo || l.Valores[k] > r.Alto))
                    FalloFuzz("valor fuera del rango de la componente");
            std::string copia(linea);
            for (int k = 0; k < 10; ++k) {
                char b[16];
                std::snprintf(b, sizeof b, "%6d", l.Valido[k] ? int(l.Valores[k]) : 99999);
                copia.replace(34 + 6 * k, 6, b);
            }
            TLineaMinutos otra;
            if (!LeerLineaMinutos(copia, letra, otra)) FalloFuzz("la copia no se lee");
            for (int k = 0; k < 10; ++k)
                if (otra.Valido[k] != l.Valido[k] || (l.Valido[k] && otra.Valores[k] != l.Valores[k]))
                    FalloFuzz("la copia cambia los valores");
            if (otra.Anio != l.Anio || otra.Mes != l.Mes || otra.Dia != l.Dia || otra.Minuto != l.Minuto)
                FalloFuzz("la copia cambia la cabecera");
        }
        if (j == texto.size()) break;
    }
    return 0;
}
