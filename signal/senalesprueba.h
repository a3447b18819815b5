// Synthetic series for trying the wave analysis on known input: the signals
// the global harmonic selects inside the daily sunspot source, coarse noise,
// the invented signals of harmonics 30 to 98 and the logistic map.
#pragma once

#include "signal/fuentesondas.h"

// Applies the signal steps below the global harmonic H to sample g of N
// (skip allowance a), in the main and second buffers of the context.
void AplicarSenalPrueba(int g, int N, int a);
// Piecewise-constant random offsets added over the final sample count.
void AnadirRuidoGrueso(int n);
// Signal n of the invented set over the delivered count (title "invento.n").
void GenerarSenalInventada(int n, int cuenta);
// Logistic map ("loginit", "logkval", "logstep", "logskip").
void GenerarMapaLogistico(TSerieOndas& b, int n);
