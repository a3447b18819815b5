// What the main window loads at start for the star work and its model boxes:
// the fixed-star table from the star model (with the listing "stars.zil"),
// the item lists of the model combo boxes, and the decoding of the packed
// zodiacal positions of the harmonic list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Loads the star model `archivo` (working folder only) into TablaEstrellas.
// The four mansion catalogues are reloaded first; a star stays when its raw
// line begins with "*" or a mansion catalogue lists it, up to MaxEstrellas
// stars. Every kept line is echoed to "stars.zil" after its four mansion
// numbers (each in 3 characters and a blank). A missing model leaves the
// table empty and "stars.zil" untouched. Returns false only when "stars.zil"
// could not be written (the table is loaded all the same).
bool CargarTablaEstrellas(const std::string& archivo);

// The lines of `archivo` in the data folder as the items of a model box; no
// file (or an empty one) gives the one item `defecto`, which may be empty.
void CargarListaModelos(std::vector<std::string>& items, const std::string& archivo, const std::string& defecto);

// SSDDMM (sign 1..12, degrees, minutes) in degrees: 51530 gives 135.5.
double GradosDeCodigoSigno(std::int32_t codigo);
