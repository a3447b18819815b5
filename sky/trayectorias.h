// Tracks of planets and points on the sky chart: one coloured marker per
// date, from blue (hue 240) at the start through red to green as the dates
// advance, with the point's glyph above it, and the orange track of the
// solar-rotation point "E" over one sidereal rotation of the Sun.
//
// The positions come from the chart engine on a work chart under the chart
// options in force (the sky chart sets heliocentric, ecliptic, sidereal),
// are brought into the frame of 2000 and drawn through the sky chart's
// projection (EstadoCartaCielo). The position listing "auxefem.zil" is
// rewritten on every call.
#pragma once

#include <string>
#include <vector>

struct TDispositivo;

// The sidereal rotation of the Sun, days.
inline constexpr double PeriodoRotacionSolar = 25.379990898902598;
// The most dates one point keeps; later dates are written over the last slot.
inline constexpr int MaxPuntosTrayectoria = 4095;

// The most positions one call computes: dates ("Número de Cálculos") x
// points ("Puntos que se calculan"), about 10 s and 55 MB geocentric. Past it
// the sky chart is refused before anything is drawn.
inline constexpr long long LimiteTrayectoriasPosiciones = 1000000;

// The points text as the tracks read it: "U" removed (and `conGlifos`
// cleared), an empty text becomes "G", the text "/" one "/" per entry of the
// point-selection list.
std::string PuntosDeTrayectoria(const std::string& puntos, bool& conGlifos);

// Marker radius by page width: 14 from 5000 pixels, 7 from 2500, else 3.
int RadioMarcaTrayectoria(int anchoPagina);

// Hue of a date between start and end: (date - start) 240 / (end - start) + 240, reduced to 0..360.
double TonoTrayectoria(double dia, double inicio, double fin);

// The positions the track text asks for (dates x points, with "/" as the
// point-selection list holds it now; none in the alternative mode), and the
// refusal when they pass LimiteTrayectoriasPosiciones (empty when allowed).
long long PosicionesDeTrayectorias(const std::string& textoTrayectorias);
std::string RechazoTrayectorias(const std::string& textoTrayectorias);

// What one call drew, for the tests and the benchmark.
struct TResumenTrayectorias {
    double Inicio = 0.0, Paso = 1.0, Fin = 0.0;
    int Cuenta = 0;
    std::string Puntos;          // the points text as read
    int Marcas = 0;              // markers of the points
    int PuntosRotacion = 0;      // dates of the "E" track
    std::vector<double> Tonos;   // hue of each marker, in order
    // Ecliptic longitude (frame of 2000) and latitude of each marker, in order.
    std::vector<double> Longitudes, Latitudes;
};

// Draws the tracks of the track text (start:step:count:points, as
// LeerRangoFechas reads it; "!" or "@" in front draws only the "E" track)
// on the device. `precision` "s" evaluates points (but the Moon) through the
// list evaluator; `coordenadas` "g" makes heliocentric positions geocentric.
// Centre and page sizes are those of the sky chart. A click on the progress
// window stops the tracks where they are; its "Cancelar" stops them and
// throws with the cancel notice. Throws the refusal of RechazoTrayectorias
// before drawing anything.
TResumenTrayectorias DibujarTrayectorias(TDispositivo& dispositivo, const std::string& textoTrayectorias,
                                         const std::string& precision, const std::string& coordenadas,
                                         int altoPagina, int anchoPagina, double centroY, double centroX);
