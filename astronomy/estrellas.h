// Fixed stars of the star model: the parser of one model line into a
// TEstrellaFija record (the table itself lives in foundations/tablascompartidas.h),
// the keys under which a mansion list names a star, the star point code, the
// position of a star in a chart and the display rules of star codes.
//
// A star is named in point codes by "*" followed by two bytes, the low and the
// high byte of its index (from 1) in TablaEstrellas.
#pragma once

#include <cstdint>
#include <string>

#include "foundations/tablascompartidas.h"

// Name of the star-model file; "starsNEW.mod" after IniciarCatalogosEstrellas.
extern std::string ArchivoEstrellas;

// The J2000 obliquity (degrees) the star readers convert with.
inline constexpr double OblicuidadEstrellas = 23.43929;

// Parses one model line "id;name;coord1;coord2;class;mag;ref;colour1;colour2;epoch"
// into `e` (the mansion fields and colours are left alone) and returns the two
// colour texts. Coordinates: field 4 beginning with "b" gives an ecliptic
// longitude "15 TA 47" and latitude "16 S 02"; with "r" a right ascension in
// hours and a declination "d:m:s", converted at 23.43929 degrees; otherwise a
// longitude and a declination "16 S 02" (the latitude is found by iteration).
// Sets OblicuidadVigente to 23.43929 and leaves it so. False only for an
// empty line.
bool LeerCatalogoEstrellas(const std::string& linea, TEstrellaFija& e, std::string& color1,
                           std::string& color2);

// Ecliptic latitude (degrees) at which the ecliptic longitude `longitud` has
// the declination `declinacion` (degrees), at obliquity 23.43929: steps of
// 2/3 of the declination error from latitude 0 until the error is below
// 0.001 degree, at most 30 steps.
double LatitudDeDeclinacion(double longitud, double declinacion);

// Designation and constellation, cut to 7, folded to capitals without accents ("58ORI").
std::string NombreEstrellaBayer(const TEstrellaFija& e);
// Alternative designation (always empty) and folded constellation ("ORI").
std::string NombreEstrellaAlternativo(const TEstrellaFija& e);

// "*" + low byte + high byte of the index (1..MaxEstrellas).
std::string CodigoDeEstrella(int indice);
// The index in the second and third byte of a star code, 0 when the code is
// shorter than three characters or does not begin with "*".
int IndiceDeCodigoEstrella(const std::string& codigo);
// The name of the star of the code; empty when the index is not a loaded star.
std::string NombreEstrellaDeCodigo(const std::string& codigo);

// Position of a star in a chart whose sidereal offset is `ayanamsaCarta`:
// longitude NormalizarGrados(ayanamsaCarta + Longitud - AyanamsaEpoca), the
// catalogued latitude (precession moves the longitude only).
void PosicionEstrella(const TEstrellaFija& e, double ayanamsaCarta, double& longitud, double& latitud);

// Whether a star code shows the star under the display limits: hidden when
// |Latitud| > LimiteLatitudEstrellas or Magnitud > LimiteMagnitudEstrellas, or
// when SeleccionEstrellas holds no "/", is longer than 2 characters and does
// not contain the star's constellation. With "/zm" in SeleccionEstrellas only
// membership in the active mansion catalogue (slot 1) counts.
bool EstrellaVisible(const TEstrellaFija& e);
