// Geophysical event files read as natal records.
//
// The record stream reads dated event lines (earthquake lists and catalogue,
// solar flux, Kp/Ap, daily sunspots, sudden commencements, Dst) directly: each
// line is rewritten into a searchable form ending in "\D>" and the event's
// values, year mark and depth classes, then read as a record named "F" + date
// at the place "<Geo>".
#pragma once

#include <string>

#include "nataldata/archivonatal.h"

// Kind letter of a source by its name's prefix ("_Q" Q, "_P" P, "_W" W,
// "__" _, "EANSS" e, "SFLUX_" F, "KPAP1932" K, "DAYSSN" A, "SUDDEN" U,
// "_DST" D); "?" for a plain natal-data file.
char ClaseDeEvento(const std::string& nombreFuente);

// Rewrites one line of an event file of kind `clase` in place. `valor` gets
// the event's value text (" 1.0" when the kind has none); `saltar` is set for
// a line that must never match (no value where the kind needs one).
void ConvertirLineaEvento(char clase, std::string& linea, std::string& valor, bool& saltar);

// Depth classes of a quake: " DEEP" from 50 km, " <SHALLOW>" below 50,
// " <UP>" below 70, " <ME>" 70 to 300, " <DE>" 300 to 800.
std::string ClasesDeProfundidad(double profundidad);

// A line that mentions "terremoto": its " R=" and " K=" texts become the value
// text and a K that reads as a depth adds the depth classes to the line.
void ClasificarTerremoto(std::string& linea, std::string& valor);

// A matching converted line into its records (the filing record is fixed).
void LeerLineaEvento(char clase, const std::string& nombreFuente, const std::string& linea,
                     TFichaNatal& archivo, TFichaNatal& principal, std::string& descripcion);
// Date, time and place of the event from the converted line.
void LeerFechaEvento(char clase, const std::string& linea, TFichaNatal& principal);
