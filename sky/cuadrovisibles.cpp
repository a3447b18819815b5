/*
 * Picks one of four views from the run's parameters and draws it in the rectangle the caller
 * gives. The choice is looked up again at each draw and not stored here.
 */
#include "sky/cuadrovisibles.h"

#include "foundations/estadoinicial.h"
#include "foundations/textoopciones.h"
#include "sky/estadisticaestrellas.h"
#include "sky/ortosocasos.h"
#include "sky/teselaelevaciones.h"

VistaVisibles ElegirVistaVisibles() {
    // The order decides when several parameters are present: "elevations" wins over "robson", and
    // that over "zacuto".
    if (BuscarParametro("elevations")) return VistaVisibles::Elevaciones;
    if (BuscarParametro("robson")) return VistaVisibles::Estadistica;
    if (BuscarParametro("zacuto")) return VistaVisibles::Diagrama;
    return VistaVisibles::OrtosOcasos;
}

void DibujarCuadroVisibles(TDispositivo& dispositivo, TCarta& carta, std::span<const TPuntoVisible> puntos,
                           const std::string& nombre, const std::string& lugar, int izquierda, int arriba, int ancho,
                           int alto) {
    // There is no default branch, so a new view needs its own case or nothing is drawn. Only the
    // Diagrama view uses the points.
    switch (ElegirVistaVisibles()) {
    case VistaVisibles::Elevaciones:
        // The elevation tiles live in "WorldDig/" under the working folder.
        DibujarTeselaElevaciones(CarpetaFija("C:\\WorldDig\\"), "W020n40", ".dem", ".hdr", dispositivo, izquierda,
                                 arriba, ancho, alto);
        break;
    case VistaVisibles::Estadistica:
        DibujarEstadisticaEstrellas("", "robson.txt", dispositivo, &carta, izquierda, arriba, ancho, alto, nombre);
        break;
    case VistaVisibles::Diagrama:
        DibujarTablaZacuto("", nombre, dispositivo, carta, izquierda, arriba, ancho, alto, lugar, puntos);
        break;
    case VistaVisibles::OrtosOcasos:
        DibujarOrtosOcasos(dispositivo, carta, izquierda, arriba, ancho, alto, lugar);
        break;
    }
}
