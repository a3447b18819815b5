// The pattern bench behind the window "Miscelánea de Gráficos": a picture
// computed pixel by pixel from one of nine generators (Voronoi, harmonic
// cells, the lobed ring, the light test and the spiral scale), painted on a
// canvas and written whole as an uncompressed 24-bit image file.
//
// One pattern state for the program (the last chosen item) and one drawing
// record (the seeds of the drawing under way), shared by the generators.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/lienzo.h"

// ---- Pattern state ---------------------------------------------------------------------

struct TEstadoPatron {
    std::string Letra = "l";         // v, a, k, l, s
    char EstiloPixel = 'c';          // 'c' as is, 'p' polar
    char EstiloSemilla = 'i';        // 'c' as placed, 'i' rectangle to disc
    bool DistanciaPonderada = false; // squared distances times the seed's number
};
extern TEstadoPatron EstadoPatron;

// The nine items of the window, in order.
extern const std::array<const char*, 9> ItemsPatron;

// Sets the pattern state from an item text and gives its default size; when
// `areaDibujo` comes back true the size is the window's drawable area (the
// Voronoi items) and `ancho`, `alto` are left 0.
void ElegirGraficoPatron(const std::string& texto, int& ancho, int& alto, bool& areaDibujo);

// ---- Drawing record --------------------------------------------------------------------

inline constexpr int MaxSemillas = 200;

struct TRegistroPatron {
    int W = 0, H = 0;      // image size
    int cx = 0, cy = 0;    // W div 2, H div 2
    int Cuenta = 0;        // seeds in use (from 1; the light test also uses 0)
    int Segunda = 0;       // largest seed number, for the Voronoi hues
    // Seed x, y and number (ring radius, half-width and harmonic for the
    // ring patterns) and a one-byte mark; index 0 .. 200.
    std::array<std::int32_t, MaxSemillas + 1> X{}, Y{}, N{};
    std::array<std::uint8_t, MaxSemillas + 1> Marca{};
    // The fixed text settings of the ring patterns.
    std::string EtiquetaAnillo = "c";
    std::string MarcaAnillo = "f";
    Lienzo* Destino = nullptr;  // where seed labels are written
};
extern TRegistroPatron RegistroPatron;

// The fixed settings the generators read, the same at every drawing.
void RestablecerAjustesPatron();

// ---- Image file ------------------------------------------------------------------------

// The 18-byte header of an uncompressed 24-bit TGA image of w x h pixels,
// rows stored top row first (descriptor 0x20).
std::array<std::uint8_t, 18> CabeceraTga(int w, int h);
// The 26-byte closing signature written after the pixels (no extension area,
// no developer directory, "TRUEVISION-XFILE." and a zero byte): without it
// many viewers refuse the file.
std::array<std::uint8_t, 26> PieTga();

// ---- Drawing -----------------------------------------------------------------------

// The seeds (or scene) of the chosen generator for a W x H image; seed labels
// go to `lienzo` when given.
void PrepararSemillas(int W, int H, Lienzo* lienzo);

// The colour of pixel (x, y) for the chosen generator, also split in bytes.
TColor ColorDePixel(int x, int y, int& rojo, int& verde, int& azul);

// The 2 x 2 seed squares (none for the ring and light patterns); frees the
// spiral's glyphs.
void MarcarSemillas(Lienzo& lienzo);

// One drawing: the settings reset, the image file `archivo` written whole
// (W x H pixels), the picture painted on `lienzo` at (x + desplazamientoX, y)
// where x + desplazamientoX <= maxX and y <= maxY, the row counter at (10, 10),
// the seeds marked. `trasFila` (when given) runs after every row, for the
// window to show the progress. The folder of the file must exist; the file is
// written through a temporary and replaces the old one only when whole.
// Throws std::runtime_error with a Spanish message when the file cannot be
// written; what was painted stays.
void TrazarImagen(const std::filesystem::path& archivo, int W, int H, Lienzo& lienzo, int desplazamientoX,
                  int maxX, int maxY, const std::function<void(int fila)>& trasFila = {});

// Where the window writes its picture: "pixies.tga" in the folder "zezuruv2"
// under the working folder, created when missing.
std::filesystem::path RutaImagenPatron();
