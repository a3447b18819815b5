// Two-dimensional data: complex grids of 512 rows of 512 points with their
// in-place 2-D FFT, uncompressed 24-bit TGA images read into three grids (one
// per colour channel), and the world topography as a 360 x 180 grid of coarse
// elevation classes with its colour rule.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "signal/fourier1d.h"

inline constexpr int LadoRejilla = 512;
using TFilaCompleja = std::array<TComplejo, LadoRejilla>;

// grid(i, j): row i, column j, both 0..511, checked (std::out_of_range); a
// grid not reserved has no rows and every access throws.
struct TRejillaCompleja {
    std::vector<std::unique_ptr<TFilaCompleja>> Filas;
    TComplejo& operator()(int i, int j);
    const TComplejo& operator()(int i, int j) const;
};

// Allocates the 512 rows (contents zero).
void ReservarRejillaCompleja(TRejillaCompleja& filas);
void LiberarRejillaCompleja(TRejillaCompleja& filas);

// In-place 2-D transform of the nFilas x nColumnas corner (powers of 2, each
// 1..512, else std::out_of_range), column index fastest; signo = 1 uses
// exp(+2 pi i (...)) and scales by 2 / (nFilas nColumnas), any other signo
// the opposite exponent and 0.5, so forward then back returns the input.
void TransformarFourier2D(TRejillaCompleja& rejilla, int nFilas, int nColumnas, int signo);

// ---- TGA images --------------------------------------------------------------------------

inline constexpr int LadoMaximoImagen = 512;

// A pixel at column x and row y (rows in file order, from the first pixel of
// the file) is plane(x, y).Re in 0..255, with Im = 0.
struct TImagenRGB {
    std::int32_t Ancho = 0;
    std::int32_t Alto = 0;
    TRejillaCompleja PlanoR;
    TRejillaCompleja PlanoG;
    TRejillaCompleja PlanoB;
};

// Reads TGA bytes into three reserved grids: 12 bytes skipped, width and
// height (16-bit little-endian), 2 bytes skipped, then blue, green, red per
// pixel. No other header field is read. Exactly width x height pixels are
// taken (fewer when the bytes end first; anything after them is ignored). A
// header shorter than 18 bytes or a width or height of 0 or above 512 throws
// std::runtime_error with a Spanish message.
void LeerTGADeBytes(std::string_view bytes, TRejillaCompleja& planoR, TRejillaCompleja& planoG,
                    TRejillaCompleja& planoB, int& ancho, int& alto);
// The same on a file of the working folder (name reduced to a bare name); a
// missing file gives ancho = alto = 0 and leaves the grids untouched.
void LeerArchivoTGA(TRejillaCompleja& planoR, TRejillaCompleja& planoG, TRejillaCompleja& planoB,
                    const std::string& archivo, int& ancho, int& alto);
// Reserves the three planes and reads the file into them.
void CargarImagenTGA(const std::string& archivo, TImagenRGB& imagen);
// Colour at fractional coordinates u (across the width) and v (down the
// rows), 0..1; white when the image is empty.
void ColorDeImagen(const TImagenRGB& imagen, double u, double v, int& r, int& g, int& b);
// Frees the planes (blue, green, red) and sets the size to 0 x 0.
void LiberarImagen(TImagenRGB& imagen);

// ---- Topography --------------------------------------------------------------------------

inline constexpr int ColumnasTopografia = 360;  // longitude, first index
inline constexpr int FilasTopografia = 180;     // latitude, second index
inline constexpr int ValoresTopografia = ColumnasTopografia * FilasTopografia;
using TTopografia = std::array<std::array<std::int8_t, FilasTopografia>, ColumnasTopografia>;

// Elevation class of e metres: trunc(e / 100) + 1 above 0 (land), -trunc(|e| / 100)
// at or below 0 (sea); held in -128..127.
std::int8_t ClaseElevacion(double e);

// Elevations in metres, longitude-major (180 latitudes per column), from the
// three file forms. Each throws std::runtime_error when fewer than 64,800
// values are there.
std::vector<std::int32_t> ElevacionesDeTop(std::string_view bytes);  // signed 32-bit little-endian
std::vector<std::int32_t> ElevacionesDeInt(std::string_view texto);  // one integer per line
std::vector<std::int32_t> ElevacionesDeTxt(std::string_view bytes);  // 9-byte records, 8 characters a number
// Classes of 64,800 elevations into the grid.
void TopografiaDeElevaciones(const std::vector<std::int32_t>& e, TTopografia& grid);
// The synthetic relief: trunc(64 cos(2 pi i / 60) sin(2 pi j / 30)).
void RelieveSintetico(TTopografia& grid);

// Fills the grid from the working folder: "topo.top" (writing "topo.int" on
// the way when it is missing); else, when neither "topo.txt" nor "topo.int"
// exists, the synthetic relief; else "topo.int" or, failing it, "topo.txt",
// writing "topo.top" from the values. Throws std::runtime_error when a file
// cannot be read or written.
void LeerTopografia(TTopografia& grid);
// Colour at fractional longitude u and latitude v (0..1), white when grid is
// null; rows 89 and 90 white, rows 88 and 91 lightened (the equator band).
void ColorDeTopografia(const TTopografia* grid, double u, double v, int& r, int& g, int& b);
