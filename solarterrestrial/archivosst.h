// Small helpers shared by the files of this library: fixed-width number
// formatting and reading and writing whole files in the working folder, with
// Spanish messages when a file cannot be read or written.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "foundations/formato.h"
#include "platform/archivos.h"

namespace st {

// printf-style formatting, shared with the rest of the program.
using ::Fmt;

// The data folder (CarpetaDatos), or the working folder while none is set.
fs::path CarpetaDeDatos();
// The path of a file of the working folder, found regardless of letter case.
fs::path RutaTrabajo(const std::string& nombre);
bool ExisteEnTrabajo(const std::string& nombre);
// Reads a whole file of the working folder; throws std::runtime_error with a
// Spanish message when it cannot be read.
std::string LeerTrabajo(const std::string& nombre);
// Writes a whole file of the working folder (through a temporary); throws
// std::runtime_error when it cannot be written.
void GuardarTrabajo(const std::string& nombre, std::string_view texto);
// Closes a writer; throws std::runtime_error naming the file when it failed.
void CerrarOFallar(EscritorTexto& escritor, const std::string& nombre);

// The text of `linea` from column `desde` (from 1), `largo` characters, cut
// at the end of the line (empty past it).
std::string_view Columnas(std::string_view linea, std::size_t desde, std::size_t largo);

// Number fields of the data files this library reads. A field is its text
// less the outer blanks, read with the number syntax of TextoAReal ("12",
// "-0.5", "1e3"). Each reader returns false, leaving the value as it was,
// when the field is empty or anything other than a number.
bool RealDeCampo(std::string_view campo, double& v);
// A whole number that fits 32 bits ("12", "-3", "12.0"); "12.5" is no whole number.
bool EnteroDeCampo(std::string_view campo, int& v);
// The same on columns desde..desde+largo-1 (from 1) of a line.
bool RealEnColumnas(std::string_view linea, std::size_t desde, std::size_t largo, double& v);
bool EnteroEnColumnas(std::string_view linea, std::size_t desde, std::size_t largo, int& v);
// The first `n` numbers of a text, separated by blanks or tabs (more may
// follow); false when fewer than `n` numbers open it.
bool LeerNumeros(std::string_view texto, double* v, int n);

}  // namespace st
