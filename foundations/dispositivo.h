// The output-device record every drawer draws through: which canvas, which
// kind of target (the main window's square screen image, the printer, or a
// bitmap saved as a file), its resolutions, page size, margins and colour
// mode. Page elements give lengths in tenths of a millimetre and colours as
// plain RGB values; the routines here turn both into what the current target
// wants. Also: font size for a wanted pixel height, rotated fonts, the
// device-capability report, the filling of the record for each target, and
// the map from body letters to the characters of the symbol font.
#pragma once

#include <cstdint>
#include <string>

#include "platform/lienzo.h"

class LienzoDocumento;

struct TDispositivo {
    ::Lienzo* Lienzo = nullptr;       // drawn on; not owned
    std::uint8_t EsPantalla = 0;      // the main window's screen image
    std::uint8_t EsImpresora = 0;     // the printer (or its PDF stand-in)
    std::uint8_t EsMapaBits = 0;      // a bitmap that will be saved as a file
    std::int32_t PuntosPulgadaX = 1;  // resolution used for lengths, dots per inch
    std::int32_t PuntosPulgadaY = 1;
    std::int32_t ReferenciaX = 0;     // drawing units per inch that EscalarAPixeles maps onto PuntosPulgadaX
    std::int32_t ReferenciaY = 0;
    std::int32_t Ancho = 0;           // page size in pixels
    std::int32_t Alto = 0;
    std::int32_t MargenIzquierdo = 0;  // margins in pixels
    std::int32_t MargenDerecho = 0;
    std::int32_t MargenSuperior = 0;
    std::int32_t MargenInferior = 0;
    std::int32_t ModoColor = 0;        // 1 black and white; anything else colour
};

// ---- Shared settings -------------------------------------------------------------------

// The current target, read by every length and colour conversion. Drawers that
// switch to another target copy it aside and back.
extern TDispositivo DispositivoActual;
extern std::int32_t ModoColorPantalla;   // 0 at start; "Pa&ntalla en Color" toggles 1 and 2
extern std::int32_t ModoColorImpresora;  // 2 at start; set per print job
extern std::int32_t ModoColorArchivo;    // 1 at start; set when a page is archived

// Keeps DispositivoActual and puts it back when it goes out of scope, however
// the scope ends. Given a device, makes it current meanwhile (the length and
// colour conversions read DispositivoActual).
class ConservarDispositivo {
public:
    ConservarDispositivo() : guardado_(DispositivoActual) {}
    explicit ConservarDispositivo(const TDispositivo& vigente) : guardado_(DispositivoActual) {
        DispositivoActual = vigente;
    }
    ~ConservarDispositivo() { DispositivoActual = guardado_; }
    ConservarDispositivo(const ConservarDispositivo&) = delete;
    ConservarDispositivo& operator=(const ConservarDispositivo&) = delete;

private:
    TDispositivo guardado_;
};
// Colour that stands for black on colour targets (RGB 0, 0, 64 at start).
extern TColor ColorNegro;
// Symbols are drawn in black ("Gli&fos en Negro").
extern bool GlifosEnNegro;

// Marker the platform adds to a colour to ask for the nearest palette colour.
inline constexpr TColor MarcaColorPaleta = 0x2000000;

// ---- Colour for the current target ---------------------------------------------------------

// True when ModoColor is not 1.
bool DispositivoEnColor();
// Black and white: white stays white, everything else black. Colour: the
// colour with the palette marker, 0 being replaced by ColorNegro first.
TColor ColorDeDispositivo(TColor c);
// As ColorDeDispositivo, black and white also while GlifosEnNegro is set.
TColor ColorDeTrazo(TColor c);
// For a mark that must differ from `otro`: in black and white, black when
// the colours are equal and not white, else white.
TColor ColorDistinto(TColor c, TColor otro);
// For fills and backgrounds: in black and white any non-zero colour is white.
TColor ColorDeFondo(TColor c);

// ---- Lengths ------------------------------------------------------------------------------

// Tenths of a millimetre to pixels at PuntosPulgadaX (for vertical lengths
// too); a non-zero length never gives 0 pixels.
std::int32_t DecimasMmAPixeles(double decimasMm);
// DecimasMmAPixeles(n), but at most 2n.
std::int32_t PixelesLimitados(std::int32_t decimasMm);
// Reference units (ReferenciaX per inch) to pixels; a non-zero length never
// gives 0 pixels. A record without a reference resolution maps 1 to 1.
std::int64_t EscalarAPixeles(double unidades);

// ---- Fonts --------------------------------------------------------------------------------

// Sets the face of the current canvas font and the first size (1..288 points)
// whose pixel height at the canvas's resolution reaches `altura`; returns it.
int TamanoDeLetraParaAltura(const std::string& cara, double altura);
// The same rule on the canvas given, which it leaves as it is: the point size
// whose pixel height on that canvas reaches `altura`.
int TamanoDeLetraParaAlturaEn(Lienzo& lienzo, double altura);
// Turns the record's canvas font by `grados` (counter-clockwise).
void CrearLetraGirada(TDispositivo& dispositivo, double grados);

// ---- Device capabilities ------------------------------------------------------------------

// One capability by the first letter of the text: "c" palette size, "t"
// technology, "x" horizontal pixels per inch, anything else (the empty text
// too) vertical pixels per inch.
std::int32_t CapacidadDispositivo(Lienzo& lienzo, const std::string& letra);
// Draws the capability report with its top-left corner near (x, y).
void InformeDispositivo(int x, int y, int tamano, Lienzo& lienzo, const std::string& cara);

// ---- Filling the record for a target ----------------------------------------------------

// The printer (or PDF document) record: resolutions from the device, margins
// in centimetres from the page parameters "izq", "der", "sup" and "inf",
// turned with the paper when it lies in landscape, colour ModoColorImpresora.
void PrepararImpresora(TDispositivo& d, LienzoDocumento& impresora);
// The same for any canvas standing for a printer page.
void PrepararImpresora(TDispositivo& d, Lienzo& impresora, bool paisaje);
// The main window's square screen image of side `lado` pixels (cleared to
// white): 69 dots per inch against a reference of 96, colour ModoColorPantalla.
// A side past 723 pixels takes 96 dots per inch per 1000 pixels of side, so a
// large screen shows the page as the 1000-pixel picture at 96 shows it, texts
// at the same share of the page, instead of shrinking them.
int PuntosPulgadaPaginaPantalla(int lado);
void PrepararDispositivoPantalla(TDispositivo& d, Lienzo& imagen, int lado);
// A bitmap of the given size and resolution that will be saved as a file
// (cleared to white): reference 96, colour ModoColorArchivo.
void PrepararDispositivoMapaBits(TDispositivo& d, Lienzo& mapa, int ancho, int alto, int resolucion);
// The margins such a bitmap keeps: left and right, top and bottom, pixels
// (a share of its width and of its height).
void MargenesMapaBits(int ancho, int alto, int& lados, int& arribaYAbajo);
