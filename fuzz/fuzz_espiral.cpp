// Parameter texts of the helical strip (the page's wheel design under "espiral").
#include <string>
#include <vector>

#include "chartdrawing/espiralzodiacal.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "fuzz/comun.h"
#include "platform/lienzo_grabador.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    static const std::vector<TPosicionItem> puntos{{"e", 100, 0}, {"l", 40, 0}, {"h", 250, 0}, {"v", 300, 0}};
    for (const std::string& t : LineasDe(datos, largo, 4)) {
        for (double w : {1.0, 3.0}) {
            Subarmonico = w;
            if (CrearItemsEspiral(LeerParametrosEspiral(t), int(w), puntos).size() > std::size_t(MaxItemsEspiral))
                FalloFuzz("demasiados elementos de la espiral: " + t);
        }
        Subarmonico = 1;
        LienzoGrabador g(400, 300, 96);
        TDispositivo d;
        d.Lienzo = &g;
        d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
        d.Ancho = 400;
        d.Alto = 300;
        DibujarEspiralZodiacal("", t, d, puntos, 0, 0, 400, 300);
        // One quadrilateral per band segment (the segments are bounded), and the arrow.
        if (g.Contar("Polygon") > 20001 + 4) FalloFuzz("espiral sin limite de segmentos: " + t);
    }
    return 0;
}
