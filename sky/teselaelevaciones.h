// The elevation tile of the "visibles" element with "elevations": the
// north-western part of one tile of a 30-arc-second world elevation model
// (6000 rows of 4800 big-endian 16-bit samples, north row and west sample
// first, -9999 for a missing sample) drawn one pixel per sample, coloured by
// elevation bands, at three times the scale at which the whole tile would
// fit the box. Each row read is logged in "merde.map".
#pragma once

#include <filesystem>
#include <istream>
#include <string>

#include "platform/lienzo.h"

struct TDispositivo;

inline constexpr int MuestrasFilaTesela = 4800;
inline constexpr int FilasTesela = 6000;
inline constexpr int BytesFilaTesela = 2 * MuestrasFilaTesela;

// The colour of an elevation in metres (before ColorDeDispositivo for the
// four soft bands; pure red and magenta as they stand).
TColor ColorDeElevacion(int metros);

// Pixels per sample for a box: 3 * alto / 6000 when the box is wider than
// the tile's proportion, else 3 * ancho / 4800.
double EscalaTesela(int ancho, int alto);

// The drawing from a stream of rows: reads at most 3000 whole rows, draws
// those that fall in the box on the device's canvas (when it has one) and
// returns the row log, one CR LF line per row read.
std::string DibujarFilasTesela(std::istream& entrada, TDispositivo& dispositivo, int izquierda, int arriba,
                               int ancho, int alto);

// Draws folder/nombre+extDatos (the header folder/nombre+extCabecera must
// exist, it is not read) into the box and rewrites "merde.map" in the working
// folder. Nothing happens when either file is missing; a short data file ends
// at its last whole row. Throws std::runtime_error when the log cannot be written.
void DibujarTeselaElevaciones(const std::filesystem::path& carpeta, const std::string& nombre,
                              const std::string& extDatos, const std::string& extCabecera, TDispositivo& dispositivo,
                              int izquierda, int arriba, int ancho, int alto);
