/*
 * Paints a binary elevation tile in colour bands, lays a key over its corner and saves a text log.
 * DibujarTeselaElevaciones drives it: DibujarFilasTesela reads the stream row by row, painting and
 * logging in one pass, and the key comes after it because it covers pixels the rows have set.
 * Picture and key both take their colours from ColorDeElevacion. Without a canvas the rows are
 * still read and logged.
 */
#include "sky/teselaelevaciones.h"

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"

TColor ColorDeElevacion(int e) {
    // Band 0 is split again at 250 by saturation. Low and high extremes share the default colour:
    // -600 / 500 is -1 and 2100 / 500 is 4.
    switch (e / 500) {  // truncation toward zero: -499..499 is band 0
    case 0: return ColorDeDispositivo(e < 250 ? ColorHsb(120, 0.5, 0.9) : ColorHsb(120, 0.3, 0.9));
    case 1: return ColorDeDispositivo(ColorHsb(70, 0.4, 0.8));
    case 2: return ColorDeDispositivo(ColorHsb(30, 0.4, 1));
    case 3: return RGB(255, 0, 0);
    default: return RGB(255, 0, 255);
    }
}

double EscalaTesela(int ancho, int alto) {
    // Proportions are compared by cross products in 64 bits. A box 800 wide and 600 high gives
    // 2880000 < 4800000, so the height decides: 3.0 * 600 / 6000 = 0.3.
    if (static_cast<long long>(alto) * MuestrasFilaTesela < static_cast<long long>(ancho) * FilasTesela)
        return 3.0 * alto / FilasTesela;
    return 3.0 * ancho / MuestrasFilaTesela;
}

std::string DibujarFilasTesela(std::istream& entrada, TDispositivo& d, int izquierda, int arriba, int ancho,
                               int alto) {
    ConservarDispositivo vigente(d);
    std::string registro;
    const double s = EscalaTesela(ancho, alto);
    std::vector<unsigned char> fila(BytesFilaTesela);
    char texto[96];
    for (int k = 1; k <= FilasTesela / 2; ++k) {
        // A short read ends the loop before anything is logged, so a partial last row is neither
        // drawn nor recorded.
        if (!entrada.read(reinterpret_cast<char*>(fila.data()), BytesFilaTesela)) break;
        std::snprintf(texto, sizeof texto, "%12d%6d", k, k);
        registro += texto;
        // Below one pixel per sample, neighbouring rows share a pixel line and the later valid
        // sample stays. At 0.3, rows 1 and 2 both give offset 0.
        const int y = static_cast<int>(Round((k - 1) * s)) + arriba;
        if (y <= arriba + alto && d.Lienzo) {
            bool primera = true;
            for (int i = 1; i <= MuestrasFilaTesela; ++i) {
                const int x = static_cast<int>(Round((i - 1) * s)) + izquierda;
                if (x > izquierda + ancho) break;
                const unsigned char alto8 = fila[2 * i - 2], bajo8 = fila[2 * i - 1];
                // The high byte comes first: bytes 216 and 241 make 55537, which is -9999 as a
                // signed 16-bit value, and that sample leaves its pixel untouched.
                const int valor = static_cast<std::int16_t>(static_cast<std::uint16_t>(alto8 << 8 | bajo8));
                if (valor == -9999) continue;
                if (primera) {
                    std::snprintf(texto, sizeof texto, "%10d%5d%5d%4d%4d%12d", i, x, y, alto8, bajo8, valor);
                    registro += texto;
                    primera = false;
                }
                d.Lienzo->SetPixel(x, y, ColorDeElevacion(valor));
            }
        }
        registro += "\r\n";
    }
    return registro;
}

namespace {

// The key over the tile's top-left corner, on a white panel: what the
// picture is, the elevation of each colour, and the blank of missing samples.
void DibujarClaveElevaciones(Lienzo& l, const std::string& nombre, int izquierda, int arriba, int ancho, int alto) {
    struct Banda {
        int elevacion;
        const char* texto;
    };
    // The swatches follow ColorDeElevacion through these sample elevations, but the texts are
    // fixed here and must be changed together with its bands.
    static const Banda bandas[] = {{0, "menos de 250 m"},   {250, "250 a 499 m"},     {500, "500 a 999 m"},
                                   {1000, "1000 a 1499 m"}, {1500, "1500 a 1999 m"},
                                   {2000, "2000 m o m\xE1s, o por debajo de -500 m"}};
    l.Font = TFuente{};
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(8)));
    l.Font.Color = ColorDeDispositivo(0);
    l.Fondo = ModoFondo::Transparente;
    const int th = l.TextHeight("M"), lado = th * 2 / 3, hueco = th / 3;
    const std::string titulo = "Elevaciones de " + nombre + " (parte noroeste de la tesela)";
    const std::string falta = "en blanco: sin dato";
    int anchoPanel = std::max(l.TextWidth(titulo), l.TextWidth(falta));
    for (const Banda& b : bandas) anchoPanel = std::max(anchoPanel, lado + hueco + l.TextWidth(b.texto));
    anchoPanel += 2 * hueco;
    // The title and the missing-sample note join the six bands: with th = 12 and hueco = 4 the
    // height is 8 * 12 + 8 = 104.
    const int altoPanel = (2 + static_cast<int>(std::size(bandas))) * th + 2 * hueco;
    if (anchoPanel > ancho || altoPanel > alto) return;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = ColorDeFondo(RGB(255, 255, 255));
    l.FillRect({izquierda, arriba, izquierda + anchoPanel, arriba + altoPanel});
    int y = arriba + hueco;
    l.TextOut(izquierda + hueco, y, titulo);
    for (const Banda& b : bandas) {
        y += th;
        l.Brush.Color = ColorDeFondo(ColorDeElevacion(b.elevacion));
        l.FillRect({izquierda + hueco, y + (th - lado) / 2, izquierda + hueco + lado, y + (th - lado) / 2 + lado});
        l.TextOut(izquierda + hueco + lado + hueco, y, b.texto);
    }
    l.TextOut(izquierda + hueco, y + th, falta);
}

}  // namespace

void DibujarTeselaElevaciones(const std::filesystem::path& carpeta, const std::string& nombre,
                              const std::string& extDatos, const std::string& extCabecera, TDispositivo& d,
                              int izquierda, int arriba, int ancho, int alto) {
    const fs::path datos = BuscarArchivo(carpeta, nombre + extDatos);
    const fs::path cabecera = BuscarArchivo(carpeta, nombre + extCabecera);
    if (!fs::is_regular_file(datos) || !fs::exists(cabecera)) return;
    std::ifstream entrada(datos, std::ios::binary);
    if (!entrada) throw std::runtime_error("No se pudo abrir " + nombre + extDatos);
    const std::string registro = DibujarFilasTesela(entrada, d, izquierda, arriba, ancho, alto);
    if (d.Lienzo) {
        ConservarDispositivo vigente(d);
        DibujarClaveElevaciones(*d.Lienzo, nombre, izquierda, arriba, ancho, alto);
    }
    // The log is saved last, so a failure here is thrown with the picture already drawn.
    if (!EscribirArchivoSeguro(BuscarArchivo(CarpetaTrabajo(), "merde.map"), registro))
        throw std::runtime_error("No se pudo escribir merde.map");
}
