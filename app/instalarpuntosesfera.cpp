// The sphere point analysis: "ajusta" with the sub-command "barkin" hands
// its box, field 2, the natal record's name and place and chart 1's place
// to AnalizarPuntosEsfera; the point lists start empty at start-up.
#include "app/instalar.h"

#include <string>

#include "globes/analisisesfera.h"
#include "shell/elementosinvestigacion.h"
#include "shell/ganchos.h"

void InstalarPuntosEsfera() {
    GanchosInvestigacion()["AnalizarPuntosEsfera"] = [](TPeticionInvestigacion& p) {
        auto texto = [&](std::size_t k) { return k < p.Textos.size() ? p.Textos[k] : std::string(); };
        auto numero = [&](std::size_t k) { return k < p.Numeros.size() ? p.Numeros[k] : 0.0; };
        const TRect& b = p.Caja;
        AnalizarPuntosEsfera(texto(0), texto(1), texto(2), numero(0), numero(1), b.Left, b.Top, b.Right - b.Left,
                             b.Bottom - b.Top, p.Dispositivo);
    };
    PasosDeArranque().push_back([] { IniciarConjuntosPuntos(); });
}
