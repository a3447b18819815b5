// The chart-figure painter: one chart wheel drawn into a box of a page from a
// wheel design (rings from the centre out and the items of the zodiac ring),
// an aspect text, and the points and house cusps of up to five charts.
//
// The painter reads the composition letters (ComposicionRueda), multiplies
// the positions by the current harmonic, ranks the harmonic vectors of the
// 'O' items, works out the rotation, the ring radii and the line widths, and
// draws the rings: aspect lines ('a'), planet glyphs and house cusps ('p'),
// and the items of each zodiac ring ('z') with the point tick lines across
// their bands; then the central disc and the texts around the figure.
//
// Geometry: a longitude λ stands at the screen angle 180° + λ − ρ (ρ the
// rotation), so the rotation longitude lies left of the centre and
// longitudes grow counter-clockwise. Lengths are device pixels.
//
// The drawers of most items live in other files and reach the painter
// through DibujantesItems: a table of function pointers by item letter that
// the program fills in at start (InstalarDibujantesAnillos, called from
// app/instalar.cpp). A letter without a drawer only takes its share of the band.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chartdrawing/anilloplanetas.h"
#include "chartdrawing/disenorueda.h"
#include "chartdrawing/modeloasp.h"
#include "foundations/dispositivo.h"
#include "platform/lienzo.h"

class TEfemerides;

inline constexpr int MaxCartasFigura = 5;
inline constexpr int MaxPuntosFigura = 4573;
inline constexpr int NumCuspidesFigura = 12;

// One chart of a figure, as the element dispatcher hands it over.
struct TCartaFigura {
    std::string Nombre;                                  // the page's name of the chart, at most 96
    std::array<double, NumCuspidesFigura> Cuspides{};    // degrees; [0] cusp 1 (the ascendant)
    std::vector<TPuntoFigura> Puntos;                    // the figure's n points
    TEfemerides* Efemerides = nullptr;                   // the chart object; may be null
};

// Line widths of a figure (pixels, each at least 1), from the resolution x:
// thin round(x/360), medium round(2x/360), third round(3x/360), heavy
// round(k x/360) with k = 3 under the page switch "lineas" and 4.5 without,
// mid (medium + third) div 2, point lines round(f x/360), f the fourth mark
// size of "marcas".
struct TAnchosLinea {
    int Fino = 1;
    int Medio = 1;
    int Tercio = 1;
    int Grueso = 1;
    int Intermedio = 1;
    int LineaPunto = 1;
};
TAnchosLinea CalcularAnchosLinea(int puntosPulgada, bool lineasFinas, double marca);

// ---- Shared state the painter leaves behind -------------------------------------------

// Page switch "lineas": thinner heavy lines.
extern bool InterruptorLineas;
// Line widths of the figure being drawn (or the last one).
extern TAnchosLinea AnchosFigura;

// The figure geometry, read by the element dispatcher after the figure (a
// star map into the zodiac circle when the composition holds "*").
struct TGeometriaFigura {
    double Rotacion = 0.0;        // ρ, degrees
    int CentroX = 0;
    int CentroY = 0;
    int RadioInterior = 999999;   // smallest inner radius of the zodiac rings
    int RadioExterior = -999999;  // largest outer radius of the zodiac rings
    bool MapaEstelar = false;     // composition "*"
    // With the star map: the boxes of the labels the rings drew (the sign glyphs), which the map's
    // planet glyphs keep clear of.
    std::vector<TRect> RotulosAnillos;
    // How many points the planet rings drew where they do not stand clear
    // (against another point, a mark or a text).
    int PuntosTrabados = 0;
    // The corner texts' right-hand column reaches into the wheel even at its
    // smallest letters (over the rings' glyphs).
    bool ColumnaEnRueda = false;
};
extern TGeometriaFigura GeometriaFigura;

// What the main window needs to read a mouse position on the screen figure.
struct TLecturaRaton {
    int CentroX = 0;
    int CentroY = 0;
    double Rotacion = 0.0;        // degrees
};
extern TLecturaRaton LecturaRaton;

// The painter's current aspect model, parsed again for every figure.
extern TModeloAspectos ModeloAspectosFigura;

// The page message, emptied at the start of every figure; items may set it
// and the figure texts print it.
extern std::string MensajeFigura;
// Running sum of squared amplitudes of the harmonic figures of 'O' items (0
// at the start of every figure).
extern double SumaCuadradosAmplitud;

// Layer number of the page keyword "capa" and the next y of the left and the
// right text column, shared across the figures of one page.
extern int CapaTextos;
extern int SiguienteYIzquierda;
extern int SiguienteYDerecha;
// Sets the three above to 0: at start-up and at the start of every page.
void ReiniciarContadores();

// Band bounds of the current zodiac ring: smallest band start, largest band
// end, and whether a closing circle is wanted at both.
extern int InicioBandas;
extern int FinBandas;
extern bool CierreBandas;
// Widens the band bounds with a band from a to b.
void AmpliarBandaAspectos(int a, int b);

// ---- The figure being drawn --------------------------------------------------------------

// The working state of one figure, handed to every item drawer.
struct TFiguraCarta {
    TDispositivo* Dispositivo = nullptr;
    ::Lienzo* Lienzo = nullptr;
    std::array<TCartaFigura, MaxCartasFigura + 1>* Cartas = nullptr;  // charts 1..5
    int NumPuntos = 0;            // n, points per chart
    std::string Diseno;           // the wheel design being drawn, for the figure texts
    double Ayanamsa = 0.0;        // sidereal offset of chart 1
    double FactorTexto = 1.0;
    double FactorGlifos = 1.0;
    int Izquierda = 0, Arriba = 0, Ancho = 0, Alto = 0;  // the box
    int CentroX = 0, CentroY = 0;
    int Diametro = 0;             // D = min(width, height)
    double Rotacion = 0.0;        // ρ
    int RadioCuadro = 0;          // R0, the half side of the "M" square
    int RadioDisco = 0;           // rd, the unit disc radius
    int TamanoTexto = 8;          // Ft, points
    bool DisposicionD = false;    // aspect ring right inside a zodiac ring with composition "d"
    // Harmonic vectors of the 'O' items, per drawing-list position (1..).
    std::array<int, MaxElementosRueda + 1> NumeroO{};
    std::array<double, MaxElementosRueda + 1> AmplitudO{};
    std::array<double, MaxElementosRueda + 1> FaseO{};
    std::array<int, MaxElementosRueda + 1> RangoO{};
    int CuentaO = 0;              // K
    double MayorAmplitud = 0.01;
    bool PrimeraProyeccion = true;  // no 'O' harmonic figure drawn yet
    bool LineaValor = false;        // an 'O' item labelled "V" asks for the value line of the texts
};

// What one item drawer gets: the figure, the entry, its band and its ring,
// and the values the painter worked out for the entry's letter.
struct TContextoItem {
    TFiguraCarta* Figura = nullptr;
    const TElementoRueda* Elemento = nullptr;
    int Indice = 0;       // position in the drawing list (1..)
    int A = 0, B = 0;     // the band, inner and outer radius
    int Z = 0, R = 0;     // the zodiac ring
    int Carta = 1;        // the chart of the zodiac ring (W)
    // Point-set rings ('G', 'X', 'M', 't', 'H') and tick rings ('d' items and
    // the composition "d"): the kind letter.
    char Tipo = ' ';
    double Desfase = 0.0;        // point-set rings: degrees added to the set
    bool BordeGrueso = true;     // point-set rings: heavy edge circle
    TColor ColorEtiqueta = 0;    // point-set rings: label colour
    double Largos[3] = {0, 0, 0};  // tick rings: the three tick lengths
    // Harmonic figures ('O' and 'w' items).
    int Armonico = 0;
    double Amplitud = 0.0;       // 'O': amplitude over the full scale
    double Fase = 0.0;
    double Tono = 0.0;
    bool PrimeraLlamada = false;
    std::string Texto;           // "D" + label + "O" for 'O', "i" for 'w'
};

using DibujanteItem = void (*)(TContextoItem&);

// Item drawers by item letter. Letters and what their drawer does:
//   '!', '*', 'P' clusters; 'C' the planet-pairs ring; 'E' the ephemeris
//   rings (the drawer rewrites the period text); 'G', 'X', 'M', 't', 'H'
//   point-set rings of kind Tipo; 'J' the five-fold table; 'O' the harmonic
//   figure or, with label 'J', the occupation ring; 'S' synthesis bands;
//   'U' the planetary-hours ring; 'V' harmonic dials; 'W' domain rings;
//   'b' the harmonic vector walk; 'd' a tick ring of kind Tipo at radius A
//   with lengths Largos (also the composition "d" tick ring); 'w' the
//   sub-harmonic figure; 'z' the division ring, for every letter without an
//   entry of its own in this list ('z', 'D', blank and the rest).
// The painter handles 'N', 'T' and 'a' itself.
extern std::array<DibujanteItem, 256> DibujantesItems;

// Texts around the figure (name, moment, cusps, harmonic, data block),
// drawn after the central disc; none while null.
extern void (*DibujanteTextosFigura)(TFiguraCarta&);
// The box of the star map's key at its largest in the page's corner, where a
// composition with "*" draws the map after the wheel (null: no key to keep clear of).
extern TRect (*CajaClaveMapaEstelar)();

// ---- The painter ---------------------------------------------------------------------------

// Draws one chart figure into the box (height, width, top, left in pixels)
// on the device's canvas. `cartas[1..5]` hold each chart's points (n each;
// their longitudes are multiplied in place by the harmonic) and house
// cusps; `ayanamsa` is chart 1's sidereal offset; the two factors scale the
// texts and the glyphs. Leaves the shared state above, the multiplied
// positions of sumasarmonicas.h and the listing "holo.zil". While it draws,
// DispositivoActual is the given device; it is put back afterwards.
void DibujarFiguraCarta(std::string_view diseno, std::string_view textoAspectos,
                        std::array<TCartaFigura, MaxCartasFigura + 1>& cartas, int n, double ayanamsa,
                        double factorTexto, double factorGlifos, int alto, int ancho, int arriba, int izquierda,
                        TDispositivo& dispositivo);
// The same from the wheel design its caller has just read with
// LeerEstiloDibujo (the element dispatcher reads it once to know how many
// charts the rings need, and both work from that one reading); `diseno` is
// kept as the figure's design text.
void DibujarFiguraCartaLeida(std::string_view diseno, std::string_view textoAspectos,
                             std::array<TCartaFigura, MaxCartasFigura + 1>& cartas, int n, double ayanamsa,
                             double factorTexto, double factorGlifos, int alto, int ancho, int arriba, int izquierda,
                             TDispositivo& dispositivo);
