// The page element "kinoSurf": one scene generator per call, chosen by the
// first character of the option text of "guante", writes a patch file named
// by the current record's name field (reduced to a bare name in the working
// folder); a later "kino" element shows it. "p" paints a pixel pattern into
// the element's box instead.
#pragma once

#include <string>

struct TDispositivo;

// Set-up before the generator: the wave number from the harmonic-scale text,
// the crystal file of the place text with "ANOVA.PAD" into the viewer's
// tables (and "anova.ryt", written once the scene is), the 512 x 512 work grid, and the shared random
// generator seeded with the chart date as yyyymmdd, so one date gives one
// scene. Sizes: H, W and the age as each generator reads them. Throws
// std::runtime_error (Spanish) for a missing crystal or pad file, an empty
// file name (any letter but "p") or a file that cannot be written.
void DibujarKinoSurf(const std::string& nombre, const std::string& lugar, int izquierda, int arriba, int ancho,
                     int alto, TDispositivo& dispositivo, double longitud, double latitud, double dia, double edad,
                     double h, double w);
