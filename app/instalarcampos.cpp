// The field maps of the geomagnetic toolkit ("STATS_Y.GHO").
#include "app/instalar.h"
#include "geomagnetic/analisisestacion.h"
#include "geomagnetic/mapacampo.h"

// Stores the map drawer in its hook; drawing waits until the hook is called.
void InstalarMapasCampo() {
    GanchoCampoGeomagnetico() = [](const std::string& nombre, const std::string& lugar, int izquierda, int arriba,
                                   int ancho, int alto, TDispositivo& dispositivo, double dia) {
        // dia arrives last but goes between izquierda and arriba; int and double convert
        // implicitly, so a swap could compile unnoticed.
        DibujarCampoGeomagnetico(nombre, lugar, izquierda, dia, arriba, ancho, alto, dispositivo);
    };
}
