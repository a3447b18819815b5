// The polyhedron bounded by the face planes of a grid: every triple of planes
// is intersected, the meeting points inside all other planes become corners
// (close ones merged), each face's corners are put in ring order, the edges
// collected, and one triangle per face (corners at least 5 degrees of turn
// apart) makes the result grid, written as ".pol" with the farthest corner at
// radius 1. A report lists every step; all its lines but the corner lines
// begin with " 999.0 999.0 " so that point-list readers skip them, and it ends
// with the corners in point-list form (";latitude;longitude;").
#pragma once

#include <string>

#include "globes/rejillapoliedro.h"

// Loads `archivo` (native grid or point list, equatorial frame, no shift),
// analyses it into the report `informe` and writes the result to `nombre` + ".pol".
void AnalizarPoliedro(const std::string& archivo, const std::string& informe, const std::string& nombre);

// The analysis of the faces of `entrada` (whose distances get a random jitter
// below 5e-12 from the shared generator) into `resultado`; report and grid
// file are bare names in the working folder ("zil.pol" when `archivoPol` is
// empty). More than 600 corners or faces or 1200 edges throw
// std::out_of_range; a file that cannot be written throws std::runtime_error.
void AnalizarCarasPoliedro(TRejillaPoliedro& entrada, TRejillaPoliedro& resultado, const std::string& informe,
                           const std::string& archivoPol);

// The grid in the ".pol" format, title " ecuatorial", into the text.
std::string TextoArchivoPol(const TRejillaPoliedro& r);
// The same into a bare-named file of the working folder (std::runtime_error
// when it cannot be written).
void EscribirArchivoPol(const TRejillaPoliedro& r, const std::string& archivo);
