// The weather-station command "wheat" (without "fern"): the variable text
// and the file or pattern go to the solar-terrestrial library with the box.
#include "app/instalar.h"
#include "foundations/dispositivo.h"
#include "shell/elementosinvestigacion.h"
#include "solarterrestrial/meteo.h"

void InstalarMeteo() {
    GanchosInvestigacion()["AnalizarMeteo"] = [](TPeticionInvestigacion& p) {
        if (!p.Dispositivo || p.Textos.size() < 2) return;
        AnalizarMeteo(p.Textos[0], p.Textos[1], *p.Dispositivo, p.Caja.Left, p.Caja.Top, p.Caja.Right - p.Caja.Left,
                      p.Caja.Bottom - p.Caja.Top);
    };
}
