/*
 * Describes the current drawing target and fits colours, lengths and font sizes to it. The
 * PrepararImpresora and PrepararDispositivo functions fill a record with canvas, resolution,
 * margins, colour mode and target flags. The colour and length functions then read
 * DispositivoActual, so that record must be prepared before they are used, and preparing another
 * record does not affect them. The rest reports the capabilities of a canvas, partly from fixed
 * values and partly from the canvas itself.
 */
#include "foundations/dispositivo.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundations/parametros.h"
#include "foundations/utilidades.h"
#include "platform/mapabits.h"

TDispositivo DispositivoActual;
// Mode 1 means black and white; any other value means colour. These modes are copied into the
// record when a target is prepared, so a later change takes effect only at the next preparation.
std::int32_t ModoColorPantalla = 0;
std::int32_t ModoColorImpresora = 2;
std::int32_t ModoColorArchivo = 1;
TColor ColorNegro = RGB(0, 0, 64);
bool GlifosEnNegro = false;

namespace {

constexpr TColor Blanco = 0xFFFFFF;

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
std::int32_t A32(long long x) {
    return static_cast<std::int32_t>(std::clamp<long long>(x, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

// The mask ignores the high byte, so white with a palette marker still counts as white. Everything
// else turns black, even a very pale yellow.
TColor ColorBlancoYNegro(TColor c) { return (c & Blanco) == Blanco ? Blanco : 0; }

}  // namespace

// ---- Colour for the current target ---------------------------------------------------------

bool DispositivoEnColor() { return DispositivoActual.ModoColor != 1; }

TColor ColorDeDispositivo(TColor c) {
    if (!DispositivoEnColor()) return ColorBlancoYNegro(c);
    // Plain black is drawn as ColorNegro on colour targets. The swap comes before the addition so
    // that the substitute also gets the palette marker.
    if (c == 0) c = ColorNegro;
    return c + MarcaColorPaleta;
}

TColor ColorDeTrazo(TColor c) {
    // GlifosEnNegro forces two colours even on a colour target, and black is then a true 0 rather
    // than ColorNegro.
    if (!DispositivoEnColor() || GlifosEnNegro) return ColorBlancoYNegro(c);
    return ColorDeDispositivo(c);
}

TColor ColorDistinto(TColor c, TColor otro) {
    if (DispositivoEnColor()) return ColorDeDispositivo(c);
    // In black and white the result is black only when both colours are equal and not white; red
    // against red gives 0, red against blue gives white. On colour targets the second colour plays
    // no part.
    return (c == otro && c != Blanco) ? 0 : Blanco;
}

TColor ColorDeFondo(TColor c) {
    // The reverse of the stroke rule: a coloured background turns white while a coloured stroke
    // turns black, so the stroke stays visible on it.
    if (!DispositivoEnColor()) return c != 0 ? Blanco : 0;
    return ColorDeDispositivo(c);
}

// ---- Lengths ------------------------------------------------------------------------------

std::int32_t DecimasMmAPixeles(double x) {
    // x is in tenths of a millimetre, 254 to the inch. At 96 dots per inch, 100 gives 37.8 and so
    // 38 pixels.
    long long n = Round(static_cast<long double>(DispositivoActual.PuntosPulgadaX) * x / 254.0L);
    // A length other than zero never vanishes; it keeps at least one pixel with its own sign.
    if (n == 0 && x != 0.0) n = x > 0.0 ? 1 : -1;
    return A32(n);
}

std::int32_t PixelesLimitados(std::int32_t n) {
    // For positive lengths the result is held to two pixels per unit, a limit that takes hold
    // above 508 dots per inch. At 600, a length of 10 would be 24 pixels and is cut to 20.
    return A32(std::min<long long>(DecimasMmAPixeles(n), 2LL * n));
}

std::int64_t EscalarAPixeles(double x) {
    const TDispositivo& d = DispositivoActual;
    // A record that names no reference resolution (the empty start record)
    // would divide by zero; it maps drawing units one to one instead.
    const long double referencia = d.ReferenciaX > 0 ? d.ReferenciaX : d.PuntosPulgadaX;
    long double b = static_cast<long double>(d.PuntosPulgadaX) * x / referencia;
    // The same rule as in DecimasMmAPixeles: a nonzero distance keeps at least one pixel.
    if (Round(b) == 0 && x != 0.0) b = b >= 0 ? 1.0L : -1.0L;
    return Round(b);
}

// ---- Fonts --------------------------------------------------------------------------------

int TamanoDeLetraParaAltura(const std::string& cara, double altura) {
    // Besides returning the size, this sets face and size on the current canvas; without a canvas
    // it only calculates, at 96 dots per inch.
    Lienzo* l = DispositivoActual.Lienzo;
    const int ppp = l ? l->PuntosPulgadaY() : 96;
    if (l) l->Font.Nombre = cara;
    // Finds the smallest whole point size whose height in pixels reaches the request: at 96 dots
    // per inch a height of 20 needs size 15. Requests that no smaller size meets end at 288.
    int s = 1;
    for (; s < 288; ++s)
        if (s * static_cast<double>(ppp) / 72.0 >= altura) break;
    if (l) l->Font.FijarSize(s);
    return s;
}

int TamanoDeLetraParaAlturaEn(Lienzo& lienzo, double altura) {
    // With a resolution of zero the loop would run to 288 for any positive height. Unlike
    // TamanoDeLetraParaAltura, this leaves the canvas font alone.
    const int ppp = lienzo.PuntosPulgadaY() > 0 ? lienzo.PuntosPulgadaY() : 96;
    int s = 1;
    for (; s < 288; ++s)
        if (s * static_cast<double>(ppp) / 72.0 >= altura) break;
    return s;
}

void CrearLetraGirada(TDispositivo& d, double grados) {
    if (!d.Lienzo) return;
    // The angle is stored in tenths of a degree, so 45 becomes 450. It changes the canvas font in
    // place.
    d.Lienzo->Font.Escapamiento = A32(Round(grados * 10.0L));
}

// ---- Device capabilities ------------------------------------------------------------------

namespace {

// Device-capability indices and flags as the platform's device context names them.
enum : std::int32_t {
    TecnologiaPantalla = 1,   // raster display (screen images and bitmaps)
    TecnologiaImpresora = 2,  // raster printer (printers and their PDF stand-in)
};

// This program's canvases draw every curve, line, polygon and text feature
// the report lists: circles, pies, chords, ellipses, wide, styled and filled
// curves, round rectangles; polylines, markers, wide and styled lines;
// polygons, rectangles, winding fills, scanlines, wide and styled outlines,
// interiors, poly-polygons; characters at any angle, italic, underline and
// strike-out, raster and vector fonts.
constexpr std::int32_t CapacidadCurvas = 0x1FF;
constexpr std::int32_t CapacidadLineas = 0xFE;
constexpr std::int32_t CapacidadPoligonos = 0x1FF;
constexpr std::int32_t CapacidadTextos = 0x7C10 | 0x0001;

bool EsDocumento(Lienzo& l) { return dynamic_cast<LienzoDocumento*>(&l) != nullptr; }

std::int32_t Milimetros(int pixeles, int ppp) {
    // A canvas without a resolution reports size 0, which is why the report guards its own
    // divisions.
    if (ppp <= 0) return 0;
    return A32(Round(pixeles * 25.4L / ppp));
}

}  // namespace

std::int32_t CapacidadDispositivo(Lienzo& lienzo, const std::string& letra) {
    // An empty text, like any letter not listed below, asks for the vertical resolution.
    const char c = letra.empty() ? 'y' : letra[0];
    switch (c) {
        case 'c': case 'C': return 0;  // true colour: no logical palette
        case 't': case 'T': return EsDocumento(lienzo) ? TecnologiaImpresora : TecnologiaPantalla;
        case 'x': case 'X': return lienzo.PuntosPulgadaX();
        default: return lienzo.PuntosPulgadaY();
    }
}

void InformeDispositivo(int x, int y, int tamano, Lienzo& l, const std::string& cara) {
    l.Font.Nombre = cara;
    l.Font.FijarSize(tamano);
    l.Font.Color = ColorDeDispositivo(RGB(0, 0, 255));
    l.Brush.Color = ColorDeFondo(Blanco);
    // Measured after face and size are set, because the row height and the left indent come from
    // this letter.
    const int w = l.TextWidth("H");
    const int h = l.TextHeight("H");
    auto linea = [&](int k, const std::string& texto) { l.TextOut(x + w, y + k * h, texto); };
    auto numero = [](long long n) { return std::to_string(n); };

    const int horzRes = l.Ancho(), vertRes = l.Alto();
    const int horzSize = Milimetros(horzRes, l.PuntosPulgadaX());
    const int vertSize = Milimetros(vertRes, l.PuntosPulgadaY());
    linea(1, EnteroABits(CapacidadCurvas, 4) + "  CurveCAP");
    linea(2, EnteroABits(CapacidadLineas, 4) + "  LineCAP");
    linea(3, EnteroABits(CapacidadPoligonos, 4) + "  PolyCAP");
    linea(4, EnteroABits(CapacidadTextos, 4) + "  TextCAP");
    linea(5, EnteroABits(16, 4) + "  TCCRANY");
    linea(7, "HSIZE " + numero(horzSize));
    linea(8, "VSIZE " + numero(vertSize));
    linea(9, "HRES  " + numero(horzRes));
    linea(10, "VRES  " + numero(vertRes));
    linea(11, "LXRES " + numero(CapacidadDispositivo(l, "x")));
    linea(12, "LYRES " + numero(CapacidadDispositivo(l, "y")));
    linea(13, "BTPIX " + numero(24));
    linea(14, "PLANS " + numero(1));
    linea(15, "SZPAL " + numero(CapacidadDispositivo(l, "c")));
    linea(16, "CLRES " + numero(24));
    // Works the resolution back from the size in rounded millimetres, so it can differ from LXRES:
    // 100 pixels at 96 give 26 mm and then 98.
    linea(17, "CHRes " + numero(Round(horzRes * 25.4L / std::max(horzSize, 1))));
    linea(18, "CVRes " + numero(Round(vertRes * 25.4L / std::max(vertSize, 1))));
}

// ---- Filling the record for a target ----------------------------------------------------

void PrepararImpresora(TDispositivo& d, Lienzo& impresora, bool paisaje) {
    d.Lienzo = &impresora;
    // The resolutions must be in the record before the margins below are converted with them.
    // Equal reference and real resolution make EscalarAPixeles map one to one on a printer.
    d.PuntosPulgadaX = d.ReferenciaX = CapacidadDispositivo(impresora, "x");
    d.PuntosPulgadaY = d.ReferenciaY = CapacidadDispositivo(impresora, "y");
    const auto& p = ParametrosPagina;
    // Margins are given in centimetres; 1 cm at 600 dots per inch is 236 pixels.
    auto pixeles = [](double cm, int ppp) { return A32(Round(cm * ppp / 2.54L)); };
    const int izq = pixeles(LeerRealDeListaParametros(p, "izq", 0.0), d.PuntosPulgadaX);
    const int der = pixeles(LeerRealDeListaParametros(p, "der", 0.0), d.PuntosPulgadaX);
    const int sup = pixeles(LeerRealDeListaParametros(p, "sup", 0.0), d.PuntosPulgadaY);
    const int inf = pixeles(LeerRealDeListaParametros(p, "inf", 0.0), d.PuntosPulgadaY);
    if (paisaje) {
        // The margins turn with the paper.
        d.MargenIzquierdo = std::max(sup, 2);
        d.MargenDerecho = std::max(inf, 2);
        d.MargenSuperior = std::max(der, 2);
        d.MargenInferior = izq;
    } else {
        d.MargenIzquierdo = izq;
        d.MargenDerecho = std::max(der, 2);
        d.MargenSuperior = sup;
        d.MargenInferior = std::max(inf, 2);
    }
    d.Ancho = impresora.Ancho();
    d.Alto = impresora.Alto();
    d.ModoColor = ModoColorImpresora;
    // The record is not reset here, unlike for screen and bitmap, so each target flag is set
    // explicitly to clear what an earlier target left.
    d.EsImpresora = 1;
    d.EsPantalla = 0;
    d.EsMapaBits = 0;
}

void PrepararImpresora(TDispositivo& d, LienzoDocumento& impresora) {
    PrepararImpresora(d, impresora, impresora.Paisaje());
}

namespace {

// Leaves the canvas brush white and solid after filling.
void LimpiarABlanco(Lienzo& l, int ancho, int alto) {
    l.Brush.Color = Blanco;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.FillRect({0, 0, ancho, alto});
}

}  // namespace

int PuntosPulgadaPaginaPantalla(int lado) {
    // A side of 1000 pixels counts as 96 dots per inch. The floor of 69 takes over for sides below
    // about 719, so a side of 500 gets 69 instead of 48.
    return std::max(69, A32(Round(96.0L * lado / 1000.0L)));
}

void PrepararDispositivoPantalla(TDispositivo& d, Lienzo& imagen, int lado) {
    LimpiarABlanco(imagen, lado, lado);
    // Starting from a fresh record drops everything a previous target left in it.
    d = TDispositivo{};
    d.Lienzo = &imagen;
    // The reference stays at 96 while the resolution follows the page side, so a side of 2000
    // gives 192 and EscalarAPixeles doubles its distances.
    d.ReferenciaX = d.ReferenciaY = 96;
    d.PuntosPulgadaX = d.PuntosPulgadaY = PuntosPulgadaPaginaPantalla(lado);
    d.Ancho = d.Alto = lado;
    const int m = A32(Round(lado * 0.005L));
    d.MargenIzquierdo = d.MargenDerecho = d.MargenInferior = m;
    d.MargenSuperior = 0;
    d.ModoColor = ModoColorPantalla;
    d.EsPantalla = 1;
}

void MargenesMapaBits(int ancho, int alto, int& lados, int& arribaYAbajo) {
    // A map of 2000 by 1600 gets 50 pixels at the sides and 20 at top and bottom.
    lados = A32(Round(ancho * 0.025L));
    arribaYAbajo = A32(Round(alto * 0.0125L));
}

void PrepararDispositivoMapaBits(TDispositivo& d, Lienzo& mapa, int ancho, int alto, int resolucion) {
    LimpiarABlanco(mapa, ancho, alto);
    d = TDispositivo{};
    d.Lienzo = &mapa;
    d.PuntosPulgadaX = d.PuntosPulgadaY = resolucion;
    d.ReferenciaX = d.ReferenciaY = 96;
    d.Ancho = ancho;
    d.Alto = alto;
    // Writes the left and top margins straight into the record; the two lines after it copy them
    // to the opposite sides.
    MargenesMapaBits(ancho, alto, d.MargenIzquierdo, d.MargenSuperior);
    d.MargenDerecho = d.MargenIzquierdo;
    d.MargenInferior = d.MargenSuperior;
    d.ModoColor = ModoColorArchivo;
    d.EsMapaBits = 1;
}
