// The chart painter's items drawn by the harmonic figures and the ephemeris
// rings: 'O' (one ranked harmonic of the chart in its band), 'w' (the
// sub-harmonic as shaded sectors inside the zodiac ring) and 'E' (the
// ephemeris of the period text around the chart), and the clusters '!', '*'
// and 'P'.
#pragma once

#include "chartdrawing/pintorcarta.h"

// The occupation ring ('O' items labelled "J"), when a drawer is installed.
extern DibujanteItem DibujanteAnilloOcupacion;

void DibujarItemProyeccion(TContextoItem& ctx);     // 'O'
void DibujarItemSubarmonico(TContextoItem& ctx);    // 'w'
void DibujarItemEfemerides(TContextoItem& ctx);     // 'E'
void DibujarItemRacimos(TContextoItem& ctx);        // '!', '*', 'P'

// Puts the drawers above into DibujantesItems.
void InstalarDibujantesFiguras();
