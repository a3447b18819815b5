// Sources of the wave analysis that read index and sunspot files from the
// working folder: 3-hourly Kp or Ap ("kpap*.kpa"), hourly Dst ("dstp*.dst"),
// hourly solar-wind speed ("om*.hwn"), daily sunspot numbers ("DAYSSN2.DAT")
// and monthly ones ("MONTSN.TXT"). Each works on the context of the load in
// progress (ContextoOndas) and sets the module state of fuentesondas.h.
// Samples never pass the buffer's capacity: a longer request is cut and the
// context marks the series as cut.
#pragma once

#include <string>

// Pattern sources: every matching file, in name order; `muestras` samples
// (times r) from day `inicio`. r is 1, 4 or 8 samples a day.
void CargarSerieKpAp(int r, int muestras, double inicio);
void CargarSerieDst(int r, int muestras, double inicio);
void CargarSerieViento(int r, int muestras, double inicio);
// One file's lines (bytes in memory), for the pattern sources; `nombre` is the
// file name whose years decide whether it is read. Return false when the file
// lies outside the wanted period.
bool LeerArchivoKpAp(const std::string& nombre, const std::string& texto, int r, int muestras, double inicio);
bool LeerArchivoDst(const std::string& nombre, const std::string& texto, int r, int muestras, double inicio);
bool LeerArchivoViento(const std::string& nombre, const std::string& texto, int r, int muestras, double inicio);

// Fixed-name sources; a missing file, or one with no dated line, throws
// std::runtime_error naming it. A skip allowance of 0 lines or less still
// starts the daily series at the wanted day.
// `muestras` is rewritten with the delivered count when it is above 0.
void CargarManchasDiarias(int salto, int& muestras, double inicio);
void CargarManchasMensuales(int muestras, double inicio);
// The same on the file's text already in memory.
void LeerManchasDiarias(const std::string& texto, int salto, int& muestras, double inicio);
void LeerManchasMensuales(const std::string& texto, int muestras, double inicio);
