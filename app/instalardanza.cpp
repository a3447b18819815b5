// The planetary dance of "ajusta" with "waltz".
#include "app/instalar.h"
#include "nataldata/conversion.h"
#include "shell/elementosinvestigacion.h"
#include "sky/danzaplanetas.h"

void InstalarDanzaPlanetas() {
    // The dance's samples and sunspot file hold no records: the natal-data dialogs leave them out.
    RegistrarArchivoNoNatal(ArchivoMuestrasDanza);
    RegistrarArchivoNoNatal(ArchivoManchasDanza);
    GanchosInvestigacion()["DibujarDanzaPlanetas"] = [](TPeticionInvestigacion& p) {
        if (!p.Dispositivo) return;
        auto texto = [&](std::size_t k) { return k < p.Textos.size() ? p.Textos[k] : std::string(); };
        const double paso = p.Numeros.size() > 0 ? p.Numeros[0] : -1.0;
        const bool pantalla = p.Numeros.size() > 1 && p.Numeros[1] != 0;
        const TRect& b = p.Caja;
        DibujarDanzaPlanetas(texto(0), texto(1), texto(2), texto(3), paso, b.Left, b.Top, b.Right - b.Left,
                             b.Bottom - b.Top, *p.Dispositivo, pantalla);
    };
}
