// Generated date series: a search text holding "<BUSCAR>" asks the record
// stream for one record per date of a regular series,
//   <BUSCAR> desde 00:00:00/01-01-1900, cada 1 dias, hasta 23:59:59/31-12-1900
// (start moment, step in days, end moment). The records are the start and
// every step after it up to the end, each named "F" + its date.
#pragma once

#include <cstdint>
#include <string>

#include "nataldata/archivonatal.h"

struct SerieFechas {
    double Inicio = 0;        // day number of the first record
    double Paso = 1;          // days
    double Fin = 365;         // day number of the end moment
    std::int64_t Cuenta = 1;  // records of the series
};

// Reads a "<BUSCAR>" query. The words "DESDE", "CADA", "DIAS"/"DÍAS" and
// "HASTA" may introduce the fields; fields are separated by commas, or else
// by blanks. Missing fields take "00:00:00/01-01-1900", "1" and
// "23:59:59/31-12-1900"; "<BUSCAR>" alone spans 900-01-01 to 1100-01-01 day by
// day. False, with a message in `error`, when a field cannot be read.
bool LeerConsultaSerie(const std::string& consulta, SerieFechas& serie, std::string& error);

// Day number of record k (from 0) of the series.
double DiaDeSerie(const SerieFechas& serie, std::int64_t k);

// The records of one generated date: filed now at the office, the main
// record at that moment named "F yyyy-mm-dd", kind "N", zone 0, no place,
// description ":E:generado".
void FichasDeSerie(double dia, TFichaNatal& archivo, TFichaNatal& principal, std::string& descripcion);
