// The drawers behind the figures of harmonic theory: a graduated dial and
// what is drawn on it (a closed curve of values, orb-domain curves, regular
// polygons and stars, sign lobes, a harmonic zodiac with planets), labelled
// arrows, a head-to-tail vector sum, cosine waves with their phases, and four
// small pictures (a cobweb of x -> frac(3x), twelve labels on an ellipse, two
// sine waves and their sum, two symbols).
//
// Pixels with y down. On every dial division k of N lies at k 360/N + 180
// degrees (plus the dial's rotation), so 0 is left of the centre and values
// grow counter-clockwise. Lengths in tenths of a millimetre and font sizes
// go through the current device record (DispositivoActual).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/lienzo.h"

// What the dial drawers share: colour of pens, texts and rims, the two font
// sizes the figure dispatcher sets, the three pen widths each drawer sets
// before its dial, and the top of the sine-wave graph.
struct TEstadoDiales {
    TColor Color = RGB(0, 128, 0);
    double LetraPequena = 7.0;
    double LetraGrande = 14.0;
    int Fino = 1;
    int Grueso = 1;
    int Medio = 1;
    double TopeOndas = 5.0;
};
extern TEstadoDiales EstadoDiales;

// Curves on a dial take at most this many values; longer lists are cut.
inline constexpr int MaxValoresCurvaDial = 180;

// Graduated dial: reference rings (with `anillos`, unless `plano`), the rim,
// ticks t10/t5/t1 outward from R, white graduation bands every ten divisions
// (`bandas`) and a label every L divisions (N written where 0 lies when N is
// a multiple of L).
void DibujarDial(Lienzo& l, int cx, int cy, int N, bool plano, bool anillos, bool bandas, double tamanoLetra,
                 double t10, double t5, double t1, double R, double rotacion, int L);
// DibujarDial without bands, at 0.8 of the small font size.
void DibujarDialSimple(Lienzo& l, int cx, int cy, int N, bool plano, bool anillos, double t10, double t5, double t1,
                       double R, double rotacion, int L);

// A dial of 360/b divisions and the closed curve of the values (sample i at
// 360 b (i - 0.5)/n + 180 degrees and radius 0.6 R value), pen `ancho` tenths
// of a millimetre; the caption below at y + desplazamiento.
void DibujarCurvaDial(Lienzo& l, const std::string& titulo, double ancho, double b, int desplazamiento, int cy,
                      int R, int cx, std::span<const double> valores);
// A 360 dial and one orb-domain curve per harmonic.
void DibujarDominiosOrbe(Lienzo& l, const std::string& titulo, std::span<const int> armonicos, int desplazamiento,
                         int cy, int R, int cx);
// A dial, a polygon (kind 1) or star (kind 2) of p points per phase, and a
// numbered disc at each phase.
void DibujarDialPoligonos(Lienzo& l, const std::string& titulo, double b, int p, int desplazamiento, int cy, int R,
                          int cx, std::span<const int> tipos, std::span<const double> fases);

// NormalizarGrados(a - b), less 360 above 180.
double DiferenciaConSigno(double a, double b);
// Entries j < i with h lambda_i within 5 degrees (exclusive) of h lambda_j.
int ContarConjunciones(std::span<const double> longitudes, double h, int i);

// A lobe from `inicio` to `fin` degrees that dips to a quarter of 0.95 R
// half-way, and the Wingdings sign s (1..12; none otherwise) inside it.
void DibujarLobuloSigno(Lienzo& l, double tamanoGlifo, int anchoPluma, int s, double desplazamientoGlifo,
                        double fin, double inicio, double R, int cy, int cx);
// The dial of harmonic f (3, 4 or 5) with sign lobes, the zodiac dial around
// it and the planets at f times their longitudes. Letters beyond the
// longitudes, or longitudes beyond the letters, are left out.
void DibujarZodiacoArmonico(Lienzo& l, const std::string& titulo, const std::string& letras, int desplazamiento,
                            int cy, double c, int cx, std::span<const double> longitudes, int f);

// Arrow from tail T to tip P with its labels; h (-50..50) places them along
// the arrow. A second label starting with "-" is drawn left of its anchor.
void DibujarVectorRotulado(Lienzo& l, const std::string& rotulo1, const std::string& rotulo2, double a, double w,
                           double e, int puntaY, int puntaX, int colaY, int colaX, int h);
// Vectors from the origin on a 360 dial and, with `resultante`, chained head
// to tail with the resultant drawn.
void DibujarSumaVectores(Lienzo& l, const std::string& titulo, std::span<const double> multiplos,
                         int alto, int ancho, int oy, int ox, bool resultante, std::span<const char> letras,
                         std::span<const double> largos, std::span<const double> angulos);
// Cosine waves A_j cos(k_j d - phi_j) over 0..360 with amplitude and phase
// arrows. Value v lies at axis - round(B v / g).
void DibujarDiagramaFases(Lienzo& l, const std::string& titulo, std::span<const double> multiplos, int B, int W,
                          int ejeY, int izquierda, double f, double g, std::span<const std::string> rotulos,
                          std::span<const double> amplitudesFase, std::span<const double> amplitudes,
                          std::span<const double> fases);
// Cobweb of x -> frac(3x) from a random start, n steps.
void DibujarOrbitaTriplicacion(Lienzo& l, int pasos, int anchoPluma, int izquierda, int alto, int ancho, int abajo,
                               double pasoTono);
// The texts "1<letter>" .. "12<letter>" round an ellipse.
void RotularCirculoDoce(Lienzo& l, const std::string& letra, int cx, int cy, double radioY, double radioX,
                        double tamanoLetra, double factorRadio);
// a sin^2 and b sin 2 theta and their sum over a grid filling the page.
void DibujarOndasSeno(Lienzo& l, int muestras, double a, double b, int anchoPagina, int altoPagina);
// Two symbols of the "Astrology" face.
void DibujarGlifosCometa(Lienzo& l, int anchoPagina, int altoPagina);
