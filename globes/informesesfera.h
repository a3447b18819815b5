// What the sphere point analysis shows around its score map and the point
// sets it writes from pairs of points: the points as dots, a pole's dot
// graticule and small circles, the captions, and the pole listings ".txc"
// (".txd" for a pole file), ".tx3" and the local maxima ".lmx".
//
// The map is the rectangle of the analysis state: longitude 0 at its left
// edge, north up. Drawing needs a device with a canvas; without one only the
// files are written.
#pragma once

#include <string>
#include <vector>

#include "foundations/vectores.h"
#include "globes/analisisesfera.h"

// |value| by "9.2" with trailing zeros dropped, a blank, and the first letter
// of `par` ("NS", "EW") for values >= 0, else the second: "63.3 N", "12.25 W".
std::string TextoCoordenada(const std::string& par, double valor);

// Mode 1: ua x ub (pole of their great circle); 2: ub - ua (chord); other:
// ua + ub (midpoint). Normalised; `noNula` false when it had no length.
TVector3 CombinarVectoresPar(const TVector3& ua, const TVector3& ub, int modo, bool& noNula);

// The pole line "#a/b; lat; lon;" (or "#a/b/c; ...") of a direction, followed
// by its antipode's line with the first two numbers swapped.
std::string LineasPolo(const TVector3& v, int a, int b, int c = 0);

// Fixes the map size in the state (2:1 inside the box) and draws the points
// as dots (rings with "extrafine"), coloured by hemisphere or by their layer.
void DibujarPuntosMapa(bool marco, int cuenta, const TListaPuntos& lista, double tonoNorte, double tonoSur,
                       double saturacion, double brillo, TAnalisisEsfera& a);
// The points again over a drawn score map, so that the cells do not hide
// them: dots of at least 3 pixels' radius, ringed in black, coloured as
// DibujarPuntosMapa colours them (by layer, else `tono`).
void MarcarPuntosSobreMapa(int cuenta, const TListaPuntos& lista, double tono, TAnalisisEsfera& a);
// The dot graticule of the frame whose pole is (longitud, latitud).
void DibujarRedPolar(double longitud, double latitud, TAnalisisEsfera& a);
// A small circle of `radio` degrees round `polo`, broken where it leaves the
// map at an edge; the second half in `tono2`. Pen width in tenths of a mm.
void DibujarCirculoPolo(const TVector3& polo, int segmentos, double paso, double brillo, double saturacion,
                        double tono2, double tono1, double radio, double anchoPluma, TAnalisisEsfera& a);

// The key to the captions' abbreviations (n, Delta Lat, Delta Sep, the score
// Q with its mode, DM and Sd) for a mode of the pole search, as paragraphs.
std::vector<std::string> ClaveLeyendaAnalisis(char modo, const TAnalisisEsfera& a);
// What the folding caption's figures are: the pole, the points, the tolerance and the pair counts
// (not counted when the map is folded).
std::vector<std::string> ClaveLeyendaPliegue(bool plegado);
// The three caption lines of the pole search under the map, and the key to
// them where the box leaves it room.
void DibujarLeyendaAnalisis(char modo, int cuenta, double radioCono, double pasoLatitud, TAnalisisEsfera& a);
// The caption of the folding analysis.
void DibujarLeyendaPliegue(int cuenta, double latPolo, double lonPolo, double radioCono, double total,
                           double meridiano, double paralelo, TAnalisisEsfera& a);

// True when "exclusiv" keeps the pair (a, b) apart: a's first code is set
// and b's code holds a's first or second code.
bool ParExcluido(const TPuntoEsfera& a, const TPuntoEsfera& b);

// The pole of every pair (and its antipode) to base + ".txc", or ".txd" when
// the point file is itself a ".txc"; one warning line above 300 points and no
// file above 1000. Sets the points' vectors.
void EscribirParesExclusivos(int cuenta, TListaPuntos& lista, int modo, TAnalisisEsfera& a);
// Mode p: the poles of all pairs counted into the northern cells of the grid
// (with their listing lines in a.Exploracion up to 1000 points).
void ContarPolosDePares(double& minimo, double& maximo, double radio, int modo, TListaPuntos& lista, int cuenta,
                        TAnalisisEsfera& a);
// Mode P: pairs of pair-poles that agree within the radius, to base + ".tx3".
void BuscarTercerosPolos(double& minimo, double& maximo, int cuenta, double radio, int modo, TListaPuntos& lista,
                         TAnalisisEsfera& a);
// base + ".lmx": the cells at least as high as their eight neighbours.
void EscribirMaximosLocales(TAnalisisEsfera& a);
