// The Pluto ephemeris table ("pluton.txe") and the figure drawn from it. The
// series read must hold at most 4096 finite samples whose Cartesian vector
// has the sample's distance as its length, and every curve of the figure
// must stay inside the box it is drawn in.
#include <cmath>

#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "fuzz/comun.h"
#include "platform/lienzo_grabador.h"
#include "sky/seriepluton.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const TSeriePluton s = LeerSeriePluton(TextoDe(datos, largo));
    if (s.n < 0 || s.n > MaxMuestrasPluton) FalloFuzz("cuenta fuera de rango");
    if (s.T.size() != static_cast<std::size_t>(s.n) + 1) FalloFuzz("series de otro largo");
    for (int i = 1; i <= s.n; ++i) {
        if (!std::isfinite(s.T[i]) || !std::isfinite(s.Lon[i]) || !std::isfinite(s.Lat[i]) ||
            !std::isfinite(s.Dist[i]))
            FalloFuzz("muestra no finita");
        const double r = std::fabs(s.Dist[i]);
        if (r < 1e30) {
            const double largoVector = std::sqrt(s.X[i] * s.X[i] + s.Y[i] * s.Y[i] + s.Z[i] * s.Z[i]);
            if (std::fabs(largoVector - r) > 1e-5 * r + 1e-6) FalloFuzz("vector de otra longitud");
        }
    }
    // Only small tables are drawn: the figure's annotations move a chart.
    if (s.n > 200) return 0;
    LienzoGrabador lienzo(1200, 900, 96);
    TDispositivo d;
    d.Lienzo = &lienzo;
    d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
    d.ModoColor = 2;
    for (double h : {1.0, 4.0, 5.0}) {
        ArmonicoActual = h;
        Subarmonico = 3;
        lienzo.Limpiar();
        DibujarSeriePluton(s, 10, 10, d, 880, 1180);
        for (const auto* p : lienzo.Buscar("Polyline"))
            for (std::size_t k = 0; k + 1 < p->Args.size(); k += 2)
                if (p->Args[k] < 10 || p->Args[k] > 1190 || p->Args[k + 1] < 10 || p->Args[k + 1] > 890)
                    FalloFuzz("curva fuera de la caja");
    }
    ArmonicoActual = 1;
    Subarmonico = 1;
    return 0;
}
