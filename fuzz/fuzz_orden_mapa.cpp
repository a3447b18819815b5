// The "legend" command of the world map: line 1 the command text, line 2 the
// file text, line 3 the place text, line 4 "h w age", line 5 an option line.
// Checks the bounds every later step relies on, and that the Legendre curves
// stay inside their box.
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "chartdrawing/enlaces.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "fuzz/comun.h"
#include "globes/curvaslegendre.h"
#include "globes/mapaglobal.h"
#include "platform/lienzo_grabador.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::vector<std::string> l = LineasDe(datos, largo, 5);
    auto linea = [&](std::size_t i) { return i < l.size() ? l[i] : std::string(); };
    double h = 1, w = 1, edad = 0;
    std::istringstream(linea(3)) >> h >> w >> edad;
    ArmonicoActual = std::isfinite(h) ? h : 1;
    Subarmonico = std::isfinite(w) ? w : 1;
    edad = std::isfinite(edad) ? edad : 0;
    VaciarParametros();
    if (linea(4).find("file=") == std::string::npos) AnadirLineaParametro("+", linea(4));
    ReiniciarFiltroDeTerminos();

    TEntradaMapaGlobal e;
    e.Orden = linea(0);
    e.Archivo = linea(1);
    e.Lugar = linea(2);
    e.Caja = {5, 7, 300, 200};
    std::unique_ptr<TMapaGlobal> m;
    try {
        m = LeerOrdenMapaGlobal(e);
    } catch (const std::out_of_range&) {
        return 0;  // "*|*" with a wave harmonic beyond the integers
    }
    if (m->Rotulo.size() > 16 || m->Estilo.size() > 12 || m->Muestras > 1440) FalloFuzz("campos largos");
    const std::string archivo = m->ArchivoCoeficientes.substr(0, m->ArchivoCoeficientes.find('|'));
    if (archivo.find_first_of("/\\:") != std::string::npos) FalloFuzz("nombre con carpeta: " + archivo);

    int W = 0, H = 0, d = 0;
    DimensionesRejillaMapa(m->Q, edad, m->Globo, W, H, d);
    if (m->Q < 0 && W < 1) FalloFuzz("rejilla sin columnas");  // only Q < 0 draws a map
    if (W > 1440 || H < 1 || H > 720 || H != (W - 1) / 2 + 1) FalloFuzz("rejilla fuera de medida");
    if (m->Globo && (W != 24 * d || d < 2)) FalloFuzz("globo sin paso entero");

    const int q = m->Q, mm = m->M, n = m->N;
    try {
        AjustarFiltroMapa(*m);
    } catch (const std::out_of_range&) {
        return 0;  // a current or wave harmonic beyond the integers
    }
    if (m->N > GradoMaximoLegendre) FalloFuzz("grado sin limitar");
    if (m->Rotulo.size() > 16) FalloFuzz("rotulo largo");

    if (q >= 0 && q <= mm && mm <= MaxOrdenCurvas && n >= 0 && n <= GradoMaximoLegendre) {
        LienzoGrabador lienzo(400, 300);
        const int s = std::min(std::max(m->Muestras, 0), 200);
        const bool polar = m->Estilo.find('b') != std::string::npos;
        DibujarCurvasLegendre(n, q, mm, s, m->Colatitud, polar, e.Caja, lienzo);
        const int r = std::min(e.Caja.Ancho, e.Caja.Alto) / 2 + 1;
        const int cx = e.Caja.X + e.Caja.Ancho / 2, cy = e.Caja.Y + e.Caja.Alto / 2;
        for (const auto& c : lienzo.Llamadas) {
            if (c.Op != "MoveTo" && c.Op != "LineTo") continue;
            const int x = c.Args[0], y = c.Args[1];
            const bool dentro = polar ? std::abs(x - cx) <= r && std::abs(y - cy) <= r
                                      : x >= e.Caja.X && x <= e.Caja.X + e.Caja.Ancho && y >= e.Caja.Y &&
                                            y <= e.Caja.Y + e.Caja.Alto;
            if (!dentro) FalloFuzz("curva fuera de su caja");
        }
    }
    return 0;
}
