// The texts around a chart figure, written after its rings: a right-hand
// column with the subject's name, the chart moment, each chart's name,
// ascendant and midheaven, the house system, the harmonic and the data
// block; a left-hand column with the wheel design, the transit-period text,
// the house-mode label and a fixed-pitch listing of point positions; and at
// the bottom right the date and a large harmonic label. The composition
// letters choose which appear; on a page with a layer number ("capa") both
// columns continue under the texts of the previous figure.
#pragma once

#include <string>

#include "chartdrawing/pintorcarta.h"

// The chart of the outermost ring (its first chart number, 1..5).
int CartaDeTextos();

// The natal record's date text: "time | date" of the current record (empty
// without a record).
std::string TextoFechaRegistroActual();

// The harmonic label: "H " and the harmonic when it is not 1, then "W " and
// the sub-harmonic when the design uses it or it is not 1; `redondear` gives
// whole numbers (the large label), otherwise up to 7 decimals without
// trailing zeros. Empty at harmonic 1 without the sub-harmonic.
std::string TextoArmonico(bool redondear);

// The wheel design's line of the left column: "diseño de la rueda " and the
// design code, as the main window's box of that name shows it (empty for an
// empty code).
std::string TextoDisenoRueda(const std::string& diseno);

// "Primaria", "Equidomal" or "Profeccion n  d.ddd d/g" by the direction
// flags of the chart options; empty when none is set.
std::string EtiquetaModoCasas();

// Writes every text of the figure (the painter's hook for the texts).
void DibujarTextosFigura(TFiguraCarta& figura);
