// The solar-system scene: the bodies along their paths over the ephemeris
// range as ray-tracer spheres in "solaris.ryt" and as patch spheres in
// "surf.ptc", with the ecliptic ring and plane, cones and planes for the
// Earth and Sun and optional ribbons from the Earth; a table of planet
// constants "tabla.zil" and the small helix scene "helix.ryt" / "zil.ptc".
// Nothing is drawn on the page.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "foundations/vectores.h"

class TCarta;

// Cut height below which patch spheres are written in cyan; 0 at start and
// at the start of each run.
extern double AlturaCorteSolar;

// The pole axis: normalised cross product of the directions (0, 0) and
// (latitude -23.75, longitude 90).
TVector3 EjePolarSolar();

// The 20 triangles of "bucky.ptc" (three lines skipped, then three vertices
// of three reals each); throws std::runtime_error (Spanish) when the file is
// missing or short.
std::vector<std::array<TVector3, 3>> LeerEsferaUnidad(const std::string& archivo = "bucky.ptc");

// Bounds of one run, so that a fine step or a high age cannot freeze the
// program or fill the disk: the positions computed (dates x bodies of the
// range, about 7 s at the bound) and the patches of "surf.ptc" (a body's
// sphere at the age's level, ribbons and the ecliptic ring), as many as the
// viewer reads in a file of LimiteArchivoParches bytes when each is as wide
// as BytesParcheSolar.
inline constexpr long long LimiteSolarPosiciones = 1000000;
long long LimiteSolarParches();

// The widest patch of "surf.ptc": the name " :ball" (8 bytes with its line
// end), two colour lines of 16 and three vertex lines of three numbers of up
// to 13 characters (43 bytes; Pluto's distance in thousandths of the unit
// with "realsize" takes 13). A run whose coordinates are wider still (a far
// "translate") is stopped when the file passes the bound, the old files kept.
inline constexpr long long BytesParcheSolar = 169;

// Only chart 1's latitude is read (none: 0). Throws std::runtime_error
// (Spanish) on a file that cannot be read or written, on a range past the
// bounds above (before any file is written), on a "surf.ptc" that grows past
// the viewer's bound and when the progress window's "Cancelar" stops the run
// (in each case the files of an earlier run are left whole).
void EscribirEscenaSolar(std::span<TCarta* const> cartas);
void EscribirEscenaSolar(double latitudCarta1, double diaActual);
void EscribirTablaPlanetas(const std::string& archivo);
void EscribirEscenaHelice();
