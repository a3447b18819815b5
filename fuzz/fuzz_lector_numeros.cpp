// The plain number reader of the series tools: every number it gives is a
// number of the text, it always moves forward, and a failed item is left
// unread.
#include <cmath>
#include <string_view>

#include "fuzz/comun.h"
#include "signal/lectornumeros.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    for (int modo = 0; modo < 3; ++modo) {
        LectorNumeros l(texto);
        std::size_t pasos = 0;
        while (pasos++ <= texto.size() + 2) {
            const std::size_t antes = l.Posicion();
            bool ok = false;
            if (modo == 0 || (modo == 2 && pasos % 2 == 0)) {
                double x = 0;
                ok = l.Real(x);
                if (ok && std::isnan(x)) FalloFuzz("un real leído es NaN");
            } else {
                long long n = 0;
                ok = l.Entero(n);
            }
            if (l.Posicion() > texto.size()) FalloFuzz("posición fuera del texto");
            if (!ok) {
                if (l.FinDeTexto()) break;
                if (!l.Fallo()) FalloFuzz("sin número, sin fallo y con texto por leer");
                // Only the blanks before the failed item are passed over.
                for (std::size_t k = antes; k < l.Posicion(); ++k)
                    if (std::string_view(" \t\r\n\f\v").find(texto[k]) == std::string_view::npos)
                        FalloFuzz("un fallo consumió el elemento");
                if (modo != 2) break;
                const std::size_t enFallo = l.Posicion();
                l.SaltarLinea();
                if (l.Posicion() <= enFallo) FalloFuzz("SaltarLinea no avanzó");
                continue;
            }
            if (l.Posicion() <= antes) FalloFuzz("una lectura correcta no avanzó");
        }
        if (pasos > texto.size() + 2) FalloFuzz("el lector no termina");
    }
    return 0;
}
