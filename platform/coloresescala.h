// Ordered colour scales in black-and-white files.
//
// A drawer that fills by an ordered scale (the bands of a density map and
// their key) says which place each colour stands for. Such a scale's colours
// need not grow darker along it (pale and strong bands in turn read as
// contours in colour), and a black-and-white file that dithered them by their
// brightness showed the densest core as pale as the paper. Told the places,
// the reduction dithers those fills by place: a few dots at the low end,
// nearly black at the high end. The colour picture does not change.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/lienzo.h"

// Colour (low 24 bits) -> its place 0 (low end) .. 1 (high end).
using TColoresDeEscala = std::map<TColor, double>;

// Says that fills of `color` on `lienzo` stand for place `lugar` of an ordered
// scale. Kept only by the bitmaps (LienzoImagen), which a black-and-white file
// is reduced from; every other canvas ignores it. The first place said for a
// colour wins; paper white is never a scale colour.
void ColorDeEscala(Lienzo& lienzo, TColor color, double lugar);
// The scale colours said on a canvas (empty when none).
const TColoresDeEscala& ColoresDeEscala(const Lienzo& lienzo);
// Forgets them (a bitmap cleared or destroyed).
void OlvidarColoresDeEscala(const Lienzo& lienzo);

// The brightness 0..255 a place of a scale is dithered as: 12 % black at
// place 0, still apart from the paper, to 92 % at place 1, so that lines
// drawn over the darkest band still show.
int BrilloDeLugarEnEscala(double lugar);

// ReducirABlancoYNegro (mapabits.h) with the pixels of scale colours counted
// as the brightness of their place, for the dither and for the edges alike.
std::vector<std::uint8_t> ReducirABlancoYNegro(const std::vector<TColor>& pixeles, int ancho, int alto,
                                               const TColoresDeEscala& escala);
