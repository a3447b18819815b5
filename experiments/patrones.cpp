/*
 * Draws the chosen pattern pixel by pixel on a canvas and writes the same picture to a TGA file.
 * ElegirGraficoPatron turns an item text into the shared EstadoPatron, whose letter selects the
 * generator. TrazarImagen then resets the ring texts, lets PrepararSemillas fill RegistroPatron,
 * asks ColorDePixel for every pixel row by row and ends with MarcarSemillas. State and record are
 * single globals read at each pixel, so neither may change while a drawing is under way.
 */
#include "experiments/patrones.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "experiments/espiral.h"
#include "experiments/semillas.h"
#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

TEstadoPatron EstadoPatron;
TRegistroPatron RegistroPatron;

// These texts double as keys: ElegirGraficoPatron recognises an item by fragments such as "voron"
// or "spira", so a reworded item must keep its fragment.
const std::array<const char*, 9> ItemsPatron = {
    "voronoi recto",          "voronoi polar",       "voronoi circular",
    "armónico recto (Tekhu)"_cp, "armónico polar (Rose)"_cp, "armónico circular (Kanji)"_cp,
    "Clavícula Armónica"_cp,     "Test (Luz Verdadera)", "Espiral"};

// Later tests override earlier ones, so the order matters: the ring, light and spiral items put
// both styles back to 'c' whatever matched before. A text that matches nothing is treated as the
// plain Voronoi item.
void ElegirGraficoPatron(const std::string& texto, int& ancho, int& alto, bool& areaDibujo) {
    auto tiene = [&](const char* fragmento) { return texto.find(fragmento) != std::string::npos; };
    std::string letra = "v";
    char pixel = 'c', semilla = 'c';
    ancho = alto = 200;
    if (tiene("voron")) letra = "v";
    if (tiene("armon") || tiene("armón"_cp)) letra = "a";
    if (tiene("circu"))
        semilla = 'i';
    else if (tiene("polar"))
        pixel = 'p';
    if (tiene("lavic") || tiene("lavíc"_cp)) letra = "k", pixel = semilla = 'c';
    if (tiene("Test ")) letra = "l", pixel = semilla = 'c';
    if (tiene("spira")) letra = "s", pixel = semilla = 'c';
    areaDibujo = false;
    if (letra == "v") {
        areaDibujo = true;
        ancho = alto = 0;
    }
    if (letra == "s") ancho = alto = 100;
    // Polar items get a fixed 360 x 360 picture, and this comes after the Voronoi case because it
    // also cancels the drawable area for "voronoi polar".
    if (pixel == 'p') {
        areaDibujo = false;
        ancho = alto = 360;
    }
    EstadoPatron.Letra = letra;
    EstadoPatron.EstiloPixel = pixel;
    EstadoPatron.EstiloSemilla = semilla;
    EstadoPatron.DistanciaPonderada = letra == "a" && pixel == 'c' && semilla == 'i';
}

// With "c" the ring gets 12 lobes and the light test 12 rays, 'c' being twelfth in the digit table
// of the seed code; "f" is not 'b', so the ring's mark is 0.
void RestablecerAjustesPatron() {
    RegistroPatron.EtiquetaAnillo = "c";
    RegistroPatron.MarcaAnillo = "f";
}

std::array<std::uint8_t, 18> CabeceraTga(int w, int h) {
    std::array<std::uint8_t, 18> c{};
    c[2] = 2;
    // Sizes are stored low byte first: a width of 360 (0x168) gives 0x68, then 0x01.
    c[12] = static_cast<std::uint8_t>(w & 0xFF);
    c[13] = static_cast<std::uint8_t>((w >> 8) & 0xFF);
    c[14] = static_cast<std::uint8_t>(h & 0xFF);
    c[15] = static_cast<std::uint8_t>((h >> 8) & 0xFF);
    c[16] = 24;
    // Rows are stored top row first: the descriptor says so, or readers turn the picture over.
    c[17] = 0x20;
    return c;
}

std::array<std::uint8_t, 26> PieTga() {
    // No extension area, no developer directory, then the signature that
    // tells readers the file follows the format's second version.
    std::array<std::uint8_t, 26> p{};
    const char firma[] = "TRUEVISION-XFILE.";
    // The 17 characters fill bytes 8 to 24; the loop leaves out the terminator because byte 25 is
    // already zero.
    for (std::size_t i = 0; i + 1 < sizeof firma; ++i) p[8 + i] = static_cast<std::uint8_t>(firma[i]);
    return p;
}

// Size and centre are stored before the generator runs, since the generators place their seeds
// from them. An unknown letter leaves the count at 0.
void PrepararSemillas(int W, int H, Lienzo* lienzo) {
    auto& r = RegistroPatron;
    r.W = W;
    r.H = H;
    r.cx = W / 2;
    r.cy = H / 2;
    r.Cuenta = r.Segunda = 0;
    r.Destino = lienzo;
    const std::string& l = EstadoPatron.Letra;
    if (l == "l")
        SemillasLuz();
    else if (l == "k")
        SemillasClavicula();
    else if (l == "a")
        SemillasArmonicas(lienzo);
    else if (l == "v")
        SemillasAleatorias(lienzo);
    else if (l == "s")
        GenerarEspiral();
    // Bends the finished seeds from the rectangle into the disc, so it has to follow the
    // generator.
    if (EstadoPatron.EstiloSemilla != 'c') TransformarSemillas();
}

TColor ColorDePixel(int x, int y, int& rojo, int& verde, int& azul) {
    const std::string& l = EstadoPatron.Letra;
    TColor c = 0;
    if (l == "s")
        c = ColorEspiral(true, x, y, rojo, verde, azul);
    else if (l == "l")
        c = ColorLuz(x, y, rojo, verde, azul);
    else if (l == "k")
        c = ColorClavicula(x, y, true);
    else if (l == "v" || l == "a")
        c = ColorCeldas(x, y);
    // The cell and ring generators return only a colour, so the three bytes are taken from it here
    // for all letters; an unknown letter gives black.
    SepararRgb(c, rojo, verde, azul);
    return c;
}

void MarcarSemillas(Lienzo& lienzo) {
    const std::string& l = EstadoPatron.Letra;
    // For these two the record holds radii, widths and directions instead of pixel positions, so
    // there is nothing to mark.
    if (l == "k" || l == "l") return;
    if (l == "s") {
        LiberarGlifos();
        return;
    }
    const auto& r = RegistroPatron;
    lienzo.Pen.Color = 0;
    lienzo.Pen.Estilo = EstiloPluma::Solida;
    lienzo.Brush.Color = 0;
    lienzo.Brush.Estilo = EstiloBrocha::Solida;
    for (int i = 1; i <= r.Cuenta; ++i) lienzo.Rectangle(r.X[i] - 1, r.Y[i] - 1, r.X[i] + 1, r.Y[i] + 1);
    lienzo.Brush.Color = 0xFFFFFF;
}

void TrazarImagen(const std::filesystem::path& archivo, int W, int H, Lienzo& lienzo, int desplazamientoX,
                  int maxX, int maxY, const std::function<void(int fila)>& trasFila) {
    RestablecerAjustesPatron();
    const std::filesystem::path temporal = archivo.string() + ".tmp";
    std::ofstream f(temporal, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("No se puede crear el archivo de imagen " + RutaA1252(archivo));
    const auto cabecera = CabeceraTga(W, H);
    f.write(reinterpret_cast<const char*>(cabecera.data()), cabecera.size());

    // The stream is closed before the removal, as an open file cannot be deleted on Windows; the
    // error code keeps a failed removal from hiding the error being reported.
    auto descartar = [&] {
        f.close();
        std::error_code ec;
        std::filesystem::remove(temporal, ec);
    };
    try {
        PrepararSemillas(W, H, &lienzo);
    } catch (...) {
        descartar();
        throw;
    }
    lienzo.Font = TFuente{};
    lienzo.Font.Nombre = "Arial";
    lienzo.Font.FijarSize(8);
    lienzo.Font.Color = 0;
    lienzo.Brush.Color = 0xFFFFFF;
    lienzo.Brush.Estilo = EstiloBrocha::Solida;

    std::vector<char> fila(std::size_t(std::max(W, 0)) * 3);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            int r, g, b;
            const TColor c = ColorDePixel(x, y, r, g, b);
            if (x + desplazamientoX <= maxX && y <= maxY) lienzo.SetPixel(x + desplazamientoX, y, c);
            // TGA pixels are stored blue, green, red.
            fila[std::size_t(x) * 3] = static_cast<char>(b);
            fila[std::size_t(x) * 3 + 1] = static_cast<char>(g);
            fila[std::size_t(x) * 3 + 2] = static_cast<char>(r);
        }
        f.write(fila.data(), static_cast<std::streamsize>(fila.size()));
        if (!f) {
            descartar();
            if (EstadoPatron.Letra == "s") LiberarGlifos();
            throw std::runtime_error("Error al escribir el archivo de imagen " + RutaA1252(archivo));
        }
        lienzo.TextOut(10, 10, std::to_string(y));
        if (trasFila) trasFila(y);
    }
    MarcarSemillas(lienzo);
    // Common viewers open the file only with the closing signature.
    const auto pie = PieTga();
    f.write(reinterpret_cast<const char*>(pie.data()), pie.size());
    f.close();
    std::error_code ec;
    // Closing flushes the last bytes, so the stream is tested only afterwards. After a failed
    // write the rename is skipped and the old picture stays; otherwise the comma runs the rename
    // first and then tests its error code.
    if (!f || (std::filesystem::rename(temporal, archivo, ec), ec)) {
        descartar();
        throw std::runtime_error("Error al escribir el archivo de imagen " + RutaA1252(archivo));
    }
}

std::filesystem::path RutaImagenPatron() {
    const std::filesystem::path carpeta = CarpetaFija("c:\\zezuruv2", true);
    return carpeta / "pixies.tga";
}
