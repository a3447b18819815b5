/*
 * Holds complex grids as separately allocated rows and uses them both for an in-place 2-D Fourier
 * transform and as the colour planes of an image. A grid must be reserved before it is filled.
 * Image bytes go into the planes first and the size is set last, so a size of 0 tells the colour
 * lookup there is nothing to sample. Topography turns one of three file forms into 64,800
 * elevations, then into the classes that the colour rule reads. Loading one form may write
 * another, so a later run can take a different branch.
 */
#include "signal/rejilla.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <stdexcept>

#include "foundations/estadoinicial.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

namespace {

[[noreturn]] void IndiceFuera(int i, int j) {
    throw std::out_of_range("Índice de rejilla fuera de 0..511: ["_cp + std::to_string(i) + "][" +
                            std::to_string(j) + "]");
}

// Clearing the lowest set bit leaves 0 only when there was a single one: 8 & 7 = 0, but 12 & 11 =
// 8. Zero would pass the bit test, hence n > 0; 1 is accepted.
bool EsPotenciaDeDos(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

TComplejo& TRejillaCompleja::operator()(int i, int j) {
    // The range tests must come before Filas[i], which is itself unchecked. With no rows reserved
    // the size is 0, so any i ends in the throw.
    if (i < 0 || i >= static_cast<int>(Filas.size()) || j < 0 || j >= LadoRejilla || !Filas[i]) IndiceFuera(i, j);
    return (*Filas[static_cast<std::size_t>(i)])[static_cast<std::size_t>(j)];
}

const TComplejo& TRejillaCompleja::operator()(int i, int j) const {
    // Dropping const is harmless here because the other overload only checks and returns a
    // reference; the result becomes const again on return.
    return const_cast<TRejillaCompleja&>(*this)(i, j);
}

void ReservarRejillaCompleja(TRejillaCompleja& filas) {
    // Reserving again destroys the old rows, so references into them become invalid and the
    // contents start from zero.
    filas.Filas.clear();
    filas.Filas.reserve(LadoRejilla);
    for (int i = 0; i < LadoRejilla; ++i) filas.Filas.push_back(std::make_unique<TFilaCompleja>());
}

void LiberarRejillaCompleja(TRejillaCompleja& filas) {
    filas.Filas.clear();
    filas.Filas.shrink_to_fit();
}

void TransformarFourier2D(TRejillaCompleja& rejilla, int nFilas, int nColumnas, int signo) {
    if (!EsPotenciaDeDos(nFilas) || !EsPotenciaDeDos(nColumnas) || nFilas > LadoRejilla || nColumnas > LadoRejilla)
        throw std::out_of_range("Transformada 2-D: filas y columnas ("_cp + std::to_string(nFilas) + " x " +
                                std::to_string(nColumnas) + ") deben ser potencias de 2 hasta 512");
    // Both corners are inside the grid; check once, then address unchecked.
    rejilla(nFilas - 1, nColumnas - 1);
    // log2 of nColumnas, so a shift and a mask can replace the division and remainder by C.
    const int desplazamiento = std::countr_zero(static_cast<unsigned>(nColumnas));
    std::vector<float*> filas(static_cast<std::size_t>(nFilas));
    // Each row is a separate allocation, so one base pointer per row is kept. Addressing it as
    // floats requires Re and Im to lie side by side, Re first.
    for (int i = 0; i < nFilas; ++i) filas[i] = &(*rejilla.Filas[i])[0].Re;
    // 1-based real position p: complex point c = (p - 1) / 2 at [c div C][c mod C].
    auto d = [&](int p) -> float& {
        // With 8 columns, p = 21 gives c = 10, which is row 1, column 2, real part; p = 22 is its
        // imaginary part.
        const int c = (p - 1) >> 1;
        return filas[c >> desplazamiento][2 * (c & (nColumnas - 1)) + ((p - 1) & 1)];
    };
    const int ntot = nFilas * nColumnas;
    int nprev = 1;
    // The first pass has nprev = 1 and transforms along each row; the second has nprev = nColumnas
    // and transforms down the columns. Within a pass, ip1 is the step between neighbouring points
    // of the axis, ip2 the length of one full block and ip3 the end of the data, all in floats.
    for (int n : {nColumnas, nFilas}) {
        const int nrem = ntot / (n * nprev);
        const int ip1 = 2 * nprev;
        const int ip2 = ip1 * n;
        const int ip3 = ip2 * nrem;
        // r is the bit-reversed partner of i2, also 1-based. For n = 8 in the first pass it runs
        // 1, 9, 5, 13, 3, 11, 7, 15.
        int r = 1;
        for (int i2 = 1; i2 <= ip2; i2 += ip1) {
            // Swapping only when i2 < r exchanges each pair once; without the test the second
            // visit would undo the first.
            if (i2 < r) {
                for (int i1 = i2; i1 <= i2 + ip1 - 2; i1 += 2)
                    for (int i3 = i1; i3 <= ip3; i3 += ip2) {
                        const int i3r = r + i3 - i2;
                        std::swap(d(i3), d(i3r));
                        std::swap(d(i3 + 1), d(i3r + 1));
                    }
            }
            int b = ip2 / 2;
            // Adds one to r with the carry running from the top bit down: set bits are cleared
            // until a clear one is found, which is then set.
            while (b >= ip1 && r > b) {
                r -= b;
                b /= 2;
            }
            r += b;
        }
        int ifp1 = ip1;
        // Each round joins transforms of half-length ifp1 into ones of length ifp2, until the
        // block spans the whole axis.
        while (ifp1 < ip2) {
            const int ifp2 = 2 * ifp1;
            const double theta = signo * 6.28318530717959 / (ifp2 / ip1);
            const double wtemp = std::sin(0.5 * theta);
            // This is cos(theta) - 1 written as -2 sin²(theta / 2), which keeps its precision when
            // theta is small.
            const double wpr = -2.0 * wtemp * wtemp;
            const double wpi = std::sin(theta);
            double wr = 1.0;
            double wi = 0.0;
            for (int i3 = 1; i3 <= ifp1; i3 += ip1) {
                for (int i1 = i3; i1 <= i3 + ip1 - 2; i1 += 2)
                    for (int i2 = i1; i2 <= ip3; i2 += ifp2) {
                        const int k1 = i2;
                        const int k2 = k1 + ifp1;
                        const double tr = wr * d(k2) - wi * d(k2 + 1);
                        const double ti = wr * d(k2 + 1) + wi * d(k2);
                        // The k2 point is written first because both results need the old value at
                        // k1; tr and ti already hold the rotated k2.
                        d(k2) = static_cast<float>(d(k1) - tr);
                        d(k2 + 1) = static_cast<float>(d(k1 + 1) - ti);
                        d(k1) = static_cast<float>(d(k1) + tr);
                        d(k1 + 1) = static_cast<float>(d(k1 + 1) + ti);
                    }
                // The line for wi needs wr from before the update. The factor is advanced in
                // double, although the points are stored as float, to limit the error built up
                // over the steps.
                const double wt = wr;
                wr = wr + wr * wpr - wi * wpi;
                wi = wi + wi * wpr + wt * wpi;
            }
            ifp1 = ifp2;
        }
        nprev *= n;
    }
    // A round trip multiplies by ntot, which the two scales cancel: for 4 x 4, 0.125 * 16 * 0.5 =
    // 1.
    const double escala = signo == 1 ? 2.0 / ntot : 0.5;
    for (int i = 0; i < nFilas; ++i)
        for (int j = 0; j < nColumnas; ++j) {
            TComplejo& z = (*rejilla.Filas[i])[j];
            z.Re = static_cast<float>(z.Re * escala);
            z.Im = static_cast<float>(z.Im * escala);
        }
}

// ---- TGA images --------------------------------------------------------------------------

void LeerTGADeBytes(std::string_view bytes, TRejillaCompleja& planoR, TRejillaCompleja& planoG,
                    TRejillaCompleja& planoB, int& ancho, int& alto) {
    // Zeroed first and set only after the pixels are stored, so a throw leaves the size at 0 x 0.
    ancho = alto = 0;
    if (bytes.size() < 18) throw std::runtime_error("Imagen TGA incompleta: falta la cabecera"_cp);
    // Plain char may be signed; without the cast, bytes from 128 up could turn negative.
    auto u8 = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const int w = u8(12) + 256 * u8(13);
    const int h = u8(14) + 256 * u8(15);
    if (w < 1 || h < 1 || w > LadoMaximoImagen || h > LadoMaximoImagen)
        throw std::runtime_error("Imagen TGA de "_cp + std::to_string(w) + " x " + std::to_string(h) +
                                 ": el ancho y el alto deben estar entre 1 y 512"_cp);
    // Integer division drops a trailing partial pixel: 25 bytes leave 7 after the header, hence 2
    // pixels. Points with no pixel data keep what the planes already held.
    const std::size_t disponibles = (bytes.size() - 18) / 3;
    const std::size_t pixeles = std::min(disponibles, static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::size_t c = 0; c < pixeles; ++c) {
        // The image column is the grid's first index. With w = 4, pixel 6 goes to (2, 1) and its
        // bytes start at 36.
        const int x = static_cast<int>(c % static_cast<std::size_t>(w));
        const int y = static_cast<int>(c / static_cast<std::size_t>(w));
        const std::size_t p = 18 + 3 * c;
        planoB(x, y) = {static_cast<float>(u8(p)), 0.0f};
        planoG(x, y) = {static_cast<float>(u8(p + 1)), 0.0f};
        planoR(x, y) = {static_cast<float>(u8(p + 2)), 0.0f};
    }
    ancho = w;
    alto = h;
}

void LeerArchivoTGA(TRejillaCompleja& planoR, TRejillaCompleja& planoG, TRejillaCompleja& planoB,
                    const std::string& archivo, int& ancho, int& alto) {
    ancho = alto = 0;
    const std::string nombre = NombreSeguro(archivo);
    if (nombre.empty()) return;
    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), nombre);
    if (!fs::is_regular_file(ruta)) return;
    std::string bytes;
    if (!LeerArchivo(ruta, bytes)) throw std::runtime_error("No se puede leer " + nombre);
    LeerTGADeBytes(bytes, planoR, planoG, planoB, ancho, alto);
}

void CargarImagenTGA(const std::string& archivo, TImagenRGB& imagen) {
    // The planes must exist before reading, since pixel writes are bounds-checked. If the file is
    // missing they stay allocated with a size of 0 x 0.
    ReservarRejillaCompleja(imagen.PlanoR);
    ReservarRejillaCompleja(imagen.PlanoG);
    ReservarRejillaCompleja(imagen.PlanoB);
    LeerArchivoTGA(imagen.PlanoR, imagen.PlanoG, imagen.PlanoB, archivo, imagen.Ancho, imagen.Alto);
}

void ColorDeImagen(const TImagenRGB& imagen, double u, double v, int& r, int& g, int& b) {
    if (imagen.Ancho <= 0 || imagen.Alto <= 0) {
        r = g = b = 255;
        return;
    }
    // Slightly negative coordinates stay in the first column or row.
    const int columna = std::clamp(static_cast<int>(std::trunc(imagen.Ancho * u)) + 1, 1, imagen.Ancho);
    // Works 1-based and subtracts 1 on access. For Alto = 4, v = 0.5 gives row 3, index 2; v = 1
    // gives 5, held at 4, index 3.
    const int fila = std::clamp(static_cast<int>(std::trunc(imagen.Alto * v)) + 1, 1, imagen.Alto);
    r = static_cast<int>(std::trunc(imagen.PlanoR(columna - 1, fila - 1).Re));
    g = static_cast<int>(std::trunc(imagen.PlanoG(columna - 1, fila - 1).Re));
    b = static_cast<int>(std::trunc(imagen.PlanoB(columna - 1, fila - 1).Re));
}

void LiberarImagen(TImagenRGB& imagen) {
    LiberarRejillaCompleja(imagen.PlanoB);
    LiberarRejillaCompleja(imagen.PlanoG);
    LiberarRejillaCompleja(imagen.PlanoR);
    // The zero size makes ColorDeImagen answer white instead of reaching for the freed rows.
    imagen.Ancho = imagen.Alto = 0;
}

// ---- Topography --------------------------------------------------------------------------

std::int8_t ClaseElevacion(double e) {
    // Land starts at class 1 and sea at 0: 50 gives 1, 100 gives 2, -99 gives 0 and -250 gives -2.
    const double c = e > 0 ? std::trunc(e / 100.0) + 1.0 : -std::trunc(std::fabs(e) / 100.0);
    // Clamping before the cast keeps high values in range: 20000 m would be class 201 and is held
    // at 127.
    return static_cast<std::int8_t>(std::clamp(c, -128.0, 127.0));
}

namespace {
[[noreturn]] void TopografiaCorta(const char* archivo, std::size_t n) {
    throw std::runtime_error(std::string(archivo) + ": " + std::to_string(n) +
                             " valores; hacen falta 64800"_cp);
}

bool EnteroDeTexto(std::string_view t, long long& v) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    // std::from_chars accepts a minus sign but not a plus, so the plus is removed by hand.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be consumed, so "12a" fails, as does a number too large for long long.
    // Use v only when the result is true.
    return ec == std::errc() && p == t.data() + t.size();
}

std::int32_t Acotar32(double x) {
    return static_cast<std::int32_t>(std::clamp(x, -2147483648.0, 2147483647.0));
}
}  // namespace

std::vector<std::int32_t> ElevacionesDeTop(std::string_view bytes) {
    if (bytes.size() < 4u * ValoresTopografia) TopografiaCorta("topo.top", bytes.size() / 4);
    std::vector<std::int32_t> e(ValoresTopografia);
    for (int k = 0; k < ValoresTopografia; ++k) {
        std::uint32_t v = 0;
        // Builds the value from the highest byte down, whatever the byte order of the machine: 9C
        // FF FF FF becomes 0xFFFFFF9C, that is -100.
        for (int b = 3; b >= 0; --b) v = (v << 8) | static_cast<unsigned char>(bytes[4 * k + b]);
        e[k] = static_cast<std::int32_t>(v);
    }
    return e;
}

std::vector<std::int32_t> ElevacionesDeInt(std::string_view texto) {
    std::vector<std::int32_t> e;
    e.reserve(ValoresTopografia);
    for (const std::string& linea : DividirLineas(texto)) {
        // Stops once the grid's worth is read, so later lines are not even parsed.
        if (static_cast<int>(e.size()) == ValoresTopografia) break;
        long long v = 0;
        // A blank line is an error too. Every earlier line gave one value, so the size plus one is
        // the line number.
        if (!EnteroDeTexto(linea, v))
            throw std::runtime_error("topo.int: la línea "_cp + std::to_string(e.size() + 1) +
                                     " no es un número entero"_cp);
        e.push_back(Acotar32(static_cast<double>(v)));
    }
    if (static_cast<int>(e.size()) < ValoresTopografia) TopografiaCorta("topo.int", e.size());
    return e;
}

std::vector<std::int32_t> ElevacionesDeTxt(std::string_view bytes) {
    if (bytes.size() < 9u * ValoresTopografia) TopografiaCorta("topo.txt", bytes.size() / 9);
    std::vector<std::int32_t> e(ValoresTopografia);
    for (int k = 0; k < ValoresTopografia; ++k) {
        // The ninth byte of a record is skipped unread, but the size check above counts it for the
        // last record too.
        std::string campo(bytes.substr(9u * k, 8));
        const auto ini = campo.find_first_not_of(' ');
        const auto fin = campo.find_last_not_of(' ');
        double v = 0.0;
        if (ini != std::string::npos) {
            const std::string t = campo.substr(ini, fin - ini + 1);
            char* final = nullptr;
            const double x = std::strtod(t.c_str(), &final);
            // A field that is blank, not fully numeric or not finite counts as 0, unlike topo.int,
            // where a bad line throws. Keeping NaN out also matters to Acotar32, whose clamp would
            // not catch it.
            if (final == t.c_str() + t.size() && std::isfinite(x)) v = x;
        }
        // In the default rounding mode halves go to the even integer, so -12.5 becomes -12.
        e[k] = Acotar32(std::nearbyint(v));
    }
    return e;
}

void TopografiaDeElevaciones(const std::vector<std::int32_t>& e, TTopografia& grid) {
    if (static_cast<int>(e.size()) < ValoresTopografia) TopografiaCorta("topografía"_cp, e.size());
    // Longitude-major order: column 2, row 5 is element 2 * 180 + 5 = 365.
    for (int i = 0; i < ColumnasTopografia; ++i)
        for (int j = 0; j < FilasTopografia; ++j) grid[i][j] = ClaseElevacion(e[i * FilasTopografia + j]);
}

// Fills in classes directly, without ClaseElevacion. The pattern repeats every 60 columns and
// every 30 rows; at i = 0, j = 7 it gives trunc(63.6) = 63.
void RelieveSintetico(TTopografia& grid) {
    for (int i = 0; i < ColumnasTopografia; ++i)
        for (int j = 0; j < FilasTopografia; ++j)
            grid[i][j] = static_cast<std::int8_t>(std::trunc(64.0 * std::cos(2 * std::numbers::pi * i / 60.0) *
                                                             std::sin(2 * std::numbers::pi * j / 30.0)));
}

void LeerTopografia(TTopografia& grid) {
    const fs::path carpeta = CarpetaTrabajo();
    const fs::path top = BuscarArchivo(carpeta, "topo.top");
    const fs::path entero = BuscarArchivo(carpeta, "topo.int");
    const fs::path txt = BuscarArchivo(carpeta, "topo.txt");
    auto leer = [](const fs::path& ruta) {
        std::string bytes;
        if (!LeerArchivo(ruta, bytes)) throw std::runtime_error("No se puede leer " + RutaA1252(ruta.filename()));
        return bytes;
    };
    if (fs::is_regular_file(top)) {
        const std::vector<std::int32_t> e = ElevacionesDeTop(leer(top));
        // An existing topo.int is left as it is and not compared, so topo.top wins whenever both
        // are present.
        if (!fs::is_regular_file(entero)) {
            std::string texto;
            texto.reserve(7u * ValoresTopografia);
            char linea[24];
            for (std::int32_t v : e) {
                // Five is a minimum width: a longer number widens its line, and even the longest
                // 32-bit value fits the buffer.
                std::snprintf(linea, sizeof linea, "%5d\r\n", static_cast<int>(v));
                texto += linea;
            }
            if (!EscribirArchivoSeguro(entero, texto)) throw std::runtime_error("No se puede escribir topo.int");
        }
        TopografiaDeElevaciones(e, grid);
        return;
    }
    const bool hayInt = fs::is_regular_file(entero);
    if (!hayInt && !fs::is_regular_file(txt)) {
        RelieveSintetico(grid);
        return;
    }
    const std::vector<std::int32_t> e = hayInt ? ElevacionesDeInt(leer(entero)) : ElevacionesDeTxt(leer(txt));
    // Stores the elevations, not the classes, low byte first as ElevacionesDeTop expects. From
    // then on topo.top is the file read, so edits to topo.int have no effect while it exists.
    std::string bytes(4u * ValoresTopografia, '\0');
    for (int k = 0; k < ValoresTopografia; ++k) {
        const auto v = static_cast<std::uint32_t>(e[k]);
        for (int b = 0; b < 4; ++b) bytes[4 * k + b] = static_cast<char>((v >> (8 * b)) & 0xFF);
    }
    if (!EscribirArchivoSeguro(top, bytes)) throw std::runtime_error("No se puede escribir topo.top");
    // The grid is filled only after the write succeeds; a failed write throws with the grid
    // unchanged.
    TopografiaDeElevaciones(e, grid);
}

void ColorDeTopografia(const TTopografia* grid, double u, double v, int& r, int& g, int& b) {
    if (!grid) {
        r = g = b = 255;
        return;
    }
    // u = 1 would give column 360 and is held at 359; coordinates outside 0..1 stick to the edge
    // and do not wrap around.
    const int columna = std::clamp(static_cast<int>(std::trunc(360.0 * u)), 0, 359);
    const int fila = std::clamp(static_cast<int>(std::trunc(180.0 * v)), 0, 179);
    const int c = (*grid)[columna][fila];
    // In metres, the class limits 6, 12 and 18 mean land below 600, 1200 and 1800; higher ground
    // is white.
    if (c <= 0) {
        r = 64, g = 127, b = 255;
    } else if (c <= 6) {
        r = 127, g = 255, b = 127;
    } else if (c <= 12) {
        r = 255, g = 224, b = 64;
    } else if (c <= 18) {
        r = 255, g = 127, b = 0;
    } else {
        r = g = b = 255;
    }
    if (fila == 89 || fila == 90) {
        r = g = b = 255;
    } else if (fila == 88 || fila == 91) {
        // Halves the distance to white in each channel: sea blue 64, 127, 255 becomes 160, 191,
        // 255.
        r = 255 - (255 - r) / 2;
        g = 255 - (255 - g) / 2;
        b = 255 - (255 - b) / 2;
    }
}
