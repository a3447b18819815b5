// The phase maps of the geomagnetic toolkit ("magneticw"): the page hands the
// natal record's name, its date, the body letter, the box, the grid's column
// count and the element's chart to the map.
#include "app/instalar.h"
#include "astronomy/carta.h"
#include "foundations/dispositivo.h"
#include "geomagnetic/mapafase.h"
#include "shell/elementosinvestigacion.h"

void InstalarMapasFase() {
    GanchosInvestigacion()["DibujarMapaArmonicoGeofisico"] = [](TPeticionInvestigacion& p) {
        if (!p.Dispositivo || p.Textos.size() < 3) return;
        TCarta vacia;
        TCarta& carta = !p.Cartas.empty() && p.Cartas[0] ? *p.Cartas[0] : vacia;
        const int columnas = p.Numeros.empty() ? 0 : int(p.Numeros[0]);
        DibujarMapaArmonicoGeofisico(p.Textos[0], p.Textos[1], p.Textos[2], *p.Dispositivo, p.Caja.Left, p.Caja.Top,
                                     p.Caja.Right - p.Caja.Left, p.Caja.Bottom - p.Caja.Top, columnas, carta);
    };
}
