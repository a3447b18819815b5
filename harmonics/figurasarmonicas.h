// The plates of harmonic theory of the page keyword "correlat": orb models
// beside their spectra, orb tables in harmonic lobes, intensity and phase
// dials, the wheel of 24 rings, the harmonic families table, the spectrum of
// an aspect fraction, theosophical sums, chart-shape samples, the partile
// scale, the nonagon, the three-dimensional orb picture, and the listing
// "s97tab.txt". One figure per call, chosen by its id.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "harmonics/curvasorbe.h"

struct TDispositivo;

// The box of the figures that use one ("Families", "fase", "xfase"): x, y,
// width, height in pixels. The "correlat" handler sets it before each call.
struct TCajaFigura {
    int X = 0, Y = 0, Ancho = 440, Alto = 440;
};
extern TCajaFigura CajaFigura;
void IniciarFiguraPorDefecto();

// The fields of a phase-dial id "fase:q:first:last:a:b:c:d" (or "xfase:..."),
// each that is no integer taking its default (4, 4, 12, 1, 1, 1, 1).
struct TFiguraFase {
    bool Equis = false;  // "xfase": every multiple marked, 4 t sectors in ring t
    int Paso = 4, Primero = 4, Ultimo = 12;
    int A = 1, B = 1, C = 1, D = 1;
};
TFiguraFase LeerFiguraFase(std::string_view id);
// Radius, centre gap and band width of the dial in a box of side D0; false
// when the proportions leave no dial (a + b not above 0 or a divisor not
// above 0).
bool MedidasFiguraFase(const TFiguraFase& f, int D0, double& radio, int& hueco, int& banda);

// The answer to the fraction prompt: numerator and denominator when the
// first 12 characters hold "/" after their first (1 and 7 for a side that is
// no integer); 3 and 7 otherwise.
void LeerFraccionArmonica(std::string_view respuesta, int& numerador, int& denominador);
// Asks the user for a fraction ("1/7" offered).
void PedirFraccionArmonica(int& numerador, int& denominador);

// The ten longitudes of the sample chart of "s97tab.txt".
extern const std::array<float, 10> CartaMuestraS97;
// The 36 lines of the listing: k = 0..33, "....", k = 80.
std::vector<std::string> LineasTablaS97(CurvasModelo& modelo);
// Writes "s97tab.txt" into `carpeta`; false when it cannot be written.
bool EscribirTablaS97(CurvasModelo& modelo, const std::filesystem::path& carpeta);

// Draws the figure of `id` on the device's page (nothing for an id that
// matches none).
void DibujarFiguraArmonica(TDispositivo& d, const std::string& id);
