// Length of day against earthquakes: the earthquakes of a catalogue in a
// magnitude range become tagged natal-data lines (so their charts can be
// browsed like natal charts); at the moment of each one the LOD and its two
// derivatives are looked up in the Earth-orientation series and their
// distributions compared with those of the whole series (histograms,
// chi-square, Kolmogorov-Smirnov distance, table of sign quadrants).
//
// Catalogue columns (from 1; the line padded with six blanks; a line is used
// when columns 1-4 are four digits): year 1-4, month 6-7, day 9-10, hour
// 12-13, minute 15-16, seconds 18-22, latitude text 23-29, longitude text
// 32-39, depth text 42-48, magnitude 49-54.
#pragma once

#include <string>
#include <string_view>

#include "solarterrestrial/orientaciontierra.h"

struct TSismoCatalogo {
    int Anio = 0, Mes = 0, Dia = 0, Hora = 0, Minuto = 0;
    double Segundos = 0;
    std::string Latitud, Longitud;  // as written in the catalogue
    std::string Profundidad;        // trimmed; empty when blank
    std::string MagnitudTexto;      // trimmed
    double Magnitud = 0;
    std::string Columnas23a54;      // the 32 characters of columns 23-54
};

// The line's earthquake; false when the digit test fails or a date, time or
// magnitude field does not convert (the magnitude range is the caller's).
bool LeerLineaCatalogo(std::string_view linea, TSismoCatalogo& s);
// Day number of the earthquake: the date and the whole seconds, plus the
// fraction of the seconds.
double MomentoSismo(const TSismoCatalogo& s);

// What the study keeps between its steps: the fixed pieces of the natal-data
// line, the running number and the earthquakes' statistics.
struct TEstudioSismos {
    std::string BloqueArchivo;  // "\A>" and the fixed filing block
    int Numero = 0;             // earthquakes written so far
    std::string Informe;        // report file name
    double MagnitudMenor = 0;
    THistogramaEOP L{}, DL{}, SL{};
    TCuadrantesEOP Cuadrantes{};
};

// Sets the fixed pieces (a fixed filing moment, zone -1.00, the built-in
// default place) and restarts the numbering.
void PlantillaSismo(TEstudioSismos& e);
// The natal-data line of the next earthquake (numbered from 1), without its
// line end.
std::string EscribirSismoNatal(TEstudioSismos& e, const TSismoCatalogo& s);
// The report text for n earthquakes with an LOD value. With n = 0 the
// headings are written and the statistics left out.
std::string TextoEstadisticaLOD(int n, const TEstudioSismos& e);
// Writes the report file of the study's state.
void EstadisticaLODSismos(int n, const TEstudioSismos& e);

// The study: nothing happens when the catalogue does not exist in the
// working folder; otherwise the natal-data file, the data listing and the
// report are rewritten. Earthquakes with magnitude in [menor, mayor] are
// taken. Returns n. Throws std::runtime_error on a read or write failure.
int EstudiarSismosLOD(const std::string& catalogo, const std::string& natal, const std::string& listado,
                      const std::string& informe, double mayor, double menor);
