// Series made from raw files: "derive" turns the hourly ".HWN" files into an
// hourly storm file in the ".MWN" layout ("hwn6397.mwn"); "oscilar" reduces
// one-minute observatory lines (exactly 126 characters) to five-minute blocks
// with their mean and mean absolute successive difference.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// ---- "derive" ---------------------------------------------------------------------------------

// The input files of "derive", in reading order.
std::vector<std::string> ArchivosDerivarHWN();
// Writes "hwn6397.mwn" in the working folder from the files of
// ArchivosDerivarHWN (working folder). A missing input stops the run with
// std::runtime_error; the output then holds the lines written so far.
void DerivarSeriesHWN();
// Appends to `salida` the lines of one ".HWN" text; `ultimoTiempo` and
// `ultimoValor` carry over from file to file.
void DerivarTextoHWN(std::string_view texto, std::string& salida, double& ultimoTiempo, double& ultimoValor);
// The same on a file of the working folder (throws when it cannot be read).
void DerivarArchivoHWN(const std::string& nombre, std::string& salida, double& ultimoTiempo, double& ultimoValor);

// ---- "oscilar" --------------------------------------------------------------------------------

inline constexpr int LargoVentanaOscilar = 5;

// Two windows of at most five entries: the values and their times.
struct TVentanasOscilar {
    std::array<double, LargoVentanaOscilar> Valores{}, Tiempos{};
    int N = 0;
};
void VaciarVentanas(TVentanasOscilar& v);
// Appends a value and its time; a full window first drops its oldest entry.
void EmpujarVentana(TVentanasOscilar& v, double valor, double tiempo);
double MediaVentana(const TVentanasOscilar& v);            // 0 when empty
double MediaTiemposVentana(const TVentanasOscilar& v);     // 0 when empty
double VariacionMediaVentana(const TVentanasOscilar& v);   // 0 with fewer than two
// True when the window is empty or 0 < t - its last time <= limite (days).
bool ContinuaVentana(const TVentanasOscilar& v, double limite, double t);
bool VentanaLlena(const TVentanasOscilar& v);

// "%4d%2d%2d %2d%2d": year, month, day, hour, minute of a day number.
std::string FechaCompacta(double dia);

// Appends to `salida` the five-minute blocks of one observatory text.
void OscilarTexto(std::string_view texto, std::string& salida);
// The same on a file (a path).
void OscilarArchivo(const std::string& ruta, std::string& salida);
// Every file of the data folder matching `mascara` (reduced to a bare
// pattern), in name order (at most 300), into `salida` reduced to a bare name
// in the working folder. Throws std::runtime_error when it cannot be written.
void OscilarArchivos(const std::string& mascara, const std::string& salida);
