// What Qt code (windows) may reach of the bitmap and document canvases.
#pragma once

#include "platform/fabricalienzos.h"
#include "platform/mapabits.h"

#include <QImage>
#include <QPainter>
#include <memory>

class QPrinter;

// The bitmap behind the canvas. Read it (show it, copy it); do not change it
// while the canvas lives, its painter stays active on it.
const QImage& ImagenDe(const LienzoImagen& lienzo);
// The painter drawing on the bitmap, for Qt code that draws there directly.
QPainter& PintorDe(LienzoImagen& lienzo);

// A document canvas on a printer the caller has set up; the printer must
// outlive the canvas. nullptr when printing cannot start.
std::unique_ptr<LienzoDocumento> CrearLienzoImpresora(QPrinter& impresora);
