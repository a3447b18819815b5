// Text tables of rising and setting times: the weekly table "vosk_<letter>.hor"
// of one body at a place from 1 January 2001 (page keyword "placa" with a
// value), and the start-up table "fomm.zil" of four sunrises of January 1980.
//
// Rises and sets are read as falls of the body's position through 0 and 180
// degrees in the coordinate mode the page left. That reading only means
// rising and setting in domal mode (mode 4), where the position is the
// body's place among the houses and falls through the ascendant (0) and the
// descendant (180) as the sky turns; there is no refraction.
#pragma once

#include <array>
#include <string>
#include <vector>

class EscritorTexto;
class TEfemerides;

// Weekday of a day number: 0 Monday ("L") .. 6 Sunday ("D").
int DiaDeSemana(double t);
bool EsDomingo(double t);

// Hours as "hhhh:mm:ss" (sexagesimal text with half a second added) and the
// same without the seconds.
std::string HorasATexto(double x);
std::string HorasATextoCorto(double x);

// One week of the table: the day number of its first day and, for Monday ..
// Sunday, the rise and set times in hours after 0h UT (NaN: none that day).
struct TSemanaOrtos {
    double Inicio = 0;
    std::array<double, 7> Ortos{};
    std::array<double, 7> Ocasos{};
};
void IniciarSemana(TSemanaOrtos& s, double inicio);
// One row: label, first date, then seven "hh:mm; " slots ("       ; " empty).
std::string FilaSemana(const std::string& etiqueta, double inicio, const std::array<double, 7>& horas);
void EscribirFilaSemana(EscritorTexto& f, const std::string& etiqueta, double inicio,
                        const std::array<double, 7>& horas);
void EscribirSemana(EscritorTexto& f, const TSemanaOrtos& s);
void EscribirAnio(EscritorTexto& f, int anio);
// The first line of "vosk_<letter>.hor": what the times are (the centre of
// the disc on the true horizon, no refraction, hours UT).
std::string CabeceraTablaOrtos();
// Month name padded to 19, "; ", then the weekday letters in 9-wide cells.
std::string CabeceraMes(int mes);
void EscribirCabeceraMes(EscritorTexto& f, int mes);

// A fall of the position through 0 (a rise) or 180 (a set) between hour
// samples h and h + 1 (positions p and q) of a day at 0h UT: fraction f of
// the hour, position P at the interpolated moment, its residual s (degrees
// short of the crossing) and the corrected time T = h + f + s x 3.98 / 60
// hours (3.98 minutes of time per degree).
struct TCruce {
    bool Orto = true;
    int Hora = 0;
    double Fraccion = 0, P0 = 0, P1 = 0, Posicion = 0, Residuo = 0, Tiempo = 0;
};
// A rise (fall through 0) or a set (fall through 180) found at fraction f
// of hour h of the day starting at `dia0`: the position is read again at
// the interpolated moment for the residual.
TCruce RegistrarOrto(TEfemerides& carta, char letra, double dia0, int h, double f, double p, double q);
TCruce RegistrarOcaso(TEfemerides& carta, char letra, double dia0, int h, double f, double p, double q);
// The crossings of one UT day in hour order, read on `carta` (its place and
// zone as set; the date is changed) from 25 hourly positions of the body.
std::vector<TCruce> CrucesDelDia(TEfemerides& carta, char letra, int anio, int mes, int dia);
// The detail line of a crossing.
std::string LineaDetalle(int anio, int mes, int dia, char letra, const TCruce& c);

// The weekly table into "vosk_" + letter + ".hor" of the working folder, for
// the place given as latitude text ("38:21 N") and longitude text ("0:29 W").
// The body is the first letter of DominiosArmonicos; the span is
// Round(Round(ArmonicoActual) x 365.2422) + 1 days (at least one). A negative
// EdadDirecciones adds a detail line before every stored crossing. Throws
// std::runtime_error when the file cannot be written.
// At most LimiteOrtosAnios years (about 10 s): a larger harmonic is refused
// with std::runtime_error before the file is touched.
inline constexpr int LimiteOrtosAnios = 100;
void TablaOrtosOcasos(const std::string& latitud, const std::string& longitud);

// Day number of the sunrise nearest before the noon `mediodia`, found by
// moving the moment until the ascendant equals the Sun's ecliptic longitude
// (at most 21 rounds), on EfemeridesAuxiliar, at latitude `phi` and east
// longitude `lambda`.
double HoraSalidaSol(double mediodia, double phi, double lambda);

// The start-up table "fomm.zil": the sunrises of 1-4 January 1980 at
// 38:20:43 N, 0:28:58 W. Throws std::runtime_error when the file cannot be
// written or the shared ephemerides do not exist.
void TablaHoras();
