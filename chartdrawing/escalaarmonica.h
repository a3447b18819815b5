// The star of a harmonic around a centre: the directions of harmonic H,
// turned by its phase, shown as ticks, as arrows ending in medallions with
// an optional number, or as the edges of the regular polygon.
#pragma once

#include <string>

#include "platform/lienzo.h"

// Option letters, any order and mix: "0" phase 0 and amplitude 1; "t" ticks
// across the star's circle; "r" arrows with medallions ("T" numbers them with
// round(numero)); "p" polygon edges. The star's radius is k s A, k the
// harmonic-scale text (EscalaOndas) read as a real (0.3333 when it is no
// number); its colour the harmonic colour text (ColorOndas) or the colour of
// round(H). For i = 0 .. round(|H|) the direction i is 180 - rho + phase/H +
// 360 i/H. Nothing is drawn but the pen and font set-up unless "t" or "r" is
// asked, the count is above 1, or "p" is asked with |H| > 2.
void DibujarEscalaArmonica(const std::string& opciones, int cuenta, int cx, Lienzo& lienzo, double anchoPluma,
                           double tamano, int cy, double rotacion, double fase, double amplitud, double numero,
                           double H);
