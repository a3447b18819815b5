// Figure ids of the harmonic plates ("fase:q:first:last:a:b:c:d"), the typed
// fraction "num/den" and the "diales" text "id^variant": the fields stay
// within their bounds, the dial measures within the box, drawing what was
// read stays bounded, and a dial text draws exactly when it names a figure.
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "foundations/dispositivo.h"
#include "foundations/utilidades.h"
#include "fuzz/comun.h"
#include "harmonics/figurasarmonicas.h"
#include "harmonics/figurasdial.h"
#include "harmonics/lobulosfases.h"
#include "platform/lienzo_grabador.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    LienzoGrabador l(400, 400, 96);
    TDispositivo d{};
    d.Lienzo = &l;
    d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
    d.Ancho = d.Alto = 400;
    d.ModoColor = 2;
    const ConservarDispositivo vigente(d);
    for (const std::string& t : LineasDe(datos, largo, 8)) {
        const TFiguraFase f = LeerFiguraFase(t);
        for (int v : {f.Paso, f.Primero, f.Ultimo, f.A, f.B, f.C, f.D})
            if (std::abs(v) > 1000000) FalloFuzz("campo de la figura de fase fuera de su intervalo");
        double radio = 0;
        int hueco = 0, banda = 0;
        if (MedidasFiguraFase(f, 400, radio, hueco, banda)) {
            if (!std::isfinite(radio) || std::abs(hueco) > 1600 || std::abs(banda) > 1600)
                FalloFuzz("medidas del dial de fases fuera de la caja");
            l.Limpiar();
            DibujarDialFases(l, f.Equis ? "nm" : "nN", 1, f.Paso, banda, hueco, 200, 200, f.Equis ? 4 : 1, f.Ultimo,
                             f.Primero);
            if (l.Llamadas.size() > 3000000) FalloFuzz("el dial de fases no tiene limite");
        }

        int num = 0, den = 0;
        LeerFraccionArmonica(t, num, den);
        const std::string corto = t.substr(0, 12);
        const std::size_t barra = corto.find('/');
        if ((barra == std::string::npos || barra == 0) && (num != 3 || den != 7))
            FalloFuzz("una respuesta sin fraccion no da 3/7");
        if (std::abs(num) > 1000000 || std::abs(den) > 1000000) FalloFuzz("fraccion fuera de su intervalo");

        // A figure that exists draws; any other text draws nothing, not even
        // in the page's corner.
        static const std::set<std::string> figuras = {
            "cometa",    "trevane1",  "cuatro",   "H4",     "estrella", "dominios", "cosmobio5", "cosmobio4",
            "cosmobio3", "auxiliar",  "S97I2b",   "S97I1",  "S97I2a",   "S97I2c",   "ondina",    "orbiter",
            "bosones",   "fermiones"};
        l.Limpiar();
        DibujarFiguraDial(d, t);
        const bool existe = figuras.contains(ExtraerCampo("^", t, "", 1));
        if (existe && l.Llamadas.empty()) FalloFuzz("una figura de diales no dibujo nada");
        if (!existe && !l.Llamadas.empty()) FalloFuzz("un texto que no es figura dibujo algo");
    }
    return 0;
}
