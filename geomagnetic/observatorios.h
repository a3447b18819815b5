// The observatory list "gmostat.txt" and the small records shared by the
// geomagnetic tools: position lookup, straight-line fit, the day record of
// harmonic coefficients and the yearly accumulation table.
//
// "gmostat.txt", one observatory per line, fields separated by exactly one
// blank (two blanks make an empty field):
//   1  free token, may be empty
//   2  code (three capitals) followed by the first date "yyyy-mm-dd"
//   3  last date "yyyy-mm-dd" (characters 5 and 8 any non-blank separator)
//   4  latitude, degrees north
//   5  longitude, degrees east (180..360 allowed)
// A line "fin" ends the list for the station inventory only; lines are at
// most 120 characters.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

inline constexpr const char* ArchivoObservatorios = "gmostat.txt";
inline constexpr double LatitudObservatorioDefecto = 55.625;
inline constexpr double LongitudObservatorioDefecto = 11.672;

// Position of `codigo` in the list text (any number of lines): the first line
// holding a blank followed by the code (case-sensitive); fields 3 and 4
// counted from the code are latitude and longitude (missing or no number: 0).
// False when no line matches; the outputs are then left alone.
bool PosicionObservatorioEnTexto(std::string_view lista, const std::string& codigo, double& latitud,
                                 double& longitud);
// The same on "gmostat.txt" of the working folder; false when it does not exist.
bool LeerPosicionObservatorio(const std::string& codigo, double& latitud, double& longitud);
// LeerPosicionObservatorio, falling back to 55.625 N 11.672 E.
void BuscarObservatorio(const std::string& codigo, double& latitud, double& longitud);

inline constexpr int MaxPuntosRecta = 101;
// Straight line y = intercepto + pendiente x through the first n points (at
// most 101) with the correlation coefficient r. Degenerate inputs keep what the
// simpler steps gave: one point gives y1/x1 as slope, two points the line
// through them, a vertical set of three or more keeps the two-point result.
void AjustarRecta(const double* x, const double* y, int n, double& pendiente, double& intercepto, double& r);

// One day's harmonic coefficients. Components 1..5 are X, Y, Z, U, V (index
// 0..4 here); harmonics 0..6.
struct TDiaArmonico {
    std::int32_t Anno = 0, Mes = 0, Dia = 0;
    std::int32_t NumArmonicos = 0;  // at most 6
    float LongitudSol = 0;          // degrees
    float AnguloHorarioSol = 0;     // RA of the Sun less RA of the MC, 0..360
    float MediaX = 0, MediaY = 0, MediaZ = 0;
    float Coseno[5][7] = {};
    float Seno[5][7] = {};
    std::int32_t MuestrasX = 0, MuestrasY = 0, MuestrasZ = 0;  // samples x 60
};
inline constexpr int ComponenteU = 3, ComponenteV = 4;

// Fills U and V from X and Y: harmonic 0 holds the means (X as cosine, Y as
// sine); for k = 1..6 the two circular components of the horizontal vector.
void CalcularComponentesCirculares(TDiaArmonico& d);

struct TSumaAnual {
    std::int32_t Cuenta = 0;  // days added
    TDiaArmonico Suma;        // only Coseno and Seno are summed
};

inline constexpr int EntradasSerieAnual = 360;  // entry k (1..360) is year 1899 + k
struct TSerieAnual {
    std::array<TSumaAnual, EntradasSerieAnual + 1> Entradas{};  // [0] unused
    std::array<double, EntradasSerieAnual + 1> Abscisas{};      // one per entry
};
std::unique_ptr<TSerieAnual> CrearSerieAnual();
void LiberarSerieAnual(std::unique_ptr<TSerieAnual>& tabla);
