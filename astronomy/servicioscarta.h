// Small services of the chart unit: records of the current moment, ages and
// period texts, the two trace files, and the unit's start values.
#pragma once

#include <string>

#include "foundations/registronatal.h"
#include "platform/archivos.h"

// The built-in default place of new "now" records (Madrid).
struct TLugarPorDefecto {
    std::string Lugar, Latitud, Longitud;
    float LatitudNum, LongitudNum;
};
extern const TLugarPorDefecto LugarPorDefecto;

// A zone in the program's form and sign (hours added to local time to reach
// universal time): "-1:00" for one hour east of Greenwich, "2:00", "0:00".
std::string TextoZona(double zona);

// Fills the record with the current moment: the date and time texts are the
// local clock, DifGMT is the system's zone in the program's form and sign
// (so UT = local + DifGMT), DiaJuliano is the moment in UT and ZonaNum the
// same zone. With `conLugar` the default place goes into place block 1.
void RegistroAhora(bool conLugar, TRegistroNatal& registro);
// Names the record "ahora" at day number `dia` (UT) shown in zone `zona`.
void RegistroParaSalirDelPaso(TRegistroNatal& registro, double zona, double dia);

// Years from the record's birth to the date text (at the record's clock time);
// 0 when the date cannot be read.
double EdadEnFecha(const TRegistroNatal& registro, const std::string& fecha);
// A text with two or three "-" or "/" is a date (its age); anything else a number.
bool EsTextoDeFecha(const std::string& texto);
double LeerFechaOValor(const TRegistroNatal& registro, const std::string& texto, double defecto);
// Age of the current record at the date text; the empty text means today.
double EdadDesde(const std::string& fecha);
// Years of a period text: "3xl" three lunar periods, "e" a year, "30d", "1m"
// (sidereal months), "2.5" or "2.5a"; 12 when it is no number.
double LeerPeriodo(const std::string& texto);
// The same; `ok` false when the text (or the count before its "x") is no
// period and the 12 is a fallback.
double LeerPeriodo(const std::string& texto, bool& ok);

// Trace files in the working folder: "auxefem.zil" (moment searches) and
// "auxazim.zil" (horizontal conversion). Null while closed; writers test first.
// A trace closed with nothing in it leaves no file.
extern EscritorTexto* TrazaMomentos;
extern EscritorTexto* TrazaHorizontal;
void AbrirAuxEfem();
void CerrarAuxEfem();
void AbrirAuxAzim();
void CerrarAuxAzim();

// Sets the chart unit's shared settings to their start values.
void IniciarValoresCarta();
