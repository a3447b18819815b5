// The planet ring of a chart figure and the house cusps drawn across it.
//
// A longitude λ (degrees) stands at the screen angle θ = 180° + λ − ρ, ρ the
// figure's rotation: the point at radius r is (cx + round(r cos θ),
// cy − round(r sin θ)), so the rotation longitude lies left of the centre and
// longitudes grow counter-clockwise. Radii and coordinates are device pixels.
//
// Glyphs that crowd each other are moved outward in levels: a point goes one
// level above every earlier point within 6.5 degrees of it (three quarters of
// that when its code, or the other's, is a composite point "/", "%" or a
// star "*").
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lienzo.h"

// One point of a chart figure, in the painter's point list of a chart.
struct TPuntoFigura {
    std::string Codigo;      // body letter, cusp letter, "*" + star index or a composite code (up to 7)
    int Nivel = 0;           // crowding level, written by the planet ring
    int SemiAncho = 0;       // half extent of the glyph drawn, pixels
    int SemiAlto = 0;
    float Coseno = 1.0f;     // direction of the glyph from the centre, written by the planet ring
    float Seno = 0.0f;
    float Radio = 0.0f;      // glyph radius, pixels
    double Longitud = 0.0;   // degrees, after the harmonic multiplication
    // From the element's point table.
    double Latitud = 0.0;    // degrees
    double Velocidad = 0.0;  // daily motion in longitude, degrees per day
};

// Crowding levels of the last planet ring (5 at start).
extern int NivelesGlifos;

// λ1 − λ2 reduced to 0..360, less 360 when above 180.
double DiferenciaLongitudes(double lambda1, double lambda2);

// Whether two segments meet (touching, and collinear overlap, included).
bool SegmentosSeCortan(TPunto a, TPunto b, TPunto c, TPunto d);

// Crowding level of point k (0-based) against the points before it: 0, or
// one more than the highest level among the earlier points within x degrees
// (x times 0.75 when point k's code begins with "/", "*" or "%", and times
// 0.75 again for an earlier point whose code does). With the composition
// letter "P" every point is at level 0. Reads the levels already stored.
int ContarVecinosGlifo(std::span<const TPuntoFigura> puntos, int k, double x);

// Stores every point's level (6.5 degrees) and returns the largest level + 1
// (0 for no point).
int AsignarNivelesGlifos(std::span<TPuntoFigura> puntos);

// sqrt((w c)² + (h s)²): the extent of a box of width w and height h (or
// half-width and half-height) along the direction (c, s).
double ExtensionRadial(double h, double s, double w, double c);

// House cusps across a planet ring from radius c (inner) to b (outer):
// `cuspides` in degrees (cusp 1 the ascendant, 4 the lower meridian, 7 the
// descendant, 10 the midheaven), heavy lines in black with a thin wedge at
// the outer end of the four angles. At a harmonic other than 1 only the four
// angles are drawn. Marker style "si" adds heads at the ascendant and
// midheaven and rings at the other two angles; "SI" a head, a bar, a reversed
// head and an oval. Markers shrink with rings narrower than 44 units.
void DibujarCuspides(int cx, int cy, std::string_view estilo, Lienzo& lienzo, std::span<const double> cuspides,
                     double rho, int b, int c);

// The outline of one figure DibujarCuspides draws, pixels: a cusp's line
// across the ring (with an angle's thin wedge) or the style's head, ring or
// bar at the outer end of an angle.
struct TMarcaEje {
    std::vector<TPunto> Contorno;  // convex, or a segment of two points
    int Margen = 0;                // half the width of the pen it is drawn with
    bool Asta = false;             // part of the shaft
    bool Casa = false;             // the line of a cusp other than the angles
};

// The figures DibujarCuspides draws with the same arguments, outlined
// (nothing drawn; `lienzo` lends its pen and scale): the lines of every cusp
// it draws and the angles' marks.
std::vector<TMarcaEje> MarcasEjes(int cx, int cy, std::string_view estilo, Lienzo& lienzo,
                                  std::span<const double> cuspides, double rho, int b, int c);

// The glyphs of a chart's points in the ring from r0 to d: crowded glyphs
// go out in levels, glyphs scaled down when too large for the ring, with
// composition "L" radial lines and with "n" degree and minute labels of the
// numbered points. `tamanoEtiquetas` and `tamanoSimbolos` are font sizes in
// points. Writes each point's level, direction, radius and glyph extent
// back (the direction and radius where its glyph stands); composition "O"
// draws no glyph but still writes the geometry.
//
// A point's label stands right beside its glyph, on the same side of it
// round the ring (or the other side), and every other point's glyph and
// label keep further from both than that: a label is read with its own
// glyph, and the labels keep their glyphs' order. Nothing of a point meets
// the axes' marks `ejes` (from MarcasEjes: every cusp's line, the angles'
// shafts, heads, rings and bars), the page's texts `textos` (boxes, pixels)
// that reach into the ring, or the ring's circles. A point that finds no
// clear place at its true longitude on any level is moved along the ring
// with its label, within its house where the house has room, and joined to
// its true longitude by a leader line from a tick on r0; where the ring
// cannot hold its points so even at the smallest readable sizes, they are
// set out along it in longitude order, each with a leader line. The labels
// stand at least `alturaEtiquetas` pixels high (a wheel's floor, from its
// size; 0 none), however the ring shrinks them, and a body written as
// letters too.
//
// On a page larger than 1000 pixels the ring is laid out as the 1000-pixel
// page lays it out and grown: the glyphs' scale, levels and arrangement,
// each glyph's direction and radius, each label's side, each leader line.
// `enMil` is that page's ring (its centre, radii, font sizes, label floor,
// axes' marks and room, as the wheel has them there); without it the ring's
// measures are shrunk by the page's scale and rounded. A point that the
// larger page's own letters, whose hinted widths do not grow in step, bring
// against another, a mark or a text moves with its label along its radius,
// less than half a letter's height.
//
// `limite`, for the outermost ring of a wheel (no circle drawn past it), is
// the figure's box: its glyphs and labels may stand past `d` within it.
struct TAnilloEnPaginaDeMil {
    int Cx = 0, Cy = 0, R0 = 0, D = 0;
    int TamanoEtiquetas = 1, TamanoSimbolos = 1;  // points
    double AlturaEtiquetas = 0;
    std::vector<TMarcaEje> Ejes;
    TRect Limite{};
};
//
// `cajas`, when given, receives the boxes of the glyphs and labels drawn
// (pixels); `interiores`, those of the planet rings drawn within this one,
// which its leader lines, cutting chords inside the ring, keep off.
void DibujarAnilloPlanetas(int cx, int cy, int r0, Lienzo& lienzo, int tamanoEtiquetas, int tamanoSimbolos,
                           std::span<TPuntoFigura> puntos, double rho, int d, std::span<const TMarcaEje> ejes = {},
                           std::span<const TRect> textos = {}, double alturaEtiquetas = 0,
                           const TAnilloEnPaginaDeMil* enMil = nullptr, TRect limite = {},
                           std::vector<TRect>* cajas = nullptr, std::span<const TRect> interiores = {});
