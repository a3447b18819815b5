// Date, time, zone and coordinate texts as the user types them and natal
// records store them, read into numbers and written back; duration and range
// texts of ephemeris strips and transit pages ("hoy-31:1:62:hvemjNsunp");
// the labelled tick marks of a calendar ring.
//
// Texts: date ‘3/5/1948’ (or with "-"), time "17:10:00" (later parts
// optional), zone "-1:00" (universal time = local time + difference, so
// "-1:00" is one hour east), coordinate "40:24 N" / "3:47 W".
// No routine reports an error: readers return false or the caller's default,
// formatters return their argument unchanged when it cannot be read.
// "Today" is the local date of the platform clock (Plataforma()).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One tick mark of a calendar ring.
struct TMarcaCalendario {
    double Posicion = 0.0;       // fraction 0..1 of the span
    float MedioLargo = 0.0f;     // half length
    float Largo = 0.0f;          // length
    std::int32_t Tono = 0;       // label hue, degrees
    std::int32_t Saturacion = 0; // label saturation x 1000
    std::int32_t Brillo = 0;     // label brightness x 1000
    std::string Etiqueta;        // label, at most 4 characters used
};

inline constexpr int MaxMarcasCalendario = 173;
using TMarcasCalendario = std::array<TMarcaCalendario, MaxMarcasCalendario>;

// Month abbreviations of the labels, index 1..12 (entry 0 empty).
extern const std::array<const char*, 13> AbreviaturasMesesCalendario;

// Range mode: set by a range starting with "S" (each day of the range stands
// for 365.2422 days), cleared by every other start. False at start.
extern bool ModoRango;

// ---- Reading ------------------------------------------------------------

// Blanks removed, the separator appended, split at every separator into
// parts of at most 12 characters. Returns the number of parts.
int PartirPorCaracter(const std::string& texto, char separador, std::vector<std::string>& partes);

// Day/month/year split at "/" (else "-"); true when there are exactly three
// parts and all are numbers. The parts are always set (defaults 1, 1, 1900).
bool LeerFecha(const std::string& texto, std::int32_t& ano, std::int32_t& mes, std::int32_t& dia);
// Hours, minutes, seconds split at ":"; missing parts are 0; true when every
// present part is a number (the empty text is 0:00:00 and true).
bool LeerHora(const std::string& texto, std::int32_t& hora, std::int32_t& minuto, std::int32_t& segundo);
// Signed hours: a "-" anywhere makes it negative (‘-1:30’ gives -1.5).
double LeerHorasConSigno(const std::string& texto);

// Day number of universal time = local date and time + zone / 24, or the
// default when the date or the time cannot be read; `zona` gets the zone
// hours in either case.
double TextosAFecha(const std::string& fecha, const std::string& hora, const std::string& zona,
                    double defecto, double& zona_horas);
double TextosAFechaSimple(const std::string& fecha, const std::string& hora, const std::string& zona,
                          double defecto);
// ‘h:m:s/d-m-y’ or ‘d-m-y’ (time 0:00:00); 0 when unreadable.
double TextoFechaHoraAFecha(const std::string& texto);
// Day number of the date and time plus `horas` / 24.
double FechaDeNumeros(std::int32_t ano, std::int32_t mes, std::int32_t dia,
                      std::int32_t hora, std::int32_t minuto, std::int32_t segundo, double horas);
// Degrees of a coordinate text: a letter of `positivas` is dropped, a letter
// of `negativas` is dropped and negates; then degrees:minutes:seconds.
// Always true; unreadable parts count 0.
bool LeerAnguloConHemisferio(const std::string& texto, const std::string& positivas,
                             const std::string& negativas, double& grados);

// ---- Checked reading of typed birth data ---------------------------------
//
// The readers above follow the stored texts loosely (unreadable parts count
// 0, fractions are rounded). Typed data that a chart is computed from go
// through these instead: a text is either read exactly as written or refused
// with its Spanish message, so a slip never becomes a wrong chart.
// Accepted forms: date ‘d/m/y’ or ‘d-m-y’ (whole numbers, a valid day of the
// month, year with an optional "-"); time ‘h’, ‘h:m’ or ‘h:m:s’ (hours below
// 24, minutes and seconds below 60; the empty text is 0:00); zone a time with
// an optional leading sign, at most 14 hours (the empty text is 0); coordinate
// ‘d:m’ or ‘d:m:s’ with one hemisphere letter before or after the number (or
// a leading "-"), at most 90 degrees of latitude or 180 of longitude.
// Blanks around the parts are ignored; blanks inside a number are not.
bool LeerFechaComprobada(const std::string& texto, std::int32_t& ano, std::int32_t& mes, std::int32_t& dia);
bool LeerHoraComprobada(const std::string& texto, std::int32_t& hora, std::int32_t& minuto, std::int32_t& segundo);
bool LeerZonaComprobada(const std::string& texto, double& horas);
// Latitude letters "N"/"S", longitude letters "E" and "W" or "O" (west), either case.
bool LeerCoordenadaComprobada(const std::string& texto, bool latitud, double& grados);
// The messages of the readers above.
extern const char* const MensajeFechaNoValida;        // "fecha no válida"
extern const char* const MensajeHoraNoValida;         // "hora no válida"
extern const char* const MensajeZonaNoValida;         // "diferencia horaria no válida"
extern const char* const MensajeLatitudNoValida;      // "latitud no válida"
extern const char* const MensajeLongitudNoValida;     // "longitud no válida"
// The birth texts checked in this order; the message of the first that
// cannot be read, empty when all can.
std::string ComprobarTextosNatales(const std::string& fecha, const std::string& hora, const std::string& zona,
                                   const std::string& latitud, const std::string& longitud);

// Month 1..12 of an English abbreviation ("feb"), 0 when unknown.
int NumeroMes(const std::string& texto);
// A leading "B" or "b" of a year text becomes "-".
std::string AnoConSigno(const std::string& texto);
// ‘1990-JAN-15’ gives ‘15/1/1990’ (year, month abbreviation, day in, day/month/year out).
// The second argument is accepted and not used.
std::string NormalizarTextoFecha(const std::string& texto, const std::string& modo = std::string());

// Unit character of a duration text: "/", "g", "s", "'", "h", "d", "m", "a"; "d" by default.
char UnidadDePeriodo(const std::string& texto);
// The digits and points of a duration text as a real (default 1): ‘2.5h’ gives 2.5.
double LeerDuracion(const std::string& texto);
// Offset after "+" or from "-" on (‘hoy-31’ gives -31); `falta` when there
// was no sign or no number (then 0).
double LeerDesplazamiento(const std::string& texto, bool& falta);

// Start day number of a range by the first character of the start text:
// "C" centred on `actual`, "H" today, "M" first of this month moved by the
// offset in months, "N" `actual`, "S" whole day of `actual` + offset (sets
// ModoRango), anything else a date at 0h.
double InicioDeRango(const std::string& inicio, int cuenta, double paso, double actual);

struct TRango {
    double Paso = 1.0;
    int Cuenta = 15;
    std::string Resto;   // the fourth ":" field (the bodies of a transit page)
    char Modo = 's';     // LeerRangoFechas: 'a' when the text began with "!" or "@", else 's'
};
// ‘inicio:paso:cuenta:resto’; `actual` becomes the start day number. An
// empty count gives 15; a count that is no number, or one past a million
// either way (what the readers of a range take), throws ErrorLimite naming
// `opcion` (the option the text was typed in), the text, the count and the
// range it takes.
TRango LeerRango(const std::string& texto, double& actual, const std::string& opcion = "transitos=");
TRango LeerRangoFechas(const std::string& texto, double& actual, const std::string& opcion = "transitos=");

// ---- Writing ------------------------------------------------------------

std::string FechaATexto(double x);            // d/m/yyyy
std::string FechaATextoDosCifras(double x);   // ‘ 5/ 3/2004’
std::string FechaATextoCompleto(double x);    // ‘  17:10:00 | 3/5/1948’
std::string FechaATextoAlineado(double x);    // ‘  17:10:00 |  3/ 5/1948’
std::string AnoDeFecha(double x);
// Date text d/m/yyyy and time text of a day number (no rounding added).
void FechaATextos(double x, std::string& fecha, std::string& hora);
void FechaNumerosATexto(std::int32_t ano, std::int32_t mes, std::int32_t dia, std::int32_t hora,
                        std::int32_t minuto, std::int32_t segundo, std::string& fecha, std::string& textohora);
std::string FechaCompactaATexto(std::int32_t ano, std::int32_t mes, std::int32_t dia);   // ‘ 7- 5-2004’
std::string HoraCompactaATexto(std::int32_t hora, std::int32_t minuto, std::int32_t segundo); // ‘ 7:05: 3’
std::int32_t FechaAEntero(double x);          // yyyymmdd
std::int32_t AnoMasCercano(double x);
std::string HoraATexto(double fraccion);      // ‘  7:05:09’
std::string FormatearHora(const std::string& texto);           // ‘17:5’ gives ‘ 17:05’
std::string FormatearHorasConSigno(const std::string& texto);  // "-1:00" gives ‘- 1:00’
std::string FormatearFecha(const std::string& texto);          // ‘1-1-1990’ gives ‘01/01/1990’
// `letras` = positive and negative hemisphere letter ("NS", "EW").
std::string AnguloATextoHemisferio(const std::string& letras, double grados);      // ‘40:24:00 N’
std::string AnguloATextoHemisferioCorto(const std::string& letras, double grados); // ‘40:24 N’

// Fills the tick marks of a calendar ring for a period of `dias` days from
// day number `inicio`; a = label height, b = ring circumference (same unit).
// Returns the index of the last mark (-1 when none). When the array is full
// later marks overwrite the last one.
int MarcasDeCalendario(TMarcasCalendario& marcas, double a, double b, double dias, double inicio);
