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

// The resolution written into the BMP header of a bitmap made by
// CrearLienzoImagen: its printed size. The drawing keeps the resolution the
// bitmap was made with; a value below 1 changes nothing.
void FijarResolucionArchivo(LienzoImagen& lienzo, int ppp);

// The file a print to PDF writes: the name chosen, ".pdf" added when it has
// no extension ("densidad" gives "densidad.pdf"). CrearLienzoImpresion and the
// print dialog go by it.
std::string ArchivoPDFConExtension(const std::string& ruta1252);

// A document canvas on a printer the caller has set up; the printer must
// outlive the canvas. nullptr when printing cannot start.
std::unique_ptr<LienzoDocumento> CrearLienzoImpresora(QPrinter& impresora);
