// What makes the bitmap and document canvases of mapabits.h: Qt draws them
// (platform_qt). Windows, the shell and tests create canvases here; the
// computation libraries only receive them.
#pragma once

#include "platform/mapabits.h"
#include "platform/servicios.h"

#include <memory>
#include <string>

// Makes sure a Qt application object exists, so that fonts and painting work
// in tests and tools that draw without the program's window (headless when no
// display is set). The program's own main creates it first; calling this
// afterwards does nothing.
void AsegurarAplicacionQt();

// A bitmap `ancho` x `alto` pixels at `ppp` dots per inch, cleared to `fondo`.
// nullptr when the size is not positive, too large (over 32767 pixels a side
// or 300 million pixels) or the memory cannot be had.
std::unique_ptr<LienzoImagen> CrearLienzoImagen(int ancho, int alto, int ppp, TColor fondo = 0xFFFFFF);

// An A4 PDF document at `ppp` dots per inch, portrait or landscape; nullptr
// when it cannot be started.
std::unique_ptr<LienzoDocumento> CrearLienzoPDF(const std::string& ruta, bool paisaje, int ppp);
// The document that the print dialog's answer asks for: a PDF file (at 300
// dots per inch) or the named printer at its own resolution; nullptr when it
// cannot be started.
std::unique_ptr<LienzoDocumento> CrearLienzoImpresion(const OpcionesImpresion& opciones);
