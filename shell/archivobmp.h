// Saving the page as a BMP file of a chosen size and resolution: the size
// question and its answers, the bitmap page, and the "&Archivar Dibujo" command.
#pragma once

#include <string>

#include "shell/impresion.h"

// Largest bitmap side and area a size answer may ask for; larger requests
// are refused instead of trying to allocate gigabytes.
inline constexpr int LadoMaximoMapaBits = 20000;
inline constexpr long long AreaMaximaMapaBits = 300'000'000;

enum class TLecturaResolucion { Aceptada, Ilegible, Excesiva };

// Reads a size answer (blanks around it ignored):
//   "X,Y,Res", optionally between "<" and ">": X by Y pixels at Res pixels per inch;
//   with a line of the option text holding "paisaje" (and no comma): 1800 x 1200 at 210;
//   otherwise an optional letter and Res: 640 * Res / 96 pixels a side, the
//   height times 1.6 for "l", 1.5 for "m", 1.41 for "r", the width times
//   1.41 for "p" ("225" gives 1500 x 1500, "l150" 1000 x 1600).
// The results are written only when the answer is accepted; sizes and
// resolutions must be positive, and no side may pass LadoMaximoMapaBits nor
// the area AreaMaximaMapaBits.
TLecturaResolucion InterpretarResolucion(const std::string& texto, int& ancho, int& alto, int& resolucion);
bool LeerResolucion(const std::string& texto, int& ancho, int& alto, int& resolucion);

// Asks for the size ("225" first: 1500 x 1500 at 225) until an answer is
// accepted; a refused answer beeps (an oversized one is also explained) and
// is shown again as typed. False when cancelled.
bool PedirResolucion(int& ancho, int& alto, int& resolucion);

// The resolution an archived page is drawn at: 96 dots per inch per 1000
// pixels of its shorter side (at least 1), on a canvas of 96, as the screen
// draws a page of that side. Its texts, lines and boxes then keep the share
// of the page the 1000-pixel picture gives them.
int PuntosPulgadaPaginaArchivada(int ancho, int alto);

// Draws the page of the current display mode on a new white bitmap of the
// size, adds the palette sample and saves it as a BMP file (Windows-1252
// path). The page is drawn as the 1000-pixel picture scaled to the bitmap
// (PuntosPulgadaPaginaArchivada); the resolution goes into the file's header
// only, for its printed size. When ModoColorArchivo is 1 the file is 1-bit: the
// page is drawn in colour and reduced to black and white as it is saved
// (ReducirABlancoYNegro: lines and texts black, fills as dot densities). Throws
// ErrorSalida when the bitmap cannot be made or saved; the bitmap is released
// and DispositivoActual put back in every case. The page keeps the random
// sample the screen shows unless `muestra` asks for a new one (DibujarPaginaConMuestra).
void ArchivarDibujoBMP(const std::string& archivo, int ancho, int alto, int resolucion,
                       TMuestraPagina muestra = TMuestraPagina::LaDeLaPantalla);

// "&Archivar Dibujo": file (".BMP" added when it has no extension), size,
// colour question, then ArchivarDibujoBMP. Cancel ends the command.
void ArchivarDibujo1Click();
