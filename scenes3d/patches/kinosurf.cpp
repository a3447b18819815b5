/*
 * Turns one page element into a patch file or, for letter "p", into pixels on the page. The first
 * character of the option text picks the branch, and the page numbers h, w and edad mean something
 * different in each. Set-up comes first and in a fixed order: wave number, crystal and pad tables,
 * work grid, clean-up guard, random seed; then one generator runs. The text returned by the
 * crystal reader is held back and saved last, so an exception in a generator leaves it unsaved.
 */
#include "scenes3d/patches/kinosurf.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "platform/aleatorio.h"
#include "platform/archivos.h"
#include "scenes3d/patches/generadores.h"
#include "scenes3d/patches/lectortexto.h"
#include "scenes3d/patches/superficies.h"
#include "scenes3d/patches/visorkino.h"
#include "signal/rejilla.h"

namespace {

// The clamp comes before the cast, so a huge page value ends at 1000000 or -1000000 and fits an
// int; the narrower limits are set by the callers or the generators.
int Redondo(double x) { return int(std::clamp<long long>(Round(x), -1000000, 1000000)); }

// The sign is dropped: both 2.75 and -2.75 give 0.75.
double Fraccion(double x) { return std::fabs(x) - double(Trunc(std::fabs(x))); }

// The text after "=" of the first option line holding "kubic".
std::string LineaKubic() {
    int linea = 0;
    // An empty result makes PatronKubic fall back on the pattern number.
    if (!BuscarParametro("kubic", linea) || linea <= 0) return "";
    const std::string& t = TablaParametros[linea];
    const auto igual = t.find('=');
    // At most 27 characters are kept, one for each character of a pattern; a shorter text is
    // returned as it is.
    return igual == std::string::npos ? std::string() : t.substr(igual + 1, 27);
}

// Frees the work grid and the viewer's tables whatever way the element ends.
struct TLimpieza {
    TRejillaCompleja& Rejilla;
    ~TLimpieza() {
        LiberarRejillaCompleja(Rejilla);
        EstadoKino().Cristal.clear();
        EstadoKino().Pad.clear();
    }
};

// A pattern that came out in one colour shows nothing of its surface: the
// box says why. Only the crystal terms of the code (8, 16, 32) give colour
// classes; with them, a grid of one cell (the page's "armonico=" columns by
// "ondaarm=" rows) is one colour.
void NotaUnSoloColor(Lienzo& l, int izquierda, int arriba, int ancho, int alto, int codigo, int columnas,
                     int filas) {
    std::vector<std::string> lineas;
    // The literals are split after a hex escape because the escape would otherwise swallow
    // following letters that are hex digits, such as the "d" of "digo" or the "a" of "armonico".
    if ((codigo & (8 | 16 | 32)) == 0)
        lineas = {"Un solo color: el c\xf3" "digo surf=" + std::to_string(codigo), "no separa clases de color (las dan",
                  "sus t\xe9rminos 8, 16 y 32 del cristal)"};
    else
        lineas = {"Un solo color en " + std::to_string(columnas) + " \xd7 " + std::to_string(filas) + " celdas",
                  "(\xab" "armonico=\xbb da las columnas,", "\xab" "ondaarm=\xbb las filas)"};
    // The font must be set before the measuring loop, since the widths and heights found there
    // size the white box.
    l.Font.Nombre = "Arial";
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    l.Font.FijarSize(int(EscalarAPixeles(8)));
    l.Font.Color = ColorDeDispositivo(0);
    l.Fondo = ModoFondo::Transparente;
    l.Brush.Color = ColorDeDispositivo(0xFFFFFF);
    l.Brush.Estilo = EstiloBrocha::Solida;
    const int margen = 3;
    int w = 0, h = 0;
    for (const std::string& t : lineas) {
        w = std::max(w, l.TextWidth(t));
        h += l.TextHeight(t);
    }
    // Places the note at the bottom of the box. With alto 100 and a text height of 36, y is arriba
    // + 100 - 36 - 6 = arriba + 58; a text taller than the box starts at the top edge instead.
    const int x = izquierda + margen, y = arriba + std::max(0, alto - h - 2 * margen);
    l.FillRect({x - margen + 1, y - margen + 1, std::min(x + w + margen, izquierda + ancho), y + h + margen - 1});
    int fila = y;
    for (const std::string& t : lineas) {
        l.TextOut(x, fila, t);
        fila += l.TextHeight(t);
    }
}

}  // namespace

void DibujarKinoSurf(const std::string& nombre, const std::string& lugar, int izquierda, int arriba, int ancho,
                     int alto, TDispositivo& dispositivo, double longitud, double latitud, double dia, double edad,
                     double h, double w) {
    const std::string guante = TextoGuante;
    const char letra = guante.empty() ? '\0' : guante[0];
    // An unknown letter or empty option text leaves before any shared state, file or random seed
    // is touched.
    if (std::string_view("XxpTtKCO").find(letra) == std::string_view::npos || letra == '\0') return;
    const std::string archivo = NombreSeguro(RecortarEscena(nombre));
    if (letra != 'p' && archivo.empty())
        throw std::runtime_error("El elemento kinoSurf necesita el nombre del archivo de escena en el nombre de la ficha");

    const double k = NumeroDeOnda(EscalaOndas);
    EstadoKino().K = k;
    // "anova.ryt" is put in place once the scene is written whole.
    const std::string anova = LeerCristalYPad(ResolverArchivoCristal(lugar), "ANOVA.PAD", "kinoSurf");
    TRejillaCompleja rejilla;
    ReservarRejillaCompleja(rejilla);
    // Declared after the grid, so it is destroyed first and its reference is still valid when it
    // frees the grid.
    TLimpieza limpieza{rejilla};
    FijarSemilla(std::uint32_t(FechaAEntero(dia)));

    switch (letra) {
        case 'X':
        case 'x': {
            // Here h gives the rows and w the columns; "p" below reads them the other way round.
            const int filas = std::clamp(Redondo(h), 1, LadoRejilla), columnas = std::clamp(Redondo(w), 1, LadoRejilla);
            const bool penrose = guante.find("penrose") != std::string::npos;
            const int codigo = int(LeerRealTrasClave(guante, "surf=", " ", 1));
            LlenarRejillaAlturas(rejilla, codigo, filas, columnas, edad, k, guante);
            EscribirRejillaPtc("o", archivo, rejilla, 3000, 3000, 0, 0, columnas, filas, penrose);
            // "X" reuses the same grid for a second surface. This works because the first block is
            // already on file; mode "a" then adds the second behind it.
            if (letra == 'X') {
                const int codigo2 = int(LeerRealTrasClave(guante, "surf2=", " ", 1));
                LlenarRejillaAlturas(rejilla, codigo2, filas, columnas, edad, k, guante);
                EscribirRejillaPtc("a", archivo, rejilla, 3000, 3000, 0, 0, columnas, filas, penrose);
            }
            break;
        }
        case 'p': {
            if (!dispositivo.Lienzo) break;
            const std::string esquema = LeerTextoTrasClave(guante, "penrose=", " ");
            const int columnas = std::clamp(Redondo(h), 1, 4096), filas = std::clamp(Redondo(w), 1, 4096);
            // A true result means that every cell had one colour, and the note is then painted
            // over the finished pattern.
            if (PintarPatronPixeles(*dispositivo.Lienzo, izquierda, arriba, ancho, alto, columnas, filas, longitud,
                                    latitud, int(LeerRealTrasClave(guante, "surf=", " ", 1)),
                                    esquema.empty() ? '0' : esquema[0], k, guante))
                NotaUnSoloColor(*dispositivo.Lienzo, izquierda, arriba, ancho, alto,
                                int(LeerRealTrasClave(guante, "surf=", " ", 1)), columnas, filas);
            break;
        }
        // The age acts as a switch after rounding: 0.2 counts as zero, 1 does not.
        case 'T': EscribirAnilloPtc("o", archivo, Redondo(w), Redondo(edad) != 0, Redondo(h), guante); break;
        case 't': {
            TArbolTubos a;
            a.Guante = guante;
            a.PrimeraLinea = TablaParametros[1];
            a.Lados = Redondo(w);
            a.Anillos = Redondo(h);
            a.Latitud = latitud;
            a.Longitud = longitud;
            GenerarArbol(archivo, std::max(Redondo(edad), 1), a);
            break;
        }
        case 'K': {
            TKubic c;
            // Each page number carries two settings, whole part and fraction: w = 2.25 gives depth
            // 2 and UmbralG 0.25. Trunc is needed here, as rounding 2.75 would raise the depth to
            // 3 while the fraction still counted 0.75.
            c.Profundidad = int(std::clamp<long long>(Trunc(w), -1, 1000));
            c.Patron = PatronKubic(int(std::clamp<long long>(Trunc(h), -1000, 1000)), LineaKubic());
            c.ValorColor = double(Trunc(edad));
            c.Encogido = Fraccion(edad);
            c.UmbralS = Fraccion(h);
            c.UmbralG = Fraccion(w);
            GenerarKubic(archivo, c);
            break;
        }
        case 'C':
            GenerarCuboColor(archivo, Redondo(w), Redondo(h), Redondo(edad), guante.find("/ZC") != std::string::npos);
            break;
        // The sphere triangles are read before GenerarRacimo starts, so a missing "bucky.ptc"
        // throws before that call can write. The factor h is passed unrounded.
        case 'O': GenerarRacimo(archivo, LeerIcosaedroPtc(), Redondo(w), Redondo(edad), h); break;
    }
    GuardarEscenaAnova(anova);
}
