// The position verification table of the "Verify..." element: for one body,
// on the chart's calendar day of 71 successive years, its heliocentric
// longitude from the chart theory beside the longitude of the full planetary
// series, the nutation values and the difference.
#pragma once

#include <string>

struct TDispositivo;
struct TRegistroNatal;
class TCarta;

// The body of the table: the first letter of DominiosArmonicos when it is
// one of "hvemjsun", otherwise "t" (the Earth).
char LetraVerificacion();

// One row: year-month-day, chart longitude, series longitude (-1 when the
// series refuses the body), nutation in longitude and in obliquity, and the
// difference in degrees, arc minutes and 1440ths.
std::string FilaVerificacion(int anio, int mes, int dia, double l1, double l2, double nutacionLongitud,
                             double nutacionOblicuidad);

// The column headings, each ending where its column's number ends in a row.
std::string CabeceraVerificacion();
// The line after "Cuerpo [x]": what the longitudes are. For "e" the series
// gives the Sun's geocentric longitude, and the heading says so.
std::string TituloVerificacion(char letra);
// The line under it: the units and suffixes of the nutation and difference columns.
std::string NotaVerificacion();
// Draws the table in canvas coordinates (the element box is not used) from
// the work ephemeris at the record's place. `numero` is not used. The shared
// chart options are put back on return, also after an error.
void DibujarVerificacion(const TRegistroNatal& registro, TCarta& carta, int numero, TDispositivo& dispositivo);
