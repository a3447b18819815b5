// The "visibles" element: one entry for four drawings, chosen by the first
// of the option words "elevations", "robson" and "zacuto" the option text
// holds; with none of them, the rise/set chart.
#pragma once

#include <span>
#include <string>

#include "sky/diagramazacuto.h"

struct TDispositivo;
class TCarta;

// Which drawing the option text asks for.
enum class VistaVisibles { Elevaciones, Estadistica, Diagrama, OrtosOcasos };
VistaVisibles ElegirVistaVisibles();

// `nombre` and `lugar` are the current natal record's name and place texts;
// `puntos` the element's point list.
void DibujarCuadroVisibles(TDispositivo& dispositivo, TCarta& carta, std::span<const TPuntoVisible> puntos,
                           const std::string& nombre, const std::string& lugar, int izquierda, int arriba, int ancho,
                           int alto);
