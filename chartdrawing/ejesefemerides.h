// The date axis of the ephemeris rings with its label table, the search of a
// label by whole position, and the chart's date put into the period text.
//
// The axis maps a date t to the radius inner + (outer - inner)(t - start) /
// (end - start) and picks its marks by the span S = steps x step (days):
// every day below 65 days (only Sundays, months and years from 23 days on),
// months around the start year below 398 days, months or quarters over up to
// 55 years below 19000 days, and years beyond.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/lienzo.h"

inline constexpr int MaxEtiquetasFecha = 1024;

struct TEtiquetaFecha {
    std::string Texto;    // at most 10 characters
    float Posicion = 0;   // radius in pixels (or position on the axis)
    std::int32_t Tipo = 0;  // weight of the mark above the scale's minimum
};

// The labels the last axis produced: entries 0 .. Cuenta - 1. When more than
// 1024 are produced the last entry is overwritten.
struct TTablaEtiquetasFecha {
    std::array<TEtiquetaFecha, MaxEtiquetasFecha> Etiquetas;
    int Cuenta = 0;
};
// Null until ReservarBuferes (start of the main window); freed by LiberarBufferes.
extern TTablaEtiquetasFecha* EtiquetasFecha;
void ReservarBuferes();
void LiberarBufferes();

// The first index i (1-based) of valores[1..cuenta] whose value lies in
// [a, a + 1), with fraccion = value - a; 0 and fraccion 0 when none.
// valores[0] is not read.
int BuscarGradoEntero(std::span<const double> valores, int cuenta, double a, double& fraccion);

// Fills the label table (reserving it when needed) for the dates start ..
// end and returns the label count. With `dibujar`, every label whose radius
// lies more than the figure's thin line width from the inner radius gets a
// circle round the centre in its colour. A span end <= start counts as one day.
int DibujarGraficoEfemerides(Lienzo& lienzo, bool dibujar, int cx, int cy, double interior, double exterior,
                             double inicio, double fin, double paso, int pasos);

// The first "*" of the text replaced by the date (d/m/yyyy) of
// dia + 365.2422 x anos; a text without "*" is returned unchanged.
std::string InsertarFechaEnTexto(const std::string& texto, double anos, double dia);
