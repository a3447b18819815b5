// The cycle plots of the "estac..." element, chosen by the rounded global
// harmonic: 1 the sunrise azimuth through a year, 2-6 the lengths of the
// lunar months and of the tropical year, 7 and 8 the daily paths of the Sun,
// the Moon and the sign beginnings across the local sky, 9 a cell automaton,
// 10 a table of harmonics as musical notes, 11-20 the accuracy report of the
// planetary series for one body. Plots go through the series plotter.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "signal/graficoserie.h"
#include "signal/serie.h"

struct TDispositivo;
struct TRegistroNatal;
struct TOpcionesCarta;
class Lienzo;
class TCarta;
class TEfemerides;

// What one plot mode builds: the plot settings, the points 1..N, the title
// and the names of the axes.
struct TCiclo {
    TCKern Kern;
    TSerie Serie;
    int N = 0;
    std::string Titulo;
    TTitulosEjesSerie Ejes;
    TCiclo();
};

// 1 January 0h of the year of the chart's day number.
double BaseCiclo(const TCarta& carta);

// Mode 1: 407 sunrises from 30 days before `base`; X the negated horizontal
// longitude of the Sun at rising, Y the moment. Stops at a search that does
// not converge.
void CicloAcimutOrto(TCarta& carta, double base, TCiclo& c);
// Modes 2-6: 407 returns of the pair "t:P/t:Q" searched forward from
// `desfase` days after the last one; X the hours beyond `dias` days, Y the
// start of the interval. The searches run at harmonic 1. Stops at a search
// that does not converge.
void CicloRevoluciones(TCarta& carta, double base, char p, char q, int dias, double desfase,
                       const std::string& nombre, TCiclo& c);
// Modes 7 and 8: polar sky maps (zenith at the centre) of the Sun and the
// Moon over 15 days, or of the 12 sign beginnings over one day, from the
// chart's moment. "traza.zil" is open meanwhile.
void CicloLocalSolLuna(TCarta& carta, TCiclo& c);
void CicloLocalSignos(TCarta& carta, TCiclo& c);

// Mode 9: the 72 x 72 torus of live (1) and dead (0) cells, seeded from the
// day number, after `generaciones` generations (none when below 1).
using TRejillaVida = std::array<std::array<unsigned char, 72>, 72>;
TRejillaVida GeneracionesVida(double dia, long long generaciones);
// At most LimiteGeneracionesVida generations (about 7 s); a larger
// sub-harmonic throws std::runtime_error with the refusal before drawing.
inline constexpr long long LimiteGeneracionesVida = 200000;
void CicloVida(Lienzo& lienzo, double dia, int x, int y, int ancho, int alto);

// Mode 10: "%3d %8.3f %3d" of n, its semitones above the fundamental and the
// note number, then the Spanish and English note names.
std::string LineaArmonicoNota(int n);
void TablaArmonicosNotas(Lienzo& lienzo, int x, int y, int ancho, int alto);

// Modes 11-20 hand their values here: body name, index 1..10, options,
// threshold, step, steps, chart. CompararVsopTruncado by default.
using TInformeVsop = std::function<void(const std::string& nombre, int indice, TOpcionesCarta& opciones,
                                        double umbral, double paso, double pasos, TEfemerides& carta)>;
extern TInformeVsop InformeVsopCiclos;
// Body names of modes 11..20.
extern const std::array<const char*, 10> CuerposVsopCiclos;

// Fills the plot of a mode (1-8, 11-20; others leave it empty). The coordinate
// mode of the shared options and the trace are put back on every way out.
void PrepararCiclo(TCarta& carta, int modo, TCiclo& c);

// The element: the mode from Round(ArmonicoActual), the series plot in the
// box (not for a harmonic from 9 to 10) and the title in red on white.
void DibujarCiclos(TDispositivo& dispositivo, const TRegistroNatal& registro, TCarta& carta, int x, int y,
                   int ancho, int alto);
