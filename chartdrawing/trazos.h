// The small geometric layer every drawer uses on a canvas: patterned and
// radial lines, lines with arrowheads, curved arcs, medallions, circles,
// filled ellipses, ring sectors, star discs, regular polygons and stars, and
// icons.
//
// Coordinates are device pixels, y down; a point at angle a and radius r from
// (cx, cy) is (cx + round(r cos a), cy - round(r sin a)), angles counter-
// clockwise from +x. Colours are RGB values (red in the low byte) and pass
// through the device colour mapping of the current device record before they
// reach the canvas. Each routine says which canvas settings it leaves changed.
//
// Pattern text (the dash language of every styled line): upper-case A..Z is a
// drawn run of 1..26 units, lower-case a..z a gap of 1..26 units ("Cb": three
// drawn, two left out). "AA" is one solid stroke; an empty or one-letter text
// is "Aa". A suffix ":n" sets the pen width to n pixels first.
#pragma once

#include <string>
#include <string_view>

#include "platform/lienzo.h"

// How far a pattern has run, owned by the caller so that the dashes of a
// polyline run on across its segments. Start every new line with the defaults.
struct TEstadoPatron {
    int Indice = -1;       // 1-based letter of the pattern; negative: fit the next segment
    double Arrastre = 0.0;  // pixels of the current run used by the previous segment
};

// Point at `angulo` degrees and `radio` pixels from (cx, cy).
TPunto PuntoPolar(int cx, int cy, double angulo, double radio);

// Sum of the alphabet positions of the letters ("Cb" weighs 5).
int PesoPatron(std::string_view patron);

// Patterned line P1 -> P2 in `unidad` pixels per pattern unit. A fresh state
// fits a whole number of periods plus one dash to the segment. Leaves the pen
// width changed when the text has ":n".
void TrazarLineaPatron(int x1, int y1, int x2, int y2, std::string_view texto, TEstadoPatron& estado,
                       double unidad, Lienzo& lienzo);

// Radial patterned line from radius r1 to r2 (pixels) along `angulo` degrees,
// in the colour of (tono, saturacion, brillo), with a unit of 0.5 mm fitted to
// the length. Leaves the pen width and colour set.
void TrazarRadio(Lienzo& lienzo, int cx, int cy, double r1, double r2, double angulo, double tono,
                 double saturacion, double brillo, std::string_view patron, int anchoPluma);

// Thin solid black guide line P1 -> P2; the pen is put back.
void TrazarGuia(int x1, int y1, int x2, int y2, Lienzo& lienzo);

// Styled line: optional head part "<L:W>" in front (thousandths of `tamano`;
// "<>" for 0.09 and 0.03) drawn at P2, "\" for a guide under the line and "/"
// for one over it, then a pattern text. Leaves the pen as the pattern line left it.
void TrazarLineaConFlechas(double tamano, int x1, int y1, int x2, int y2, std::string_view estilo,
                           TEstadoPatron& estado, double unidad, Lienzo& lienzo);

// Filled arrowhead at P2 in the pen colour: half-width w, notch e and barbs f
// in multiples of `tamano` (e = f a triangle, e < f a swallow tail, f <= 0 a
// reversed head). Brush colour and style and pen width are put back.
void DibujarPuntaFlecha(int x1, int y1, int x2, int y2, double tamano, double w, double e, double f,
                        Lienzo& lienzo);

// Shaft from P1 to the notch, then the head.
void TrazarFlecha(int x1, int y1, int x2, int y2, double tamano, double w, double e, double f, Lienzo& lienzo);

// Smooth curve from (r1, a1) to (r2, a2) around (cx, cy), angles in radians;
// a positive bulge pulls it toward the centre. Drawn in 96 styled pieces.
void DibujarArcoCurvo(std::string_view estilo, TEstadoPatron& estado, double unidad, Lienzo& lienzo, int cx,
                      int cy, double r1, double a1, double r2, double a2, double tamano, double curvatura);

// Arrow P1 -> P2 in the colour with a ring or disc at P1 by kind: "B", "M",
// "m" rings, "b" a disc, "N" and others plain arrows.
void DibujarMedalla(char tipo, TColor color, int x1, int y1, int x2, int y2, double tamano, Lienzo& lienzo);

// Hollow circle. colorPluma < 0 and anchoPluma <= 0 keep the pen's. Pen
// colour and width put back; brush style left clear. Radii of 1200 pixels and
// more are drawn as 360 segments.
void DibujarCirculo(Lienzo& lienzo, int cx, int cy, double radio, long long colorRelleno, long long colorPluma,
                    int anchoPluma);

// Circle as 360 straight segments; pen put back.
void DibujarCirculoSegmentos(Lienzo& lienzo, int cx, int cy, long long colorPluma, int anchoPluma, double radio);

// Filled ellipse of the box (cx +- rx, cy +- ry). Brush style and colour, pen
// colour and width put back.
void DibujarElipseLlena(Lienzo& lienzo, int cx, int cy, int rx, int ry, TColor relleno, TColor colorPluma,
                        int anchoPluma);

// Filled sector of the ring between radii r1 and r2 from angle a1 to a2
// (radians), in pieces of 3 degrees. Nothing for white. Brush and pen put back.
void DibujarSectorAnillo(TColor color, Lienzo& lienzo, int cx, int cy, double r1, double r2, double a1,
                         double a2);

// What a star disc needs of a star.
struct TEntradaEstrella {
    double FactorTamano = 1.0;  // 0..1 between the two radii
    std::string ClaseEspectral;  // "K0", "G2", ...
};

// Star disc of radius r0 + (r1 - r0) k in the colour of its spectral class.
// Leaves the brush solid and the pen width 1.
void DibujarDiscoEstrella(int x, int y, const TEntradaEstrella& estrella, double r1, double r0, Lienzo& lienzo);

// `vueltas` regular polygons of n (2..6) points on the circle of `radio`, each
// turned by `giro` degrees from the one before, the first point at `inicio`
// degrees. Mode -1 outlines; mode <= -2 adds white discs at the first
// (-modo - 1) points; mode >= 0 fills (n > 2). Leaves pen width and colour set.
void DibujarPoligonoRegular(Lienzo& lienzo, int cx, int cy, int anchoPluma, int modo, TColor color, int n,
                            double giro, int vueltas, double inicio, double radio);

// Small icon by letter (".", "c", "m", "u", "o", "q", "s", "t", "x").
void DibujarIcono(Lienzo& lienzo, std::string_view letra, int x, int y, double tamano);
