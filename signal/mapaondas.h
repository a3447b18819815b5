// Drawing of the wave map: the element box laid out into a strip of the
// series above the map, the segment marks, the normalised map as coloured
// cells or contour lines with row labels and margins, the caption, and the
// overlays the switch words ask for: profiles along time and frequency, the
// keyboard of a voice analysis, the marks of planetary synodic periods and
// the autocorrelation power spectrum of each series.
//
// Lengths in tenths of a millimetre go through DecimasMmAPixeles, font sizes
// through EscalarAPixeles; colours (h, s, v) are ColorHsb values.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/lienzo.h"
#include "signal/fuentesondas.h"

class EscritorTexto;
struct TElementoOndas;
struct TRejillaOndas;

// ---- Contour levels ---------------------------------------------------------------------------

// Levels k * scale / 105 (k = 0..106), the flags of those drawn and the list
// of the drawn levels found in one cell.
struct TNivelesContorno {
    std::array<double, 107> Nivel{};
    std::array<bool, 107> Marcado{};
    double Tolerancia = 1e-7;
    std::vector<int> Lista;
};
extern TNivelesContorno NivelesContorno;

// Sets the levels and flags: 11 flagged levels (10 j + 5; j² + 1 with
// "cont2"; 105 - j² with "cont0"), every third of them from the top with
// "cull", none below 34 with "halve".
void PrepararNivelesContorno(double escala);
// Lists the flagged levels that lie between the lowest and highest of the
// four corner values; true when there is at least one.
bool NivelesEnCelda(double escala, const std::array<double, 4>& v);

// Colour of a normalised cell: (240 - 240 v, sqrt v, 1), v held to 0..1.
TColor ColorDeCelda(double v);

// ---- Geometry of the map ----------------------------------------------------------------------

struct TCajaOndas {
    int Izquierda = 0, Arriba = 0, Ancho = 0, Alto = 0;  // the box as laid out
    int Ys = 0, Hs = 0;          // strip top and height
    int Th = 1, Lw = 0;          // text height, label width
    int Yc = 0, Yn = 0;          // caption line, series names
    int XValida0 = 0, XValida1 = 0;  // valid x range of the last row drawn
    double Rh = 1;               // row height
    int C = 1;

    int YArriba(int j, int imin) const;  // top edge of row j
    int YAbajo(int j, int imin) const;   // bottom edge
    int X0(int k) const;                 // left edge of column k
    int X1(int k) const;                 // right edge
};

// The element box laid out in the current font of l: room for the row
// labels on the left (as wide as `etiqueta`, the widest label drawn there),
// the strip above the map ("X", "Q", "Q5", "Q3", "Q6", "cuadrado"; all of it
// with `oops`). Text lines are not yet taken off.
TCajaOndas DisponerCajaOndas(Lienzo& l, int izquierda, int arriba, int ancho, int alto, int C, bool oops,
                             const std::string& etiqueta = "9999.9  ");

// The texts of the row labels and of the strip's extremes, as drawn.
std::string EtiquetaFilaOndas(double valor);
std::pair<std::string, std::string> EtiquetasFranja(const TSerieOndas& x, int n);

// x of the right edge of column k (double): left + k * width / C.
double XDeColumna(const TCajaOndas& caja, int k);

// One series strip: frame, zero line, polyline of the samples scaled to the
// strip, the highest and lowest values as labels. Samples 1..n.
void DibujarSerieFranja(Lienzo& l, const TCajaOndas& caja, const TSerieOndas& x, int n, int ys, TColor color, int hs);

// "gcurva": each cell becomes the scaled curvature of the map around it.
void CurvaturaMapa(TRejillaOndas& r);

// The map of the analysis with its overlays and caption, on the element's canvas.
void DibujarMapaOndas(TRejillaOndas& r, TElementoOndas& e);

// ---- Overlays ---------------------------------------------------------------------------------

// A profile over time: columns first..last of `valores`, scaled to amplitude
// c (0.1 of the width when c < 1, at most half of b) below base + b.
void CurvaTiempo(Lienzo& l, const TCajaOndas& caja, int base, int b, int c, TColor color, int ultima, int primera,
                 const std::vector<float>& valores);
// Row positions over time: value imin at the bottom of the map, imax at its top.
void CurvaFilas(Lienzo& l, const TCajaOndas& caja, int imin, int imax, const std::vector<float>& valores,
                TColor color, int ultima, int primera);
// A profile along the rows: x = left + (a + 0.1 value / M) width at the top edge of each row.
void CurvaFrecuencia(Lienzo& l, const TCajaOndas& caja, const std::vector<float>& valores, int imin, int imax,
                     double a, double b, TColor color);

// Row weights: half the frequency step across each row.
std::vector<double> PesosFilas(const TRejillaOndas& r);
// Column statistics for "P": weighted mean power, its deviation, the
// power-weighted centroid row and the spread around it; columns 0..C+1.
struct TEstadisticaColumnas {
    std::vector<float> Media, Desviacion, Centro, Dispersion;
};
TEstadisticaColumnas EstadisticaColumnas(const TRejillaOndas& r);

// The note of a row of a geometric scale of ratio `razon` between rows.
struct TNotaFila {
    bool EsNota = false;
    double Semitono = 0;     // height of a semitone in pixels
    bool Negra = false;
    bool NegraAbajo = false;  // white key with a black key toward lower notes
    bool NegraArriba = false; // white key with a black key toward higher notes
    int Nota = 0;             // 1 = C .. 12 = B
};
TNotaFila NotaDeFila(double rh, double razon, double valor);
void TeclaNegra(Lienzo& l, int xr, int ancho, double ym, double sh);
void TeclaBlanca(Lienzo& l, int xr, int ancho, double ym, const TNotaFila& nota);

// The moments of a cycle within ts..te: `buscar`(t, ok) gives the moment of
// cycle t for t = Trunc(ts / P), t + 1, ...; moments before ts are skipped
// and the first after te ends the list. A period that is not positive, a
// search that fails (ok false) or one that does not move past the previous
// moment ends it too.
std::vector<double> MomentosDeCiclo(double ts, double te, double P,
                                    const std::function<double(long long, bool&)>& buscar);

// Marks of the synodic periods of the reference planet with its partners
// along the time axis, strip top ys.
void MarcarPeriodosPlanetas(TRejillaOndas& r, TElementoOndas& e, const TCajaOndas& caja, int ys);
// "dots": a dot every 60 days where the heliographic value of letter c is positive.
void PuntosHeliograficos(TElementoOndas& e, const TCajaOndas& caja, char c, char referencia, int p, int d, double ts,
                         double te);

// "Y": the Blackman-Tukey power of series x at the rows of the map, appended
// to the listing when one is given. Returns P(j) for j = imin..imax (index j).
std::vector<double> EspectroAutocorrelacion(const TSerieOndas& x, int n, const TRejillaOndas& r,
                                            EscritorTexto* listado);
