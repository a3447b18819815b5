// The help choosers of the search dialog (double-clicks on its cells) and the
// harmonic chooser behind them; the questions go through the choice window.
#pragma once

#include <functional>
#include <string>

// The harmonic chooser of the search dialog: the 24 harmonics with the orb
// field; returns the harmonic (1..24, 0 when none) and the orb text typed.
// Installed by TAuxMenu.
extern std::function<int(std::string& orbe)> GanchoElegirArmonico;

// Help menus of the search dialog (double-clicks). Each returns false and
// changes nothing when the question was cancelled.
// Point help for a cell of column 0 or 1 of condition row `fila` (1-based);
// the harmonic-domain choice also sets the classes cell.
bool AyudaPunto(int columna, int fila, std::string& celda, std::string& celdaClases);
// Range help for a cell of column 2.
bool AyudaRango(std::string& celda);
// Text help: a generated date-series query in place of the search text.
bool AyudaTexto(std::string& texto);
// The harmonic chooser: mode 0 the harmonic number, mode 1 the aspect ranges
// "k/n+orb" for k = 0..n-1. Empty when nothing was picked.
std::string ElegirArmonico(int modo);
std::string TextoArmonico(int modo, int armonico, const std::string& orbe);
